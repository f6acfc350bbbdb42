/*
 * Takes GameAssetManager from encrypted payloads to open scenes. The fixture puts test bundles
 * into Resources before the manager is made, because the manager starts loading by itself, and
 * then runs frames so that worker results can come back to the main thread. Completion, progress
 * and failure are observed through the manager's static events. The tests cover the good path, the
 * count of finished decodes that starts the build, damaged payloads, a bundle of the wrong kind
 * and the sharing of avatar sprites.
 */
#include <gtest/gtest.h>

#include "engine/content/asset_bundle.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_scene_loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/crypto/base64.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "tests/game/core/test_bundles.h"
#include "tests/test_support.h"

namespace {

using ballrun::GameAssetManager;

class AssetManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::SceneManager::AddLoader(std::make_shared<engine::ContentSceneLoader>());
        test_bundles::PutTestBundles();
        engine::SceneManager::CreateEmptyScene("Loading");
        // The events are static and outlive any one manager, so the fixture can subscribe before
        // Make and miss nothing. The subscriptions are kept as members to last through the test.
        completeSub = GameAssetManager::completeEvent.Subscribe([this] { ++completes; });
        progressSub =
            GameAssetManager::updateEvent.Subscribe([this](float p) { progress.push_back(p); });
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::AssetBundle::UnloadAll();
        engine::Resources::ClearPut();
        engine::Time::Reset();
    }
    GameAssetManager* Make() {
        auto* o = engine::GameObject::Create("Services");
        return o->AddComponent<GameAssetManager>();
    }
    // Frames, letting worker threads finish between them as a headless run does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::MainThreadQueue::WaitForWork(std::chrono::seconds(1));
            eng.RunFrame(1.0 / 60);
        }
    }
    engine::Engine eng;
    int completes = 0;
    std::vector<float> progress;
    engine::Subscription completeSub, progressSub;
};

TEST_F(AssetManagerTest, LoadsTheThreeBundlesThenServesScenesAndLevels) {
    GameAssetManager* m = Make();
    EXPECT_EQ(GameAssetManager::api, m);
    Frames(30);
    EXPECT_EQ(completes, 1);
    ASSERT_TRUE(m->ready());
    EXPECT_TRUE(m->m_seceneMain.empty());
    ASSERT_NE(m->GetLevel("0"), nullptr);
    EXPECT_EQ(*m->GetLevel("0"), "{\"tiled\": true}");
    EXPECT_EQ(m->GetLevel("missing"), nullptr);

    // The flag chooses whether progress is reported: with false the switch must leave the progress
    // list empty, with true it fills it.
    m->OpenSceneLevel(false);
    Frames(3);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "Level");
    EXPECT_TRUE(progress.empty());

    m->OpenSceneMain(true);
    Frames(10);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "Home");
    ASSERT_FALSE(progress.empty());
    // Reported progress starts at 0.8 or above, never falls, and reaches 1.0 exactly once, as the
    // last value. A listener may therefore treat 1.0 as the end.
    EXPECT_GE(progress.front(), 0.8f);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_NE(GameAssetManager::api, nullptr) << "the manager survives scene loads";
}

// The manager counts finished decodes and does not ask which bundle each belongs to: two calls
// start nothing, the third starts the build and a fourth must not start another. The payloads are
// cleared first so that no real decode adds to the count.
TEST_F(AssetManagerTest, TheThirdDecodeStartsOneBuildWhateverTheOrder) {
    engine::Resources::ClearPut();  // nothing loads by itself
    GameAssetManager* m = Make();
    engine::LogCapture quiet;
    m->DecodeBundleComplete();
    m->DecodeBundleComplete();
    EXPECT_EQ(m->buildsStarted(), 0);
    m->DecodeBundleComplete();
    m->DecodeBundleComplete();
    EXPECT_EQ(m->buildsStarted(), 1);
}

