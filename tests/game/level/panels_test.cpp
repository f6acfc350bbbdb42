/*
 * Checks a level's revive and pause panels against a fake ad network and fake analytics. The
 * fixture clears the stored settings, the model and the level statistics around each test, because
 * these are static and outlive the scene. A test opens a panel by activating its object, calls the
 * button handlers directly, runs frames for time to pass and ends a rewarded video by hand through
 * the fake. It then reads the outcome from LevelStats, MainModel, Settings, the fake's call list
 * and the panels themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/anim/tween_manager.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/fake_analytics_sdk.h"
#include "engine/platform/services.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_stats.h"
#include "game/level/panel_pause.h"
#include "game/level/panel_rivive.h"
#include "game/services/ads_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::GameController;
using ballrun::LevelStats;
using ballrun::MainModel;
using ballrun::PanelPause;
using ballrun::PanelRivive;
using engine::GameObject;

// Both panels over a fake ad network, built as the level scene holds them: hidden at start.
class PanelsTest : public ::testing::Test {
  protected:
    PanelsTest() {
        eng.AddSystem(std::make_unique<engine::TweenManager>());
        eng.AddSystem(std::make_unique<engine::AudioSystem>());
    }
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        // The fakes are members of the fixture, so these pointers stay good until TearDown puts
        // the default services back.
        engine::platform::Services::Install({&sdk, nullptr, &analytics});
        MainModel::ResetForTests();
        MainModel::LoadUserInfo();  // the skip's save writes only loaded data
        LevelStats::Reset();
        engine::SceneManager::CreateEmptyScene("Level");
        GameObject* services = GameObject::Create("Services");
        ads = services->AddComponent<ballrun::AdsManager>();
        services->AddComponent<ballrun::SoundManager>()->m_clips = {"music-game-2", "click"};

        GameObject* r = GameObject::Create("PanelRivive");
        // Deactivated before the component is added, so that the panel first opens in the test,
        // when its label is already set.
        r->SetActive(false);
        rivive = r->AddComponent<PanelRivive>();
        rivive->m_textTime = GameObject::Create("Time", r)->AddComponent<engine::ui::Label>();

        GameObject* p = GameObject::Create("PanelPause");
        p->SetActive(false);
        pause = p->AddComponent<PanelPause>();
        music = GameObject::Create("Music", p)->AddComponent<engine::ui::Toggle>();
        sound = GameObject::Create("Sound", p)->AddComponent<engine::ui::Toggle>();
        pause->m_music = music;
        pause->m_sound = sound;
        // The event is static and the callback writes into this fixture, so the subscription is
        // kept in subs and must be cleared before the fixture goes.
        subs += GameController::loadSavePointEvent.Subscribe(
            [this](const std::optional<engine::Vec2>& at) { revivedAt = at; });
    }
    void TearDown() override {
        subs.clear();
        engine::SceneManager::Shutdown();
        engine::platform::Services::ResetToFakes();
        engine::Settings::DeleteAll();
        MainModel::ResetForTests();
        LevelStats::Reset();
        engine::Time::Reset();
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest whole frame, so float error cannot drop one: 0.95 s
        // gives 57 frames and 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            eng.RunFrame(1.0 / 60);
    }
    // What the HUD does on the hub's revive event.
    void Die() {
        rivive->gameObject()->SetActive(true);
        rivive->SetTime(MainModel::S_TIME_RIVIVE);
    }
    std::string Countdown() const { return rivive->m_textTime->text(); }
    bool Shown(engine::Component* panel) const { return panel->gameObject()->activeSelf(); }

    test_support::ShippedResources resources;
    engine::Engine eng;
    engine::platform::FakeAdsSdk sdk;
    engine::platform::FakeAnalyticsSdk analytics;
    ballrun::AdsManager* ads = nullptr;
    PanelRivive* rivive = nullptr;
    PanelPause* pause = nullptr;
    engine::ui::Toggle* music = nullptr;
    engine::ui::Toggle* sound = nullptr;
    // Empty until a revive announces a save point; an event raised without a point leaves it empty
    // too.
    std::optional<engine::Vec2> revivedAt;
    engine::Subscriptions subs;
};

// The text needs nine seconds to go from (10) to (1), and the level fails at ten. The runs add up
// to 597 frames without a fail and 603 with one, three frames on either side of the 600 that make
// ten seconds.
TEST_F(PanelsTest, TheReviveCountdownFailsTheLevelOneSecondAfterOne) {
    Die();
    EXPECT_EQ(Countdown(), "(10)");
    EXPECT_EQ(LevelStats::panels, std::vector<std::string>{"PanelRivive"});
    Run(9.0f);
    EXPECT_EQ(Countdown(), "(1)");
    EXPECT_EQ(LevelStats::fails, 0);
    Run(0.95f);
    EXPECT_EQ(LevelStats::fails, 0);
    Run(0.1f);
    EXPECT_EQ(LevelStats::fails, 1);
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().name, "FAIL_LEVEL");
}

TEST_F(PanelsTest, AWatchedReviveVideoPutsTheBallAtItsSavePoint) {
    MainModel::savePoint = engine::Vec2{12, 3};
    // Starts below zero, so the 100 checked at the end must have been set by the revive and cannot
    // be left over.
    MainModel::health = -20;
    Die();
    Run(2.0f);
    rivive->RiviveOnclick();
    EXPECT_FALSE(Shown(rivive)) << "hidden while the video plays";
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-rivive");
    // With the two seconds before the tap this makes fourteen, well past the ten at which a live
    // countdown would fail the level. The fake's video ends only at the WatchRewardedVideo call
    // below.
    Run(12.0f);
    EXPECT_EQ(LevelStats::fails, 0) << "the countdown stopped";
    sdk.WatchRewardedVideo(true);
    ASSERT_TRUE(revivedAt.has_value());
    EXPECT_EQ(*revivedAt, (engine::Vec2{12, 3}));
    EXPECT_EQ(MainModel::health, 100);
    EXPECT_FALSE(Shown(rivive));
}

// A revive video that ends without its reward brings the choices back, without a countdown;
// a reward that comes after such a close still revives and hides the panel.
TEST_F(PanelsTest, AReviveVideoWithoutItsRewardBringsThePanelBack) {
    MainModel::savePoint = engine::Vec2{1, 1};
    // Three passes over one scene: pass 0 closes the video without a reward, pass 1 does the same
    // and then gets the reward late, and pass 2 has the video fail. The loop does not reset the
    // fail count, so each check for 0 also covers the passes before it.
    for (int late = 0; late < 3; ++late) {
        Die();
        rivive->RiviveOnclick();
        if (late == 2)
            sdk.FailRewardedVideo();
        else
            sdk.WatchRewardedVideo(false);
        EXPECT_TRUE(Shown(rivive)) << late;
        Run(12.0f);
        EXPECT_EQ(LevelStats::fails, 0) << "no countdown any more";
        if (late == 1) {
            sdk.rewardedVideoRewardedEvent.Raise({"ads-rivive"});
            // Nothing clears revivedAt between passes, so this check means something only because
            // pass 1 is the first to revive.
            EXPECT_TRUE(revivedAt.has_value());
            EXPECT_FALSE(Shown(rivive));
        }
    }
    // Closing then fails at once and opens home half a second later.
    rivive->CloseOnclick();
    // No frame runs after the close, so these checks see only what it does at once, before home
    // opens.
    EXPECT_EQ(LevelStats::fails, 1);
    EXPECT_TRUE(Shown(rivive)) << "shrunk, still active";
    EXPECT_EQ(rivive->gameObject()->localScale(), (engine::Vec2{0, 0}));
}

TEST_F(PanelsTest, ARefusedReviveKeepsThePanelWithoutItsCountdown) {
    sdk.rewardedVideoAvailable = false;
    Die();
    rivive->RiviveOnclick();
    EXPECT_TRUE(Shown(rivive));
    Run(11.0f);
    // The tap came before any frame ran, so the text still shows the value Die() gave it; a live
    // countdown would have failed the level within these eleven seconds.
    EXPECT_EQ(Countdown(), "(10)");
    EXPECT_EQ(LevelStats::fails, 0);
}

TEST_F(PanelsTest, PauseStopsGameTimeTweensAndRoutinesUntilClosed) {
    MainModel::showAdBanner = true;
    float tweened = 0.0f;
    engine::Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { tweened = v; });
    Die();  // the countdown is a game-time routine
    Run(0.5f);
    const float before = tweened;
    pause->gameObject()->SetActive(true);
    EXPECT_TRUE(sdk.bannerVisible);
    Run(3.0f);
    EXPECT_FLOAT_EQ(tweened, before);
    EXPECT_EQ(Countdown(), "(10)");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    pause->CloseOnclick();
    EXPECT_FALSE(sdk.bannerVisible);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Half a second before the pause and 0.6 s after it make 1.1 s of game time: the one-second
    // tween is finished and the count has dropped once. The three paused seconds add nothing.
    Run(0.6f);
    EXPECT_FLOAT_EQ(tweened, 1.0f);
    EXPECT_EQ(Countdown(), "(9)");
    // Panels are recorded in the order they open, and closing one does not take it off the list.
    EXPECT_EQ(LevelStats::panels, (std::vector<std::string>{"PanelRivive", "PanelPause"}));
}

// Paused over the revive panel: the revive panel is out of sight (the pause panel is smaller
// and see-through) and its count stands still; both come back on closing.
TEST_F(PanelsTest, ThePausePanelHidesTheRevivePanelUntilItCloses) {
    Die();
    Run(0.5f);
    pause->gameObject()->SetActive(true);
    EXPECT_EQ(rivive->gameObject()->localScale(), (engine::Vec2{0.0f, 0.0f}));
    Run(3.0f);
    EXPECT_EQ(Countdown(), "(10)");
    pause->CloseOnclick();
    EXPECT_EQ(rivive->gameObject()->localScale(), (engine::Vec2{1.0f, 1.0f}));
    Run(0.6f);
    EXPECT_EQ(Countdown(), "(9)");
    // Closed, the revive panel stays shrunk away through a pause and after it.
    rivive->CloseOnclick();
    pause->gameObject()->SetActive(true);
    pause->CloseOnclick();
    // A pause panel that set the scale to one on every close would bring the closed revive panel
    // back and fail here.
    EXPECT_EQ(rivive->gameObject()->localScale(), (engine::Vec2{0.0f, 0.0f}));
}

TEST_F(PanelsTest, TheSwitchesShowTheStoredStateAndStoreWhatIsTapped) {
    engine::AudioSource* track = ballrun::SoundManager::PlaySound("music-game-2", true, true)
                                     ->GetComponent<engine::AudioSource>();
    ballrun::SoundManager::MuteSound(true);
    pause->gameObject()->SetActive(true);
    Run(0.1f);  // the first update shows the switches
    EXPECT_TRUE(music->isOn());
    // SetUp cleared the settings, so music shows its default, on; only sound was muted above.
    EXPECT_FALSE(sound->isOn());
    // The switch is set before its handler is called, because the handler stores the state the
    // switch then has.
    music->SetIsOn(false);
    pause->MusicOnclick();
    EXPECT_FLOAT_EQ(track->volume, 0.0f) << "the level music stops at once";
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Settings::GetInt(ballrun::GameConstant::PLAYER_PREF_MUSIC, -1), 0);
    sound->SetIsOn(true);
    pause->SoundOnclick();
    EXPECT_EQ(engine::Settings::GetInt(ballrun::GameConstant::PLAYER_PREF_SOUND, -1), 1);
}

TEST_F(PanelsTest, SkippingALevelAsksForItsVideo) {
    pause->gameObject()->SetActive(true);
    pause->SkipLevelOnclick();
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-skip-level");
    sdk.WatchRewardedVideo(true);
    // No frame has run since the panel opened, so the save happens within the reward call itself.
    // A skip that stored nothing would read back as -1.
    EXPECT_EQ(engine::Settings::GetInt(ballrun::GameConstant::PLAYER_PREF_MAP_LEVEL, -1), 0);
}

}  // namespace
