/*
 * Pauses and resumes the fake platform and counts the interstitials the fake ads SDK is asked for.
 * Each case stores a last completed level, and the ApplicationManager on the services object must
 * react to the resume alone, and only when the map level is above the threshold held in MainModel.
 */
#include <gtest/gtest.h>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"
#include "game/core/application_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/services/ads_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::MainModel;

TEST(ApplicationManager, ResumingPastTheConfiguredLevelShowsAnInterstitial) {
    test_support::TempDir tmp;
    engine::Settings::Open(tmp.path());
    engine::platform::Services::ResetToFakes();
    auto* sdk = dynamic_cast<engine::platform::FakeAdsSdk*>(engine::platform::Services::Get().ads);
    ASSERT_NE(sdk, nullptr);
    sdk->interstitialReady = true;
    auto& platform = *engine::platform::Services::Get().platform;
    MainModel::ResetForTests();
    MainModel::levelShowInterstitialResume = 5;
    engine::SceneManager::CreateEmptyScene("Loading");
    engine::GameObject* services = engine::GameObject::Create("Services");
    auto* ads = services->AddComponent<ballrun::AdsManager>();
    services->AddComponent<ballrun::ApplicationManager>();

    // The comparison is strict: with the threshold at 5, a stored 5 is map level 6 and shows the
    // ad, a stored 4 is map level 5 and does not, and -1 is map level 0.
    struct Case {
        int lastCompleted;  // the stored "map-level": the map level is one more
        bool interstitial;
    } cases[] = {{5, true}, {4, false}, {-1, false}};
    for (const auto& c : cases) {
        engine::Settings::SetInt(ballrun::GameConstant::PLAYER_PREF_MAP_LEVEL, c.lastCompleted);
        // One manager and one SDK serve all the cases, so what a pass left behind must go before
        // the next one is counted.
        ads->Reset();
        sdk->calls.clear();
        platform.SetPaused(true);
        EXPECT_EQ(sdk->CallCount("ShowInterstitial"), 0) << "pausing shows nothing";
        platform.SetPaused(false);
        EXPECT_EQ(sdk->CallCount("ShowInterstitial"), c.interstitial ? 1 : 0)
            << "map level " << c.lastCompleted + 1;
    }
    engine::SceneManager::Shutdown();
    engine::platform::Services::ResetToFakes();
    engine::Settings::Close();
    MainModel::ResetForTests();
}

}  // namespace