// Each case breaks a different step: text that is no payload, a payload encrypted with another
// pass phrase, one encrypted with the right pass phrase whose content must be refused after
// decryption, and a payload that is absent. All must end in one failure event that names the
// resource, with no completion.
TEST_F(AssetManagerTest, DamagedOrMissingPayloadsNeverCompleteAndSayWhichFailed) {
    struct Case {
        const char* resource;
        std::string text;
        bool remove;
    } cases[] = {
        {GameAssetManager::kBundleLevels, "garbage!!", false},
        {GameAssetManager::kBundleSceneLevel,
         ballrun::GameUtils::EncryptString("not base64 at all", "wrongwrongwrong!", 256), false},
        {GameAssetManager::kBundleSceneLevel,
         ballrun::GameUtils::EncryptString("bm90IGEgYnVuZGxl",
                                           ballrun::GameConstant::DECODE_STRING(), 256),
         false},
        {GameAssetManager::kBundleSceneMain, "", true}};
    for (auto& c : cases) {
        // The fixture has already run SetUp once and will run TearDown once more after the body,
        // so both must bear being run twice in a row. Running them here gives each case a new
        // scene and a full set of payloads to damage.
        SetUp();
        // ClearPut takes away all the payloads that were put, yet a single failure is expected,
        // and it has to name the main scene's bundle.
        if (c.remove)
            engine::Resources::ClearPut();
        else
            engine::Resources::Put(c.resource, c.text);
        std::vector<std::string> failures;
        auto sub = GameAssetManager::loadFailedEvent.Subscribe(
            [&](const std::string& what) { failures.push_back(what); });
        engine::LogCapture log;
        GameAssetManager* m = Make();
        Frames(30);
        EXPECT_EQ(completes, 0) << c.resource;
        EXPECT_FALSE(m->ready());
        ASSERT_EQ(failures.size(), 1u) << c.resource;
        EXPECT_EQ(failures[0], m->loadError());
        EXPECT_NE(m->loadError().find(c.resource), std::string::npos) << m->loadError();
        EXPECT_TRUE(log.Contains(m->loadError()));
        EXPECT_FALSE(log.Contains(ballrun::GameConstant::DECODE_STRING())) << "never the secret";
        TearDown();
    }
}

TEST_F(AssetManagerTest, ABundleOfTheWrongKindMakesTheSwitchDoNothing) {
    GameAssetManager* m = Make();
    Frames(30);
    // The swap waits until loading is over, since the manager fills its bundle fields itself. The
    // request must then leave the active scene as it was.
    m->m_bundleSceneMain = m->m_bundleLevel;  // not a scene bundle
    m->OpenSceneMain(false);
    Frames(3);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "Loading");
}

TEST(AvatarLoading, TwoRequestsForOneSkinShareOneDecodedSprite) {
    engine::Time::Reset();
    engine::Engine eng;
    engine::RenderSystemDef def;
    def.output = engine::RenderOutput::None;
    eng.AddSystem(std::make_unique<engine::RenderSystem>(def));
    test_support::ShippedResources resources;
    engine::SceneManager::CreateEmptyScene("home");
    auto* manager = engine::GameObject::Create("Services")->AddComponent<GameAssetManager>();
    auto* a = engine::GameObject::Create("a")->AddComponent<engine::ui::Image>();
    auto* b = engine::GameObject::Create("b")->AddComponent<engine::ui::Image>();
    auto* kept = engine::GameObject::Create("kept")->AddComponent<engine::ui::Image>();
    // Both requests for skin 3 are made before any frame runs, so the second cannot count on a
    // sprite finished in an earlier frame.
    manager->GetAvatar(3, a, true);
    manager->GetAvatar(3, b, false);
    manager->GetAvatar(999, kept, false);  // no such avatar: the image keeps its look
    for (int i = 0; i < 60; ++i) {
        engine::MainThreadQueue::WaitForWork();
        eng.RunFrame(1.0 / 60);
    }
    // One entry means that skin 3 was stored once and that 999 left nothing behind. The size is
    // checked before indexing, since indexing a map with an absent key would add an entry.
    ASSERT_EQ(manager->m_avatars.size(), 1u);
    EXPECT_TRUE(manager->m_avatars[3].valid());
    EXPECT_EQ(manager->m_avatars[3].width, 128);
    engine::SceneManager::Shutdown();
    engine::Time::Reset();
}

}  // namespace
