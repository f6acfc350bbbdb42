#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/services.h"
#include "game/core/audio_helper.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/level/game_play_scene.h"
#include "game/objects/collectible_components.h"
#include "game/objects/object_coin.h"
#include "game/objects/object_key.h"
#include "game/objects/object_save_point.h"
#include "tests/test_support.h"

namespace {

using ballrun::GameController;
using ballrun::MainModel;
using engine::GameObject;
using engine::Vec2;
using test_support::ReadSource;

// One sound player as it was on the frame it was first seen. A blend above zero counts as spatial,
// and distance is the player's maxDistance.
struct Heard {
    std::string clip;
    bool spatial = false;
    float distance = 0.0f;
    Vec2 at;
};

// A level scene with the shipped pickup prefabs and skeletons, physics, tweens and a sound
// manager whose players are recorded as they appear.
class CollectiblesTest : public ::testing::Test {
  protected:
    // The systems are added here and not in SetUp, because the first test calls TearDown and SetUp
    // again for each further prefab while the same engine lives on. In SetUp they would be added
    // once more on every round.
    CollectiblesTest() {
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
    }
    void SetUp() override {
        // The list belongs to the fixture and outlives a SetUp called by hand, so sounds of the
        // previous round must go or they would be counted again.
        heard.clear();
        engine::Time::Reset();
        engine::platform::Services::ResetToFakes();
        engine::Settings::DeleteAll();
        MainModel::ResetForTests();
        // Prefabs name their components by string, so the types have to be registered before the
        // first Make call builds one.
        engine::RegisterEngineComponents();
        ballrun::RegisterCollectibleComponents();
        ASSERT_TRUE(
            test_support::PutShippedPrefabs({"Coin", "Star", "Key", "KeySpecial", "SavePoint"}));
        // The shipped sound player: 3D by default, 2D plays switch it flat.
        engine::ComponentRegistry::Add<ballrun::AudioHelper>("AudioHelper");
        // The name stored here must match the one given to m_audioPrefab below, or the sound
        // manager has no prefab to make its players from.
        engine::PrefabLibrary::Put(
            "audio",
            nlohmann::json::parse(ReadSource("content/prefabs/common/audio.json"))["root"]);
        for (const char* s : {"coin", "star", "save-point"})
            engine::Resources::Put(std::string("skeletons/") + s + ".json",
                                   ReadSource(std::string("content/skeletons/") + s + ".json"));
        scene = engine::SceneManager::CreateEmptyScene("Level");
        auto* sound = GameObject::Create("Sound")->AddComponent<ballrun::SoundManager>();
        sound->m_audioPrefab.name = "audio";
        sound->m_clips = {"magnet", "collect-coin", "collect-item", "object-check-point"};
        MainModel::InitGameInfo();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        MainModel::ResetForTests();
        // This static handle may refer to an object of the scene that was just shut down, so it is
        // cleared before another test can use it.
        ballrun::GamePlayScene::keyTarget.reset();
        engine::PrefabLibrary::Clear();
        engine::SkeletonLibrary::Clear();
        engine::Resources::ClearPut();
        engine::Settings::DeleteAll();
    }

