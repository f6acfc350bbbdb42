/*
 * Runs the static operations of MainController against the static state in MainModel and checks
 * both the new values and the events raised. A test subscribes with lambdas that record what
 * arrives, calls an operation, then compares the record, the model fields and sometimes the stored
 * settings. The order of events is part of what is checked. Because the state is static, the
 * fixture resets it around each test, and subscriptions last as long as the local handles that
 * hold them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/settings.h"
#include "engine/platform/fake_analytics_sdk.h"
#include "engine/platform/services.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "tests/test_support.h"

namespace {

using ballrun::MainController;
using ballrun::MainModel;
using ballrun::PopupType;

class MainControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::Open(tmp.path());
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
        // Comes after the settings are opened and the model reset, so the player data is read from
        // the empty directory. Without this load the saves checked below would write nothing.
        MainController::LoadConfig(R"({"premium_skins": []})");
    }
    void TearDown() override {
        engine::Settings::Close();
        MainModel::ResetForTests();
    }
    test_support::TempDir tmp;
    std::vector<std::string> log;
};

TEST_F(MainControllerTest, PopupsCarryTheCatalogueOnlyForTheStore) {
    std::vector<std::pair<PopupType, bool>> opened;
    auto sub = MainController::openPopupEvent.Subscribe([&](PopupType t, const std::any& data) {
        opened.push_back({t, data.has_value()});
        if (t == PopupType::Store) {
            // The payload must be exactly a std::string: any_cast throws for another type, even a
            // const char*.
            EXPECT_EQ(std::any_cast<std::string>(data), MainModel::storeConfig);
        }
    });
    MainController::OpenPopup(PopupType::Store);
    MainController::OpenPopup(PopupType::Treasure);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].second);
    EXPECT_FALSE(opened[1].second);
}

TEST_F(MainControllerTest, BuyingSkinsChecksTheBalanceAndRaisesInOrder) {
    auto a = MainController::updateCoinEvent.Subscribe(
        [&](int c) { log.push_back("coin " + std::to_string(c)); });
    auto b = MainController::updateStoreSkinEvent.Subscribe(
        [&](int s) { log.push_back("skin " + std::to_string(s)); });
    // One coin short of the price of 500, so the purchase is refused without an event or a new
    // skin.
    MainModel::totalCoin = 499;
    MainController::BuyCoinSkin(500, 9);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(MainModel::unlockSkins, std::vector<int>{3});
    MainController::BuyCoinSkin(0, 9);  // a gift still raises the unchanged total
    EXPECT_EQ(log, (std::vector<std::string>{"coin 499", "skin 9"}));
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 9}));
    // The purchase is already in the settings here, with no separate save call.
    EXPECT_EQ(engine::Settings::GetString("unlock-skins"), "3,9");
    auto* analytics = dynamic_cast<engine::platform::FakeAnalyticsSdk*>(
        engine::platform::Services::Get().analytics);
    ASSERT_NE(analytics, nullptr);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().name, "UNLOCK_SKIN");
}

TEST_F(MainControllerTest, SelectSkinReportsPreviousThenNewAndSavesLater) {
    MainModel::currentSkin = 1;
    std::vector<int> seen;
    auto a = MainController::changeSkinEvent.Subscribe([&](int p, int n) {
        seen.insert(seen.end(), {p, n});
    });
    auto b = MainController::updateStoreSkinEvent.Subscribe([&](int s) { seen.push_back(s); });
    MainController::SelectSkin(3);
    // The change event gives 1 then 3, and the store event adds the last 3. Raised the other way
    // round, the record would be 3, 1, 3.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 3}));
    MainController::UpdateSpin(2);
    EXPECT_EQ(MainModel::spinQuatity, 2);
    EXPECT_FALSE(engine::Settings::HasKey("spin-quantity"));
    MainModel::SaveAllInfo();
    EXPECT_EQ(engine::Settings::GetInt("spin-quantity"), 2);
}

TEST_F(MainControllerTest, DoubleLevelRewardAddsTwiceAndShowsTheSingleCount) {
    MainModel::totalCoin = 100;
    MainModel::levelResult = ballrun::LevelResult{true, 3, 3, 100, 40, 0};
    int bonus = 0, resets = 0, coinEvents = 0;
    auto a = MainController::bonusCoinEvent.Subscribe([&](int c) { bonus = c; });
    auto b = MainController::resetUiEvent.Subscribe([&] { ++resets; });
    auto c = MainController::updateCoinEvent.Subscribe([&](int) { ++coinEvents; });
    MainController::X2LevelReward();
    // 100 + 2 * 40 = 180, while the bonus event carries a single 40.
    EXPECT_EQ(MainModel::totalCoin, 180);
    EXPECT_EQ(bonus, 40);
    EXPECT_EQ(resets, 1);
    // The total changes without the usual coin event, so a listener to that event alone does not
    // hear of this reward.
    EXPECT_EQ(coinEvents, 0);
    // The other button, or a late video reward, for the same result pays nothing more.
    MainController::X2LevelReward();
    EXPECT_EQ(MainModel::totalCoin, 180);
    EXPECT_EQ(resets, 1);
    MainModel::levelResult.reset();
    MainController::X2LevelReward();
    EXPECT_EQ(MainModel::totalCoin, 180);
}

TEST_F(MainControllerTest, OperationsWorkWithoutSubscribers) {
    MainController::UpdateCoin(-10);
    MainController::UpdateHeart(2);
    MainController::UpdateKeyTreasure(1);
    MainController::BonusHeart(1);
    MainController::UpdateUI();
    EXPECT_EQ(MainModel::totalCoin, -10);
    // UpdateHeart(2) and BonusHeart(1) add to the same total.
    EXPECT_EQ(MainModel::totalHeart, 3);
    EXPECT_EQ(MainModel::keyQuantity, 1);
    EXPECT_TRUE(MainController::ConfigLoaded());
    EXPECT_EQ(MainController::SubscriberCount(), 0u);
}

}  // namespace
