/*
 * Sends open and close requests through MainController and watches how the popup manager orders
 * them: one popup on screen, the rest in a queue, and the main UI event once nothing is left.
 * Popups here are bare objects with a panel whose scale shows the animation. Run advances the
 * engine frame by frame, so the tests can place a request in the middle of an opening or a
 * closing. The order is read from the manager's open list, queue and history, and `mainUi` counts
 * how often the home screen was given back.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/home/popup_content.h"
#include "game/home/popup_daily_reward.h"
#include "game/home/popup_manager.h"

namespace {

using ballrun::MainController;
using ballrun::PopupManager;
using ballrun::PopupType;
using engine::GameObject;

// Receives the data of its open request.
class FakeContent : public engine::Component, public ballrun::PopupContent {
  public:
    // Keeps each delivery rather than the last, so a test can tell one from several.
    void OnPopupData(const std::any& data) override { received.push_back(data); }
    std::vector<std::any> received;
};

// A manager with a store, a daily reward, a subscription and a treasure popup (each an
// inactive object with its "panel"); the other kinds have no object.
class PopupManagerTest : public ::testing::Test {
  protected:
    // Running frames moves tweens only through this system; without it the panels would stay at
    // their starting scale.
    PopupManagerTest() { eng.AddSystem(std::make_unique<engine::TweenManager>()); }
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        ballrun::MainModel::ResetForTests();
        ballrun::PopupDailyReward::s_clock = [this] { return now; };
        engine::SceneManager::CreateEmptyScene("Home");
        GameObject* root = GameObject::Create("Popups");
        manager = root->AddComponent<PopupManager>();
        manager->m_store = Popup(root, "Store");
        store = manager->m_store->AddComponent<FakeContent>();
        manager->m_dailyReward = Popup(root, "DailyReward");
        // Has no tiles or buttons, since these tests need only its due check and its place in the
        // queue.
        manager->m_dailyReward->AddComponent<ballrun::PopupDailyReward>();
        manager->m_subscription = Popup(root, "Subscription");
        manager->m_treasure = Popup(root, "Treasure");
        subs += MainController::showMainUIEvent.Subscribe([this] { ++mainUi; });
    }
    // The counter's subscription goes first, so nothing raised while the scene shuts down reaches
    // this fixture.
    void TearDown() override {
        subs.clear();
        engine::SceneManager::Shutdown();
        engine::Settings::DeleteAll();
        ballrun::PopupDailyReward::s_clock = nullptr;
        ballrun::MainModel::ResetForTests();
        engine::Time::Reset();
    }
    // The child must be called "panel", because PanelScale finds it by that name. The popup starts
    // inactive, so Shown turns true only through the manager.
    static GameObject* Popup(GameObject* root, const char* name) {
        GameObject* popup = GameObject::Create(name, root);
        GameObject::Create("panel", popup);
        popup->SetActive(false);
        return popup;
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame, so a float error cannot lose one: 0.3 seconds
        // gives 18 frames and 0.05 gives 3.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            eng.RunFrame(1.0 / 60);
    }
    std::vector<PopupType> Open() const { return manager->openPopups(); }
    std::vector<PopupType> Queued() const {
        std::vector<PopupType> out;
        for (const auto& q : manager->queue())
            out.push_back(q.pType);
        return out;
    }
    // Uses the object directly, so ask only about the four kinds that SetUp gives one.
    bool Shown(PopupType type) const { return manager->PopupObject(type)->activeSelf(); }
    float PanelScale(PopupType type) const {
        return manager->PopupObject(type)->FindChild("panel")->localScale().x;
    }

    engine::Engine eng;
    PopupManager* manager = nullptr;
    FakeContent* store = nullptr;
    int mainUi = 0;
    double now = 1.0e9;
    engine::Subscriptions subs;
};

TEST_F(PopupManagerTest, OneAtATimeAndTheMainUiOnlyAfterTheLast) {
    MainController::OpenPopup(PopupType::Treasure);
    MainController::OpenPopup(PopupType::Store);
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::Treasure});
    EXPECT_EQ(Queued(), std::vector<PopupType>{PopupType::Store});
    EXPECT_EQ(PanelScale(PopupType::Treasure), 0.0f) << "the window grows in";
    Run(0.3f);
    EXPECT_FLOAT_EQ(PanelScale(PopupType::Treasure), 1.0f);
    EXPECT_FALSE(Shown(PopupType::Store));

    MainController::ClosePopup(PopupType::Treasure);
    // The two steps bracket the closing time: longer than 0.2 seconds, done by 0.3. The next popup
    // must wait for that end, not for the request.
    Run(0.2f);
    EXPECT_TRUE(Shown(PopupType::Treasure)) << "still closing";
    EXPECT_FALSE(Shown(PopupType::Store));
    Run(0.1f);
    EXPECT_FALSE(Shown(PopupType::Treasure));
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::Store});
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(mainUi, 0);

    MainController::ClosePopup(PopupType::Store);
    Run(0.3f);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(mainUi, 1);
    EXPECT_EQ(manager->opened(), (std::vector<PopupType>{PopupType::Treasure, PopupType::Store}));
}

// A popup counts as open from the start of its opening until its closing ends: requests made
// during either animation wait, and are served one per completed close, oldest first.
TEST_F(PopupManagerTest, RequestsDuringOpeningAndClosingWaitInOrder) {
    MainController::OpenPopup(PopupType::Treasure);
    Run(0.1f);  // opening
    MainController::OpenPopup(PopupType::Store);
    Run(0.3f);
    MainController::ClosePopup(PopupType::Treasure);
    Run(0.1f);  // closing
    MainController::OpenPopup(PopupType::DailyReward);
    MainController::OpenPopup(PopupType::Treasure);
    // Treasure may wait in the queue while its own first showing is still closing; it is neither
    // dropped as a duplicate nor reopened on the spot.
    EXPECT_EQ(Queued(), (std::vector<PopupType>{PopupType::Store, PopupType::DailyReward,
                                                PopupType::Treasure}));
    Run(0.2f);
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::Store});
    // A close asked for during an opening takes the window from where it is.
    MainController::ClosePopup(PopupType::Store);
    Run(0.3f);
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::DailyReward});
    MainController::ClosePopup(PopupType::DailyReward);
    Run(0.3f);
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::Treasure});
    Run(0.3f);
    // The first closing shrank this same panel, so a second opening has to bring it back to full
    // size.
    EXPECT_FLOAT_EQ(PanelScale(PopupType::Treasure), 1.0f) << "opened afresh";
    EXPECT_EQ(mainUi, 0);
}

TEST_F(PopupManagerTest, ASecondCloseTapServesTheQueueOnce) {
    MainController::OpenPopup(PopupType::Treasure);
    MainController::OpenPopup(PopupType::Store);
    MainController::OpenPopup(PopupType::DailyReward);
    Run(0.3f);
    MainController::ClosePopup(PopupType::Treasure);
    Run(0.1f);
    // The first close is still running here. If each tap took a popup from the queue, the daily
    // reward would have left it too, and the half second that follows is long enough for both
    // closings to end.
    MainController::ClosePopup(PopupType::Treasure);
    Run(0.5f);
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::Store});
    EXPECT_EQ(Queued(), std::vector<PopupType>{PopupType::DailyReward});
}

TEST_F(PopupManagerTest, ASubscriptionOpensOverWhateverIsOpen) {
    MainController::OpenPopup(PopupType::Store);
    Run(0.3f);
    MainController::OpenPopup(PopupType::Subscription);
    // The subscription skips the queue, so two popups are open at once. Closing it must not return
    // the main UI while the store is still there.
    EXPECT_EQ(Open(), (std::vector<PopupType>{PopupType::Store, PopupType::Subscription}));
    MainController::ClosePopup(PopupType::Subscription);
    Run(0.3f);
    EXPECT_TRUE(Shown(PopupType::Store));
    EXPECT_EQ(mainUi, 0);
    MainController::ClosePopup(PopupType::Store);
    Run(0.3f);
    EXPECT_EQ(mainUi, 1);
}

TEST_F(PopupManagerTest, TheStoreGetsTheCatalogueItWasAskedWith) {
    ballrun::MainModel::storeConfig = R"({"premium_skins": []})";
    MainController::OpenPopup(PopupType::Store);
    // Stops the test before received[0] is read from an empty list. The any_cast below throws
    // unless the data is held as a std::string.
    ASSERT_EQ(store->received.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(store->received[0]), ballrun::MainModel::storeConfig);
}

// Kinds whose popup comes later (rate-us, unlock-skin, the lucky spin...) have no object yet.
TEST_F(PopupManagerTest, AKindWithoutItsPopupNeverBlocksTheScreen) {
    // Asked for alone: the home screen hid its panel on that request and gets it back.
    MainController::OpenPopup(PopupType::RateUs);
    EXPECT_TRUE(Open().empty());
    // Three frames are enough, as there is no closing animation to wait for.
    Run(0.05f);
    EXPECT_EQ(mainUi, 1);
    // Waiting behind another popup: skipped when its turn comes.
    MainController::OpenPopup(PopupType::Treasure);
    // Closing Treasure passes over UnlockSkin and opens Store. Closing Store then finds only Shop,
    // which has no object, so the queue runs empty and the main UI returns, raising the count from
    // 1 to 2.
    MainController::OpenPopup(PopupType::UnlockSkin);
    MainController::OpenPopup(PopupType::Store);
    MainController::OpenPopup(PopupType::Shop);
    Run(0.3f);
    MainController::ClosePopup(PopupType::Treasure);
    Run(0.3f);
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::Store});
    MainController::ClosePopup(PopupType::Store);
    Run(0.3f);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(mainUi, 2);
    MainController::ClosePopup(PopupType::Shop);  // nothing to close
    Run(0.3f);
    EXPECT_EQ(mainUi, 2);
}

// Treasure has an object but was not opened. Its close still raises the main UI event, unlike the
// close of Shop above, a kind with no object.
TEST_F(PopupManagerTest, ClosingAPopupThatIsNotOpenStillFreesTheScreen) {
    MainController::ClosePopup(PopupType::Treasure);
    Run(0.3f);
    EXPECT_EQ(mainUi, 1);
    EXPECT_FALSE(Shown(PopupType::Treasure));
}

TEST_F(PopupManagerTest, TheDailyRewardOpensOnlyWhenOneIsDue) {
    // A claim stored at the present time means nothing is due until the date changes, which the
    // added 86400 seconds bring about.
    engine::Settings::SetString(ballrun::PopupDailyReward::KEY_TIME,
                                ballrun::PopupDailyReward::FormatTime(now));
    MainController::CheckAndShowDailyReward();
    Run(0.05f);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(mainUi, 0) << "nothing asked, nothing raised";
    now += 86400.0;
    MainController::CheckAndShowDailyReward();
    EXPECT_EQ(Open(), std::vector<PopupType>{PopupType::DailyReward});
}

TEST_F(PopupManagerTest, LeavingTheSceneMidAnimationLeavesNoHandler) {
    MainController::OpenPopup(PopupType::Treasure);
    MainController::OpenPopup(PopupType::DailyReward);
    Run(0.1f);
    MainController::ClosePopup(PopupType::Treasure);
    Run(0.1f);
    // Dropping the test's own subscription first leaves only the manager's handlers to be counted.
    // The scene is then replaced with one popup closing and another queued, and the half second
    // gives a leftover animation time to finish before the count must be zero.
    subs.clear();
    engine::SceneManager::CreateEmptyScene("Level");
    Run(0.5f);
    EXPECT_EQ(MainController::SubscriberCount(), 0u);
}

}  // namespace