    GameObject* Make(const char* prefab, Vec2 at) {
        return engine::ObjectBuilder::InstantiatePrefab(prefab, nullptr, at);
    }
    // A ball stand-in: the "Player" body without gravity, so tests place it where they want.
    GameObject* Ball(Vec2 at, float magnetRadius = 0.0f) {
        GameObject* b = GameObject::Create("ball");
        b->SetTag("Player");
        b->SetLayer(8);
        b->SetPosition(at);
        engine::Rigidbody2D::Def body;
        body.gravityScale = 0.0f;
        b->AddComponent<engine::Rigidbody2D>(body);
        b->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{0.45f, {}, false});
        if (magnetRadius > 0) Magnet(b, magnetRadius);
        return b;
    }
    GameObject* Magnet(GameObject* ball, float radius) {
        // As a child of the ball the magnet moves along when the ball is placed, and its own tag
        // tells its collider apart from the "Player" body.
        GameObject* m = GameObject::Create("magnet", ball);
        m->SetTag("magnet");
        m->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{radius, {}, true});
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng.RunFrame(1.0 / 60);
            // Sound players last at least until the next frame; mark the ones already heard.
            for (auto* s : scene->FindObjectsOfType<engine::AudioSource>(true)) {
                GameObject* o = s->gameObject();
                if (o->name() == "heard") continue;
                // The entry is taken before the rename, and the rename makes later scans skip this
                // object. A player that lives for ten frames therefore gives one entry, holding
                // its position on the first of them.
                heard.push_back({s->clip, s->spatialBlend > 0, s->maxDistance, o->position()});
                o->SetName("heard");
            }
        }
    }
    int HeardCount(const std::string& clip) const {
        int n = 0;
        for (auto& h : heard)
            n += h.clip == clip;
        return n;
    }
    // Returns the earliest match, or null if the clip was not heard. The pointer goes into the
    // heard vector, so it must not be kept across a Frames call, which may grow the vector and
    // move its elements.
    const Heard* FirstHeard(const std::string& clip) const {
        for (auto& h : heard)
            if (h.clip == clip) return &h;
        return nullptr;
    }
    // Looks at root objects only, so a burst is counted once it has been moved out of its pickup
    // and not while it is still a child. Hidden objects and those already marked for destruction
    // are left out, which is why a pickup can count as zero in the frame it is taken.
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (auto* o : scene->rootObjects())
            n += o->name() == name && o->activeSelf() && !o->destroying();
        return n;
    }

    engine::Engine eng;
    engine::Scene* scene = nullptr;
    std::vector<Heard> heard;
};

// Two ball colliders entering in the same physics step take each pickup once; the pickup
// goes at once while its burst plays on beside it and then removes itself.
TEST_F(CollectiblesTest, EachPickupCountsOnceWhenTwoBallsTouchItInOneStep) {
    // One row per prefab. The checks at the end of the loop compare against the prefab name, so
    // each row also proves that the other counters stayed untouched.
    struct Case {
        const char* prefab;
        const char* effect;  // the lifted-out burst object's name
        const char* sound;
        bool spatial;
    } cases[] = {
        {"Coin", "EffectHolder", "collect-coin", false},
        {"Star", "Effect", "collect-item", false},
        {"KeySpecial", "Effect", "collect-item", false},
        {"Key", "Effect", "collect-item", true},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        // The test framework has already run SetUp for the first row and will run TearDown after
        // the last, so only the rows between need a fresh scene and model made by hand.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        GameObject* pickup = Make(c.prefab, {5, 2});
        // The plain key has no string of its own here, so it gets "k" to make it recognisable in
        // MainModel::keys.
        if (std::string(c.prefab) == "Key") pickup->GetComponent<ballrun::ObjectKey>()->m_key = "k";
        GameController::LevelReady();
        // Read after LevelReady has counted the stars, so the later check is relative: with the
        // Star prefab the value falls by one, with the other three it stays.
        int points = MainModel::remainPoint, treasureRaises = 0, keyRaises = 0;
        auto a = GameController::updateTreasureKeyEvent.Subscribe([&](int) { ++treasureRaises; });
        auto b = GameController::keyPickupEvent.Subscribe([&](int) { ++keyRaises; });
        // Both balls begin far from the pickup and from each other, so the contact starts at the
        // moment chosen below and not while the scene is starting up.
        GameObject* one = Ball({-20, 0});
        GameObject* two = Ball({-30, 0});
        Frames(3);
        one->SetPosition({5, 2});
        // Both balls are moved before any frame runs, so their contacts begin in the same physics
        // step. The second sits 0.2 to the side, well within its own radius of 0.45.
        two->SetPosition({5.2f, 2});
        Frames(3);
        EXPECT_EQ(Count(c.prefab), 0u) << "taken at once";
        EXPECT_EQ(Count(c.effect), 1u) << "the burst plays on outside the pickup";
        EXPECT_EQ(HeardCount(c.sound), 1);
        if (const Heard* h = FirstHeard(c.sound)) {
            EXPECT_EQ(h->spatial, c.spatial);
            if (c.spatial) {
                EXPECT_FLOAT_EQ(h->distance, 5.0f);
                EXPECT_EQ(h->at, (Vec2{5, 2}));
            }
        }
        // Forty frames are about 0.67 s, enough for the burst to end. The model is checked only
        // after this because a door key is added to the held keys when its burst is over.
        Frames(40);
        EXPECT_EQ(Count(c.effect), 0u) << "the burst removes itself when its animation ends";
        std::string p = c.prefab;
        EXPECT_EQ(MainModel::levelCoin, p == "Coin" ? 1 : 0);
        EXPECT_EQ(MainModel::remainPoint, points - (p == "Star" ? 1 : 0));
        EXPECT_EQ(MainModel::levelTreasureKeys, p == "KeySpecial" ? 1 : 0);
        EXPECT_EQ(treasureRaises, p == "KeySpecial" ? 1 : 0);
        EXPECT_EQ(MainModel::keys,
                  p == "Key" ? std::vector<std::string>{"k"} : std::vector<std::string>{});
        EXPECT_EQ(keyRaises, p == "Key" ? 1 : 0);
    }
}

