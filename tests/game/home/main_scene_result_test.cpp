/*
 * Builds the shipped home scene over a finished level's result and checks what the player sees and
 * is paid: panels, buttons, flying coins, counters, popups and interstitials. A test sets its
 * special MainModel values first, then calls Complete or Fail, which store the result and the
 * saved map level before Build creates the scene, because the first update draws from them. After
 * that, time passes through Run in steps of a sixtieth of a second. MainModel, Settings, AdsStats
 * and the platform services are static state shared between tests, so SetUp and TearDown both
 * clear it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/services.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/game_components.h"
#include "game/home/main_scene.h"
#include "game/home/popup_daily_reward.h"
#include "game/home/popup_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/ads_stats.h"
#include "tests/test_support.h"

namespace {

using ballrun::LevelResult;
using ballrun::MainController;
using ballrun::MainModel;
using ballrun::MainScene;
using ballrun::PopupType;
using engine::GameObject;

// The shipped home scene with its popups, over a fake ad network, drawn for a level result.
class LevelResultTest : public ::testing::Test {
  protected:
    LevelResultTest() { eng.AddSystem(std::make_unique<engine::TweenManager>()); }
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        engine::platform::Services::Install({&sdk, nullptr, nullptr});
        ballrun::RegisterGameComponents();
        ballrun::AdsStats::Reset();
        MainModel::ResetForTests();
        MainController::LoadConfig(test_support::ReadSource("content/catalogue/store.json"));
        ASSERT_TRUE(test_support::PutShippedPrefabFolder("content/prefabs/main"));
        engine::SceneManager::CreateEmptyScene("Home");
        GameObject::Create("Services")->AddComponent<ballrun::AdsManager>();
        // Counted after AdsManager exists and before the home scene is built, so the difference
        // later on is what the home scene and its popups subscribed.
        handlersBefore = MainController::SubscriberCount();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::PrefabLibrary::Clear();
        engine::platform::Services::ResetToFakes();
        engine::Settings::DeleteAll();
        // The clock is a static member and would carry over into the next test.
        ballrun::PopupDailyReward::s_clock = nullptr;
        MainModel::ResetForTests();
    }
    // A completed level: `collected` coins picked up, `mapLevel` the result's map level.
    void Complete(int mapLevel, int collected, int oldCoin = 100) {
        // A coin picked up is worth 5, and the total already holds the reward when the screen
        // opens: 37 coins on top of 100 make 285. The screen counts up from oldCoin to this total.
        MainModel::totalCoin = oldCoin + collected * 5;
        MainModel::levelResult = LevelResult{true, mapLevel, mapLevel, oldCoin, collected, 0};
        // The saved value is one below the map level: map level 6 is stored as 5, and the caption
        // then reads "Level 5".
        engine::Settings::SetInt("map-level", mapLevel - 1);
        Build();
    }
    // A failed level pays nothing, so the total and the old coins are both 100.
    void Fail(int mapLevel) {
        MainModel::totalCoin = 100;
        MainModel::levelResult = LevelResult{false, mapLevel, mapLevel, 100, 0, 0};
        engine::Settings::SetInt("map-level", mapLevel - 1);
        Build();
    }
    void Build() {
        auto doc = nlohmann::json::parse(test_support::ReadSource("content/scenes/Home.json"));
        std::string error;
        ASSERT_TRUE(engine::ObjectBuilder::BuildScene(doc, *engine::SceneManager::activeScene(),
                                                      "scenes/Home.json", &error))
            << error;
        home = engine::SceneManager::activeScene()->FindObjectOfType<MainScene>(false);
        ASSERT_NE(home, nullptr);
        Run(1.0f / 60.0f);  // the first update draws the result
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame and plays at least one: 0.25 s is 15 frames, and a
        // very short time still gives the scene one update.
        for (int i = 0; i < std::max(1, static_cast<int>(seconds * 60.0f + 0.5f)); ++i)
            eng.RunFrame(1.0 / 60);
    }
    // Paths start at the panel for a completed level. A missing panel gives null, which Shown
    // reads as hidden and Text as "?".
    GameObject* Find(const char* path) const {
        GameObject* complete = home->m_objComplete.get();
        return complete ? complete->FindChild(path) : nullptr;
    }
    bool Shown(const GameObject* o) const { return o && o->activeInHierarchy(); }
    std::string Text(const GameObject* o) const {
        auto* l = o ? o->GetComponent<engine::ui::Label>() : nullptr;
        return l ? l->text() : "?";
    }
    // The path must lead to an object with a Button, since neither lookup is checked for null.
    // Find a button with Shown first when its presence is in question.
    void Press(const char* path) { Find(path)->GetComponent<engine::ui::Button>()->Press(); }
    // This is the record of popups opened so far, closed ones included; closing a popup does not
    // shorten it. Without a PopupManager in the scene it is empty.
    std::vector<PopupType> Opened() const {
        auto* m =
            engine::SceneManager::activeScene()->FindObjectOfType<ballrun::PopupManager>(true);
        return m ? m->opened() : std::vector<PopupType>{};
    }

    // Members are destroyed in reverse order, so the resources outlive the engine. The fake
    // network goes first, after TearDown has already taken its address out of Services.
    test_support::ShippedResources resources;
    engine::Engine eng;
    engine::platform::FakeAdsSdk sdk;
    MainScene* home = nullptr;
    size_t handlersBefore = 0;
};

// Map level 1 is the tutorial. Its result hides the play button and the "no thanks" link, so the
// free double is the step that brings the play button back.
TEST_F(LevelResultTest, AfterTheTutorialOnlyTheFreeDoubleWithItsHandLeadsOn) {
    Complete(1, 5);
    EXPECT_EQ(home->m_textLevel->text(), "Complete Tutorial");
    EXPECT_TRUE(Shown(Find("button-x2-reward")));
    EXPECT_TRUE(Shown(Find("button-x2-reward/hand")));
    EXPECT_FALSE(Shown(Find("button-x2-reward-ads")));
    EXPECT_FALSE(Shown(home->m_buttonPlay.get()));
    Run(10.0f);
    EXPECT_FALSE(Shown(Find("text-nothanks"))) << "no way around the double here";
    Press("button-x2-reward");
    // The level left 100 + 5 * 5 = 125, and the double adds two for each of the 5 coins picked up,
    // which makes 135.
    EXPECT_EQ(MainModel::totalCoin, 135);
    EXPECT_TRUE(Shown(home->m_buttonPlay.get()));
    EXPECT_FALSE(Shown(Find("button-x2-reward")));
    EXPECT_EQ(Text(home->m_bonusCoin->FindChild("text-coin-value")), "+5");
    // A video's reward for the same result pays nothing more.
    ballrun::AdsManager::DispatchReward("ads-x2-level-reward", {});
    EXPECT_EQ(MainModel::totalCoin, 135);
    Run(2.0f);
    // The total changed at the press, while the shown counter follows once the coins have flown;
    // two seconds are enough for both the flight and the count.
    EXPECT_EQ(home->m_currentCoins, 135);
    EXPECT_FALSE(Shown(home->m_bonusCoin.get()));
    EXPECT_EQ(home->flyingObjects(), 0);
}

// Follows one result along its timeline. The reward label shows 37 * 5 = 185, but 20 coin objects
// fly for the 37 picked up, so the number in the air does not give the amount paid.
TEST_F(LevelResultTest, ThirtySevenCoinsShow185AndTwentyFlyBeforeTheCounterRuns) {
    // The delay is in milliseconds. The link is still hidden after 1.0 + 0.4 = 1.4 s and shown
    // after 1.6 s, on either side of 1500. It has to be set before Complete.
    MainModel::timeDelayNothanks = 1500;
    MainModel::levelShowLuckySpin = -1;  // no lucky spin over the result after this level
    Complete(6, 37);
    EXPECT_EQ(home->m_textLevel->text(), "Level 5");
    EXPECT_EQ(Text(Find("level-reward/text-level-value")), "185");
    EXPECT_TRUE(Shown(Find("button-x2-reward-ads"))) << "past the free levels: for a video";
    EXPECT_FALSE(Shown(Find("button-x2-reward")));
    Run(1.0f);
    EXPECT_EQ(home->flyingObjects(), 20);
    EXPECT_EQ(home->m_currentCoins, 100) << "the counter waits for the coins to land";
    Run(0.4f);
    EXPECT_FALSE(Shown(Find("text-nothanks")));
    Run(0.2f);
    EXPECT_TRUE(Shown(Find("text-nothanks")));
    Run(2.5f);
    EXPECT_EQ(home->m_currentCoins, 285);
    EXPECT_EQ(home->flyingObjects(), 0);
    // Landed coins must be removed from the holder, or they would pile up beside the template they
    // are made from.
    EXPECT_EQ(home->m_coinCompleteHolder->gameObject()->children().size(), 1u)
        << "only the template";
    // The link leads on into the next level.
    Press("text-nothanks");
    EXPECT_TRUE(home->m_stop);
}

// The video's outcome decides the payment. The level leaves 100 + 10 * 5 = 150; closing early
// keeps that and leaves the button for another try, and watching to the end adds 10 * 2 for 170
// and removes it.
TEST_F(LevelResultTest, ADoubleVideoClosedEarlyPaysNothingAndOneWatchedPaysOnce) {
    MainModel::levelShowLuckySpin = -1;  // no lucky spin over the result after this level
    Complete(6, 10);
    Press("button-x2-reward-ads");
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-x2-level-reward");
    sdk.WatchRewardedVideo(false);
    EXPECT_EQ(MainModel::totalCoin, 150);
    EXPECT_TRUE(Shown(Find("button-x2-reward-ads")));
    Press("button-x2-reward-ads");
    sdk.WatchRewardedVideo(true);
    EXPECT_EQ(MainModel::totalCoin, 170);
    EXPECT_FALSE(Shown(Find("button-x2-reward-ads")));
    Run(5.0f);
    EXPECT_FALSE(Shown(Find("text-nothanks"))) << "the play button is back instead";
    EXPECT_TRUE(Shown(home->m_buttonPlay.get()));
}

// With zero coins there is no flight to wait for, so the reward reads "0" and the counter stays at
// the old 100.
TEST_F(LevelResultTest, ALevelWithoutCoinsFliesNothing) {
    Complete(3, 0);
    EXPECT_EQ(Text(Find("level-reward/text-level-value")), "0");
    Run(0.5f);
    EXPECT_EQ(home->flyingObjects(), 0);
    EXPECT_EQ(home->m_currentCoins, 100);
    EXPECT_EQ(Text(home->m_textCoin->gameObject()), "100");
}

TEST_F(LevelResultTest, AFailedLevelShowsItsPanelAndSchedulesNoPopup) {
    // Three keys bring up the treasure popup after a completed level, so the empty list after two
    // seconds shows that the failure is what holds it back.
    MainModel::keyQuantity = 3;
    Fail(4);
    EXPECT_TRUE(Shown(home->m_objFail.get()));
    EXPECT_FALSE(Shown(home->m_objComplete.get()));
    EXPECT_FALSE(Shown(home->m_buttonPlay.get()));
    EXPECT_TRUE(Shown(home->m_objFail->FindChild("Retry"))) << "a way on";
    Run(2.0f);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Shown(home->m_mainPanel.get()));
}

// The level numbered 3 with three keys and a daily reward due: the chest first, the daily
// reward after it, the main panel back only when both have closed.
TEST_F(LevelResultTest, ThePopupsDueAfterALevelComeOneAfterAnother) {
    // The first popup opens between 0.4 and 0.6 s after the result. From then on, closing one
    // popup is what brings the next, and the panel stays hidden in the gap between them.
    MainModel::keyQuantity = 3;
    Complete(4, 2);
    Run(0.4f);
    EXPECT_TRUE(Opened().empty());
    Run(0.2f);
    EXPECT_EQ(Opened(), std::vector<PopupType>{PopupType::Treasure});
    EXPECT_FALSE(Shown(home->m_mainPanel.get()));
    MainController::ClosePopup(PopupType::Treasure);
    Run(0.3f);
    // Treasure is still listed although it has closed, because the list records openings in order.
    EXPECT_EQ(Opened(), (std::vector<PopupType>{PopupType::Treasure, PopupType::DailyReward}));
    EXPECT_FALSE(Shown(home->m_mainPanel.get()));
    MainController::ClosePopup(PopupType::DailyReward);
    Run(0.3f);
    EXPECT_TRUE(Shown(home->m_mainPanel.get()));
}

// The label shows the whole bonus at once, while the counter waits for the hearts to arrive: still
// 0 after 0.5 s, 1 after 0.75 s and 2 after 0.95 s. The bonus object is hidden by 1.25 s.
TEST_F(LevelResultTest, AHeartBonusOfTwoCountsUpOneHeartAtATime) {
    Complete(3, 0);
    MainController::BonusHeart(2);
    EXPECT_EQ(Text(home->m_bonusHeart->FindChild("text-heart-value")), "+2");
    Run(0.5f);
    EXPECT_EQ(home->shownHearts(), 0);
    Run(0.25f);
    EXPECT_EQ(home->shownHearts(), 1);
    Run(0.2f);
    EXPECT_EQ(home->shownHearts(), 2);
    Run(0.3f);
    EXPECT_FALSE(Shown(home->m_bonusHeart.get()));
    EXPECT_EQ(home->flyingObjects(), 0);
}

TEST_F(LevelResultTest, InterstitialsPastTheirLevelButNotAtTheRateUsLevel) {
    sdk.interstitialReady = true;
    Complete(3, 1);
    EXPECT_EQ(ballrun::AdsStats::interstitials, 1);
    engine::SceneManager::Shutdown();
    // Starts a second round inside one test. SetUp resets AdsStats and MainModel, so the count
    // below starts from zero and the rate-us level has to be set after this call.
    SetUp();
    sdk.interstitialReady = true;
    // Map level 3 is the level numbered 2, so this puts the rate-us popup on the very level
    // completed next, and the interstitial gives way.
    MainModel::levelShowPopupRateUs = 2;
    Complete(3, 1);
    EXPECT_EQ(ballrun::AdsStats::interstitials, 0);
}

// Leaving for the next level with coins in the air, a bonus on its way and a popup opening.
TEST_F(LevelResultTest, LeavingMidFlightLosesNoCoinsAndLeavesNothingBehind) {
    MainModel::keyQuantity = 3;
    Complete(6, 30);
    Run(0.6f);
    MainController::BonusCoin(500);
    Run(0.2f);
    ASSERT_GT(home->flyingObjects(), 0);
    const int coins = MainModel::totalCoin;
    // The coins count in the model while their pictures are still in the air: 100 before the
    // level, 30 * 5 from it and the bonus of 500 make 750. The same total is already saved, so
    // changing scenes can't lose it.
    EXPECT_EQ(coins, 100 + 150 + 500);
    EXPECT_EQ(engine::Settings::GetInt("user-coin"), coins);
    engine::SceneManager::CreateEmptyScene("Level");
    Run(0.5f);
    // Back to the count taken before the home scene was built. A handler left behind would be
    // called on a screen that no longer exists.
    EXPECT_EQ(MainController::SubscriberCount(), handlersBefore);
    EXPECT_EQ(MainModel::totalCoin, coins);
}

}  // namespace
