/*
 * Checks that the loading cover silences the game while it is up without touching the player's
 * switches, and that it goes away by itself when an ad hangs. The fixture plays one music source
 * and one effect in a scene with a cover. The tests raise and drop the cover through
 * MainController, or raise it by way of AdsManager, and compare the source volumes, the switches
 * in SoundManager and the values stored in Settings. Volume and switch may disagree only while the
 * cover is up.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/services.h"
#include "game/core/circle_loading.h"
#include "game/core/main_controller.h"
#include "game/core/sound_manager.h"
#include "game/services/ads_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::CircleLoading;
using ballrun::MainController;
using ballrun::SoundManager;

class CircleLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        engine::platform::Services::ResetToFakes();
        eng.AddSystem(std::make_unique<engine::AudioSystem>());
        engine::SceneManager::CreateEmptyScene("Level");
        auto* sound = engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
        sound->m_clips = {"music-game-2", "click"};
        engine::GameObject* root = engine::GameObject::Create("Cover");
        // The root stays inactive until m_fader is assigned, so that whatever the cover does on
        // activation finds its fader. The fader starts hidden, which lets the tests read its
        // active flag as "the cover is shown".
        root->SetActive(false);
        fader = engine::GameObject::Create("Fader", root);
        fader->SetActive(false);
        cover = root->AddComponent<CircleLoading>();
        cover->m_fader = fader;
        root->SetActive(true);
        music = SoundManager::PlaySound("music-game-2", true, true)
                    ->GetComponent<engine::AudioSource>();
        effect = SoundManager::PlaySound("click", true)->GetComponent<engine::AudioSource>();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Settings::DeleteAll();
        engine::Time::Reset();
    }
    test_support::ShippedResources resources;
    engine::Engine eng;
    CircleLoading* cover = nullptr;
    engine::GameObject* fader = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effect = nullptr;
};

TEST_F(CircleLoadingTest, SilencesWhileShownAndGivesBackOnlyWhatWasOn) {
    struct Case {
        bool musicOn, soundOn;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SoundManager::MuteMusic(!c.musicOn);
        SoundManager::MuteSound(!c.soundOn);
        MainController::ActiveLoading(true);
        EXPECT_TRUE(fader->activeSelf());
        EXPECT_FLOAT_EQ(music->volume + effect->volume, 0.0f);
        // Silenced, not switched: a run killed under the cover keeps the player's choice.
        EXPECT_EQ(SoundManager::IsMusicOn(), c.musicOn);
        EXPECT_EQ(SoundManager::IsSoundOn(), c.soundOn);
        // The default of -1 matches neither outcome, so a setting that was never stored fails here
        // instead of passing for "off".
        EXPECT_EQ(engine::Settings::GetInt("music-setting", -1), c.musicOn ? 1 : 0);
        EXPECT_EQ(engine::Settings::GetInt("sound-setting", -1), c.soundOn ? 1 : 0);
        MainController::ActiveLoading(true);  // a second show remembers nothing new
        MainController::ActiveLoading(false);
        EXPECT_FALSE(fader->activeSelf());
        EXPECT_EQ(SoundManager::IsMusicOn(), c.musicOn);
        EXPECT_EQ(SoundManager::IsSoundOn(), c.soundOn);
        // Each source follows its own switch again: for {false, true} the music stays at 0 and the
        // effect returns to 1. Had the second show recorded the silenced state, the effect would
        // stay at 0 too.
        EXPECT_FLOAT_EQ(music->volume, c.musicOn ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(effect->volume, c.soundOn ? 1.0f : 0.0f);
        EXPECT_EQ(engine::Settings::GetInt("music-setting", -1), c.musicOn ? 1 : 0);
        EXPECT_EQ(engine::Settings::GetInt("sound-setting", -1), c.soundOn ? 1 : 0);
    }
}

// The player may flip a switch while the cover is up: it is stored at once, stays silent
// until the cover goes and then holds, in both directions.
TEST_F(CircleLoadingTest, ASwitchFlippedUnderTheCoverIsKept) {
    for (bool wasOn : {true, false}) {
        SoundManager::MuteMusic(!wasOn);
        SoundManager::MuteSound(!wasOn);
        MainController::ActiveLoading(true);
        // Muting takes the opposite of "on", so passing wasOn flips both switches: with wasOn true
        // they go from on to off, and the stored value must be 0 while the cover is still up.
        SoundManager::MuteMusic(wasOn);
        SoundManager::MuteSound(wasOn);
        // A sound started under the cover must begin silent as well, and take its volume from the
        // flipped switch once the cover goes.
        auto* late = SoundManager::PlaySound("click", true)->GetComponent<engine::AudioSource>();
        EXPECT_FLOAT_EQ(music->volume + effect->volume + late->volume, 0.0f) << wasOn;
        EXPECT_EQ(engine::Settings::GetInt("music-setting", -1), wasOn ? 0 : 1);
        EXPECT_EQ(engine::Settings::GetInt("sound-setting", -1), wasOn ? 0 : 1);
        MainController::ActiveLoading(false);
        EXPECT_EQ(SoundManager::IsMusicOn(), !wasOn);
        EXPECT_EQ(SoundManager::IsSoundOn(), !wasOn);
        const float now = wasOn ? 0.0f : 1.0f;
        EXPECT_FLOAT_EQ(music->volume, now) << wasOn;
        EXPECT_FLOAT_EQ(effect->volume, now) << wasOn;
        EXPECT_FLOAT_EQ(late->volume, now) << wasOn;
    }
}

// An interstitial that never reports its end: the cover goes after 60 s, even with the
// game paused, and the ads may be asked for again.
TEST_F(CircleLoadingTest, TheSafetyStopEndsAnAdThatNeverCloses) {
    engine::platform::FakeAdsSdk sdk;
    // The services hold a pointer to an SDK on this test's stack, so ResetToFakes at the end has
    // to take it out before the SDK is destroyed.
    engine::platform::Services::Install({&sdk});
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<ballrun::AdsManager>();
    sdk.interstitialReady = true;
    ads->ShowInterstitial();
    // With the time scale at 0 scaled time stands still, so the stop can only come from a timer
    // that runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    // 3600 frames of 1/60 s make the 60 s. The loop runs 3598 of them, about 59.97 s, where the
    // cover must still be up; the two frames after the checks reach the limit.
    for (int i = 0; i < 60 * 60 - 2; ++i)
        eng.RunFrame(1.0 / 60);
    EXPECT_TRUE(fader->activeSelf());
    // While the interstitial counts as showing, a rewarded video is refused; the same call must
    // succeed once the stop has cleared adsShowing.
    EXPECT_FALSE(ads->ShowVideoReward("ads-heart"));
    eng.RunFrame(1.0 / 60);
    eng.RunFrame(1.0 / 60);
    EXPECT_FALSE(fader->activeSelf());
    EXPECT_FALSE(ads->adsShowing);
    EXPECT_TRUE(SoundManager::IsMusicOn() && SoundManager::IsSoundOn());
    EXPECT_TRUE(ads->ShowVideoReward("ads-heart"));
    engine::platform::Services::ResetToFakes();
}

}  // namespace