TEST_F(CollectiblesTest, StarsAreCountedByTheHubAndEachTakenLowersTheTarget) {
    // The target subscription is made before the prefabs exist so that no raise is missed. By the
    // end of the first frame three raises are expected, all of type Star, although the remaining
    // points count just the two stars.
    std::vector<ballrun::TargetType> targets;
    std::vector<int> points;
    auto a = GameController::updateTargetEvent.Subscribe(
        [&](ballrun::TargetType t) { targets.push_back(t); });
    Make("Star", {5, 0});
    Make("Star", {9, 0});
    Make("KeySpecial", {13, 0});
    GameController::LevelReady();
    EXPECT_EQ(MainModel::remainPoint, 2) << "the treasure key is no star";
    // Subscribed after LevelReady, so the list holds only what the pickups cause: two stars
    // remain, the first touch gives 1 and the second gives 0.
    auto b = GameController::updatePointEvent.Subscribe([&](int v) { points.push_back(v); });
    Frames(1);
    EXPECT_EQ(targets, std::vector<ballrun::TargetType>(3, ballrun::TargetType::Star));
    GameObject* ball = Ball({-20, 0});
    Frames(2);
    ball->SetPosition({5, 0});
    Frames(3);
    ball->SetPosition({9, 0});
    Frames(3);
    EXPECT_EQ(points, (std::vector<int>{1, 0}));
}

