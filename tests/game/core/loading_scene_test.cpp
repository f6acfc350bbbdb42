/*
 * Boots the loading scene and checks where it leads. Two things run side by side: the bundles
 * loaded by GameAssetManager, and a remote configuration fetch that stays open until the test
 * calls CompleteFetches. The order in which they finish decides between the Level and Home scenes,
 * together with the stored map level. The progress bar runs on its own clock and holds nothing
 * back: the tests see the new scene after about one second, while the bar needs five. Other tests
 * cover the error message, the banner request and the check of the store catalogue.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/tween_manager.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/content_scene_loader.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/crypto/base64.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/fake_remote_config_client.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/loading_scene.h"
#include "game/core/main_model.h"
#include "game/core/remote_config.h"
#include "game/services/ads_manager.h"
#include "tests/game/core/test_bundles.h"
#include "tests/test_support.h"

namespace {

using ballrun::GameAssetManager;
using ballrun::LoadingScene;
using ballrun::MainModel;

// The loading scene as the game starts it: the content manager, remote configuration (a
// fake the test answers) and the loading driver with its bar and message.
class LoadingSceneTest : public ::testing::Test {
  protected:
    // The system is added in the constructor because one test runs SetUp again, and the engine
    // lives as long as the fixture.
    LoadingSceneTest() { eng.AddSystem(std::make_unique<engine::TweenManager>()); }
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::Open(tmp.path());
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
        // ResetToFakes sets the services up anew, so the pointer to the fake has to be fetched
        // after it in every SetUp.
        remote = dynamic_cast<engine::platform::FakeRemoteConfigClient*>(
            engine::platform::Services::Get().remoteConfig);
        engine::SceneManager::AddLoader(std::make_shared<engine::ContentSceneLoader>());
        test_bundles::PutTestBundles();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::AssetBundle::UnloadAll();
        engine::Resources::ClearPut();
        engine::Settings::Close();
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
        engine::Time::Reset();
    }
    // Call this after the payloads and settings of a test are in place, since loading begins when
    // the objects become active. The remote fetch stays unanswered until the test completes it.
    void Boot() {
        engine::SceneManager::CreateEmptyScene("Loading");
        engine::GameObject* services = engine::GameObject::Create("Services");
        // All three components are added while the object is inactive, so none of them starts
        // before the others exist.
        services->SetActive(false);
        assets = services->AddComponent<GameAssetManager>();
        services->AddComponent<ballrun::RemoteConfig>();
        services->AddComponent<ballrun::AdsManager>();
        services->SetActive(true);
        engine::GameObject* screen = engine::GameObject::Create("Loading");
        // The screen too stays inactive until the bar, the message panel and the catalogue are
        // assigned, and it comes after the services it depends on.
        screen->SetActive(false);
        loading = screen->AddComponent<LoadingScene>();
        engine::GameObject* bar = engine::GameObject::Create("bar");
        bar->SetParent(screen, false);
        loading->m_process = bar->AddComponent<engine::ui::Slider>();
        engine::GameObject* panel = engine::GameObject::Create("message");
        panel->SetParent(screen, false);
        engine::GameObject* text = engine::GameObject::Create("text");
        text->SetParent(panel, false);
        message = text->AddComponent<engine::ui::Label>();
        loading->m_message = panel;
        loading->m_storeConfig = {"catalogue/store.json", R"({"premium_skins": [{"skin": 4}]})"};
        screen->SetActive(true);
    }
    // Frames as a headless run makes them: worker results are waited for first.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::MainThreadQueue::WaitForWork(std::chrono::seconds(1));
            eng.RunFrame(1.0 / 60);
        }
    }
    std::string Active() const { return engine::SceneManager::activeScene()->name(); }

    // Members are destroyed in reverse order, so the directory that holds the settings outlives
    // the engine.
    test_support::TempDir tmp;
    engine::Engine eng;
    engine::platform::FakeRemoteConfigClient* remote = nullptr;
    GameAssetManager* assets = nullptr;
    LoadingScene* loading = nullptr;
    engine::ui::Label* message = nullptr;
};

TEST_F(LoadingSceneTest, TheBarRunsFiveSecondsWhateverTheLoadingDoes) {
    // The bundles never get ready: the bar does not care.
    engine::Resources::ClearPut();
    engine::LogCapture quiet;
    Boot();
    auto* bar = loading->m_process.get();
    // At 60 frames a second the five seconds are 300 frames. The first frame leaves the bar near
    // 0, 151 frames give about 0.5 (the tolerance of 0.01 is three frames), and 311 frames are
    // past the end, where the value must be exactly 1.
    Frames(1);
    EXPECT_NEAR(bar->value(), 0.0f, 0.01f);
    Frames(150);
    EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
    Frames(160);
    EXPECT_EQ(bar->value(), 1.0f);
    // The configuration is handed on although the bundles never load; the catalogue text arrives
    // unchanged because it is a valid JSON object.
    EXPECT_TRUE(MainModel::configLoaded);
    EXPECT_EQ(MainModel::storeConfig, R"({"premium_skins": [{"skin": 4}]})");
    EXPECT_TRUE(engine::platform::Services::Get().platform->neverSleep());
    EXPECT_EQ(engine::platform::Services::Get().platform->targetFrameRate(), 60);
}

// No map level is stored here, so the player is new. The fetch is answered after two frames,
// before the bundles are ready, and the forced start therefore opens Level in place of Home.
TEST_F(LoadingSceneTest, ARemoteForceParsedBeforeTheBundlesOpensTheFirstLevel) {
    Boot();
    Frames(2);
    remote->CompleteFetches();  // no network: the defaults, FORCE_PLAY_BEGIN true
    Frames(60);
    EXPECT_EQ(Active(), "Level");
}

// An unanswered fetch does not hold the game back: Home opens as soon as the bundles are ready.
// The late answer still sets forcePlayBegin, but must not pull the player out of Home.
TEST_F(LoadingSceneTest, ARemoteForceParsedAfterTheBundlesIsTooLate) {
    Boot();
    Frames(60);
    EXPECT_EQ(Active(), "Home");
    remote->CompleteFetches();
    Frames(5);
    EXPECT_TRUE(MainModel::forcePlayBegin);
    EXPECT_EQ(Active(), "Home");
}

TEST_F(LoadingSceneTest, APlayerPastTheFirstLevelAlwaysReachesHome) {
    // A stored 0 means the first level has been completed. The fetch is answered as early as in
    // the test that opens Level, so this setting alone makes the difference.
    engine::Settings::SetInt(ballrun::GameConstant::PLAYER_PREF_MAP_LEVEL, 0);
    Boot();
    Frames(2);
    remote->CompleteFetches();
    Frames(60);
    EXPECT_EQ(Active(), "Home");
}

TEST_F(LoadingSceneTest, ContentThatCannotLoadIsNamedOnTheScreen) {
    engine::Resources::Put(GameAssetManager::kBundleLevels, "not a payload");
    engine::LogCapture log;
    Boot();
    Frames(1);
    EXPECT_FALSE(loading->m_message->activeSelf());
    Frames(60);
    EXPECT_EQ(Active(), "Loading");
    // The label sits under the message panel, so being active in the hierarchy proves that the
    // panel was shown and not just that the text was set.
    EXPECT_TRUE(message->gameObject()->activeInHierarchy());
    EXPECT_NE(message->text().find("bundles/levels"), std::string::npos) << message->text();
    EXPECT_TRUE(log.Contains("bundles/levels"));
}

TEST_F(LoadingSceneTest, TheBannerIsRequestedOnceTheContentIsReadyUnlessAdsAreRemoved) {
    auto* sdk = dynamic_cast<engine::platform::FakeAdsSdk*>(engine::platform::Services::Get().ads);
    ASSERT_NE(sdk, nullptr);
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "ads removed" : "with ads");
        // The fixture's first SetUp is undone and repeated so that each pass gets new fakes with
        // no recorded calls. The SDK pointer has to be fetched again afterwards.
        TearDown();
        SetUp();
        sdk = dynamic_cast<engine::platform::FakeAdsSdk*>(engine::platform::Services::Get().ads);
        // Both passes reopen settings in the same directory, so the flag is written as 0 or 1 each
        // time instead of relying on its absence. The map level of 0 keeps the forced start from
        // opening Level, so both passes end in Home.
        engine::Settings::SetInt(ballrun::GameConstant::PLAYER_PREF_REMOVE_ADS, removed ? 1 : 0);
        engine::Settings::SetInt(ballrun::GameConstant::PLAYER_PREF_MAP_LEVEL, 0);
        remote = dynamic_cast<engine::platform::FakeRemoteConfigClient*>(
            engine::platform::Services::Get().remoteConfig);
        // The server's values must be in place before CompleteFetches hands them out.
        remote->serverValues = {{"SHOW_ADS_BANNER", true}};
        Boot();
        Frames(2);
        remote->CompleteFetches();
        Frames(60);
        EXPECT_EQ(Active(), "Home");
        EXPECT_EQ(sdk->CallCount("LoadBanner"), removed ? 0 : 1);
    }
}

// CheckedStoreConfig hands a good catalogue on unchanged and replaces anything else with an empty
// object, so that later readers always get valid JSON. Text that is empty or cut short does not
// parse; "[1, 2]" does parse, but is an array and not an object.
TEST(StoreCatalogueResource, ADamagedOrMissingCatalogueListsNothingAndIsNamed) {
    struct Case {
        engine::TextAsset asset;
        std::string handedOn;
    } cases[] = {
        {{"catalogue/store.json", R"({"coin_skins": []})"}, R"({"coin_skins": []})"},
        {{"catalogue/store.json", ""}, "{}"},
        {{"catalogue/store.json", "{\"coin_skins\": [ "}, "{}"},
        {{"catalogue/store.json", "[1, 2]"}, "{}"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(LoadingScene::CheckedStoreConfig(c.asset), c.handedOn) << c.asset.text;
        // Each of the fallback cases must also log the resource's name, as "{}" alone would look
        // like a catalogue with nothing to sell.
        if (c.handedOn == "{}") {
            EXPECT_TRUE(log.Contains("catalogue/store.json")) << c.asset.text;
        }
    }
}

}  // namespace
