#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace {

using engine::Component;
using engine::GameObject;

std::vector<std::string> g_calls;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string name) : id(std::move(name)) {}
    void Awake() override { g_calls.push_back(id + ":Awake"); }
    void OnEnable() override { g_calls.push_back(id + ":OnEnable"); }
    void Start() override { g_calls.push_back(id + ":Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ":Fixed"); }
    void Update() override { g_calls.push_back(id + ":Update"); }
    void LateUpdate() override { g_calls.push_back(id + ":Late"); }
    void OnDisable() override { g_calls.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ":OnDestroy"); }
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        engine::Time::Reset();
        scene = engine::SceneManager::CreateEmptyScene("test");
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
    }
    void Frame() { eng.RunFrame(1.0 / 60.0); }
    engine::Engine eng;
    engine::Scene* scene = nullptr;
};

TEST_F(CoreTest, LifecycleRunsInOrderAndDestructionIsDeferred) {
    GameObject* o = GameObject::Create("a");
    o->AddComponent<Probe>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    g_calls.clear();
    Frame();  // 1/60 s: no physics step yet
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Start", "a:Update", "a:Late"}));
    g_calls.clear();
    Frame();  // 2/60 s passes the first 0.02 s step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Fixed", "a:Update", "a:Late"}));

    engine::Handle<GameObject> h(o);
    GameObject::Destroy(o);
    EXPECT_TRUE(h);  // still there until the end of the frame
    g_calls.clear();
    Frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(CoreTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    int steps = 0;
    struct Counter : Component {
        int* n;
        explicit Counter(int* p) : n(p) {}
        void FixedUpdate() override { ++*n; }
    };
    GameObject::Create("c")->AddComponent<Counter>(&steps);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(steps, 50);
}

TEST_F(CoreTest, InactiveObjectsAwakeWhenFirstActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnDisable"}));
    g_calls.clear();
    Frame();
    EXPECT_TRUE(g_calls.empty());  // no Start or Update while inactive
}

// The answer is remembered between changes; every change anywhere up the chain must reach it.
TEST_F(CoreTest, ActiveInHierarchyFollowsEveryChangeUpTheChain) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    GameObject* other = GameObject::Create("other");
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetParent(other);  // out from under the inactive root
    EXPECT_TRUE(leaf->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    GameObject::Destroy(other);
    Frame();  // the whole tree goes; the root is still inactive on its own
    EXPECT_FALSE(root->activeInHierarchy());
    GameObject* kid = GameObject::Create("kid", root);
    EXPECT_FALSE(kid->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(kid->activeInHierarchy());
}

TEST_F(CoreTest, DestroyFromUpdateOfAnotherObjectIsSafe) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            GameObject::Destroy(victim);
            GameObject::Destroy(gameObject());
            GameObject::Create("spawned");  // joins the next frame
        }
    };
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Probe>("v");
    auto* k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim = victim;
    Frame();
    EXPECT_EQ(scene->objectCount(), 1u);
    EXPECT_NE(scene->Find("spawned"), nullptr);
}

TEST_F(CoreTest, ReparentingKeepsTheWorldPose) {
    GameObject* platform = GameObject::Create("platform");
    platform->SetPosition({10, 2});
    platform->SetRotation(90);
    GameObject* box = GameObject::Create("box");
    box->SetPosition({11, 5});
    box->SetParent(platform);
    EXPECT_NEAR(box->position().x, 11, 1e-4);
    EXPECT_NEAR(box->position().y, 5, 1e-4);
    EXPECT_NEAR(box->rotation(), 0, 1e-4);
    platform->SetPosition({20, 2});
    EXPECT_NEAR(box->position().x, 21, 1e-4);
    box->SetParent(nullptr);
    EXPECT_NEAR(box->position().x, 21, 1e-4);
    EXPECT_NEAR(box->position().y, 5, 1e-4);
}

TEST_F(CoreTest, PersistentObjectsSurviveSceneReplacement) {
    GameObject* keep = GameObject::Create("keep");
    keep->AddComponent<Probe>("k");
    GameObject::DontDestroyOnLoad(keep);
    GameObject::Create("lost")->AddComponent<Probe>("l");
    g_calls.clear();
    engine::SceneManager::CreateEmptyScene("next");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"l:OnDisable", "l:OnDestroy"}));
    EXPECT_EQ(keep->scene(), engine::SceneManager::persistentScene());
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k:Start", "k:Update", "k:Late"}));
}

}  // namespace

namespace {

engine::Routine Marker(std::vector<std::string>* calls, std::string id) {
    for (;;) {
        co_await engine::WaitFrame();
        calls->push_back(id + ":Routine");
    }
}

}  // namespace

// The loops skip components without per-frame hooks; those that have them keep their order
// through destruction and re-packing, and a hook-less component still starts and steps the
// routines it is given, in creation order with the others.
TEST_F(CoreTest, ComponentsWithoutHooksAreSkippedWithoutChangingTheOrder) {
    struct Bare : Component {
        std::string id;
        explicit Bare(std::string name) : id(std::move(name)) {}
        void Start() override { g_calls.push_back(id + ":Start"); }
    };
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>("a");
    auto* bare = GameObject::Create("b")->AddComponent<Bare>("b");
    GameObject* doomed = GameObject::Create("d");
    doomed->AddComponent<Probe>("d");
    GameObject::Create("c")->AddComponent<Probe>("c");
    Frame();
    g_calls.clear();
    GameObject::Destroy(doomed);
    Frame();
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Fixed", "c:Fixed", "a:Update", "c:Update",
                                                 "a:Late", "c:Late"}));

    g_calls.clear();
    a->AddComponent<Bare>("late");  // starts at the next frame, after the earlier ones
    GameObject::Create("e")->AddComponent<Probe>("e");
    bare->StartRoutine(Marker(&g_calls, "b"));
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Fixed", "c:Fixed", "late:Start", "e:Start",
                                                 "a:Update", "c:Update", "e:Update", "b:Routine",
                                                 "a:Late", "c:Late", "e:Late"}));
    g_calls.clear();
    bare->StopAllRoutines();
    Frame();
    Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b:Routine"), 0);
    bare->StartRoutine(Marker(&g_calls, "b"));  // looked at again once it has routines
    g_calls.clear();
    Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b:Routine"), 1);
}