// The magnet catches a coin that follows a tenth of the way to it each frame, until the ball
// itself takes it; a second magnet is ignored and stars are never pulled.
TEST_F(CollectiblesTest, TheMagnetPullsCoinsOnlyAndTheFirstMagnetKeepsThem) {
    GameObject* coin = Make("Coin", {3, 0});
    // The star lies 2.5 from the origin, inside the magnet's radius of 3 but far outside the
    // ball's 0.45. If stars were pulled, it would leave this spot once the ball is at the origin.
    GameObject* star = Make("Star", {0, 2.5f});
    GameObject* ball = Ball({-40, 0}, 3.0f);
    GameObject* other = Ball({-60, 0});
    // Without the "Player" tag this body cannot take the coin itself, so only its magnet is under
    // test.
    other->SetTag("Untagged");
    Magnet(other, 3.0f);
    Frames(3);
    ball->SetPosition({0, 0});
    auto* c = coin->GetComponent<ballrun::ObjectCoin>();
    // Runs one frame at a time and stops at the catch, because a frame of 1/60 s may pass without
    // a physics step and because the coin must still be on its way for the checks below.
    for (int i = 0; i < 10 && !c->m_target; ++i)
        Frames(1);
    ASSERT_TRUE(c->m_target);
    GameObject* caughtBy = c->m_target.get();
    ASSERT_NE(FirstHeard("magnet"), nullptr);
    EXPECT_FLOAT_EQ(FirstHeard("magnet")->distance, 5.0f);
    // The coin started at x = 3 and the ball stands at 0, so a sound near 0 shows that it is
    // played at the magnet and not at the coin.
    EXPECT_NEAR(FirstHeard("magnet")->at.x, 0.0f, 1e-4f);
    // A second magnet reaching the caught coin changes nothing and is not heard.
    other->SetPosition(coin->position() + Vec2{1, 0});
    Frames(2);
    EXPECT_EQ(c->m_target.get(), caughtBy);
    EXPECT_EQ(HeardCount("magnet"), 1);

    // Switched off after the catch: the coin still follows.
    c->m_target->SetActive(false);
    // The target keeps its position when switched off, so one frame must still remove a tenth of
    // the remaining distance. A coin at x = 2 would go to 1.8.
    Vec2 before = coin->position();
    Frames(1);
    Vec2 expected = before + (Vec2{0, 0} - before) * 0.1f;
    EXPECT_NEAR(coin->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(coin->position().y, expected.y, 1e-3f);
    // After 18 frames 0.9^18 leaves about 0.15 of the distance, so a coin that began 3 away is
    // within the ball's radius well before the 30 frames are over.
    Frames(30);
    EXPECT_EQ(MainModel::levelCoin, 1);
    EXPECT_EQ(star->position(), (Vec2{0, 2.5f}));
    EXPECT_EQ(HeardCount("magnet"), 1);
}

TEST_F(CollectiblesTest, AHiddenCoinWaitsAndIsCaughtOnceShownAgain) {
    GameObject* coin = Make("Coin", {2.5f, 0});
    GameObject* ball = Ball({-40, 0}, 3.0f);
    // The coin is hidden before the ball arrives, so its collider cannot report the magnet's entry
    // while the ball waits beside it.
    GameController::ActiveCoin(false);
    Frames(3);
    ball->SetPosition({0, 0});
    Frames(10);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(MainModel::levelCoin, 0);
    EXPECT_FALSE(coin->GetComponent<ballrun::ObjectCoin>()->m_target);
    // The ball does not move again, so the catch has to come from the overlap found when the coin
    // is shown. From 2.5 away it needs about 17 frames to reach the ball, and 40 leave room for
    // the catch.
    GameController::ActiveCoin(true);
    Frames(40);
    EXPECT_EQ(MainModel::levelCoin, 1);
}

// A door key is held only once its burst has played; a lock's call then sends every key with
// that string (also one still lying unpicked) from the HUD slot to the lock.
TEST_F(CollectiblesTest, DoorKeysAreHeldAfterTheirBurstAndFlyToTheirLock) {
    auto* slot = GameObject::Create("KeySlot");
    slot->SetPosition({1, 8});
    ballrun::GamePlayScene::keyTarget = slot;
    GameObject* key = Make("Key", {4, 0});
    GameObject* twin = Make("Key", {40, 0});
    GameObject* other = Make("Key", {60, 0});
    key->GetComponent<ballrun::ObjectKey>()->m_key = "red";
    twin->GetComponent<ballrun::ObjectKey>()->m_key = "red";
    other->GetComponent<ballrun::ObjectKey>()->m_key = "blue";
    // The keys are destroyed during this test, and a handle turns null when that happens where a
    // raw pointer would dangle. The trigger callback needs this too, as one key may be gone when
    // the other lands.
    engine::Handle<GameObject> keyHandle = key, twinHandle = twin;
    std::vector<std::pair<std::string, bool>> triggers;
    std::vector<int> landed;  // keys at the lock when it is told to open
    // Runs at the moment the lock is told to open, so it can measure which keys are at the lock
    // just then. Checking positions after the frames would be too late.
    auto a = GameController::triggerEvent.Subscribe([&](const std::string& k, bool s) {
        triggers.emplace_back(k, s);
        int at = 0;
        for (GameObject* o : {keyHandle.get(), twinHandle.get()})
            at += o && Vec2::Distance(o->position(), {10, 3}) < 1e-3f;
        landed.push_back(at);
    });
    GameObject* ball = Ball({-20, 0});
    Frames(2);
    ball->SetPosition({4, 0});
    Frames(3);
    EXPECT_FALSE(key->activeSelf()) << "hidden, kept for the flight";
    EXPECT_TRUE(keyHandle);
    EXPECT_FALSE(MainModel::HasKey("red")) << "not held while the burst plays";
    GameController::ActiveKey("red", {10, 3});  // a lock touched meanwhile finds nothing
    Frames(1);
    EXPECT_FALSE(key->activeSelf());
    Frames(40);
    EXPECT_EQ(MainModel::keys, std::vector<std::string>{"red"});

    // The ball moves away from the place where the key is hidden, so the key is not touched there
    // when it becomes active again.
    ball->SetPosition({-20, 0});
    Frames(2);
    GameController::ActiveKey("red", {10, 3});
    // No frame has run since the call, so using up the key, showing it and moving both keys to the
    // slot must all happen inside ActiveKey.
    EXPECT_TRUE(MainModel::keys.empty()) << "both keys answer, the one held is used up";
    EXPECT_TRUE(key->activeSelf());
    EXPECT_EQ(key->position(), (Vec2{1, 8})) << "starts at the HUD slot";
    EXPECT_EQ(twin->position(), (Vec2{1, 8}));
    Frames(10);
    EXPECT_TRUE(triggers.empty()) << "the lock opens when a key lands";
    Vec2 midway = key->position();
    // Raises the key event directly with another destination to reach keys already in flight. An
    // unchanged position, and the landings at the first lock below, show that the second call is
    // ignored.
    GameController::keyActiveEvent.Raise("red", {20, 3});  // keys on their way stay on it
    EXPECT_EQ(key->position(), midway);
    Frames(30);
    // Each of the two keys raises its own trigger when it lands, so one call to ActiveKey with two
    // matching keys gives two entries.
    EXPECT_EQ(triggers, (std::vector<std::pair<std::string, bool>>(2, {"red", true})));
    for (int at : landed)
        EXPECT_GE(at, 1);
    EXPECT_FALSE(keyHandle);
    EXPECT_FALSE(twinHandle);
    EXPECT_EQ(other->position(), (Vec2{60, 0}));
    GameController::ActiveKey("green", {10, 3});  // no key carries it: nothing happens
    Frames(2);
    EXPECT_EQ(triggers.size(), 2u);
}

// The first touch lights a save point and stores its position; passing it again, or going
// back over an earlier one, never moves the stored place.
TEST_F(CollectiblesTest, SavePointsStoreTheirPlaceOnceAndNeverGoBack) {
    GameObject* first = Make("SavePoint", {5, 0.5f});
    GameObject* second = Make("SavePoint", {15, 0.5f});
    auto* sp = first->GetComponent<ballrun::ObjectSavePoint>();
    ASSERT_TRUE(sp->m_off && sp->m_on);
    EXPECT_TRUE(sp->m_off->activeSelf());
    EXPECT_FALSE(sp->m_on->activeSelf());
    GameObject* ball = Ball({-20, 0.5f});
    GameObject* twin = Ball({-30, 0.5f});
    Frames(2);
    ball->SetPosition({5, 0.5f});
    // The second ball touches in the same step at a slightly different place. One sound and a
    // stored x of exactly 5 show that the contact is handled once and that the point's own
    // position is kept.
    twin->SetPosition({5.1f, 0.5f});
    Frames(3);
    ASSERT_TRUE(MainModel::savePoint.has_value());
    EXPECT_EQ(*MainModel::savePoint, (Vec2{5, 0.5f}));
    EXPECT_FALSE(sp->m_off->activeSelf());
    EXPECT_TRUE(sp->m_on->activeSelf());
    EXPECT_EQ(HeardCount("object-check-point"), 1);
    EXPECT_FLOAT_EQ(FirstHeard("object-check-point")->distance, 5.0f);
    EXPECT_EQ(FirstHeard("object-check-point")->at, (Vec2{5, 0.5f}));
    // The lit flag goes on from its raise to its flying loop.
    Frames(60);
    auto* view = sp->m_on->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(view && view->state() && view->state()->GetCurrent(0));
    EXPECT_EQ(view->state()->GetCurrent(0)->AnimationName(), "active_idle");

    // The second ball is taken away so that the remaining steps depend on one body alone.
    twin->SetPosition({-30, 0.5f});
    ball->SetPosition({15, 0.5f});
    Frames(3);
    EXPECT_EQ(*MainModel::savePoint, (Vec2{15, 0.5f}));
    ball->SetPosition({5, 0.5f});
    Frames(3);
    EXPECT_EQ(*MainModel::savePoint, (Vec2{15, 0.5f}));
    // Two sounds for three visits: one for each point's first touch and none for the return to the
    // first.
    EXPECT_EQ(HeardCount("object-check-point"), 2);
    (void)second;
}

}  // namespace
