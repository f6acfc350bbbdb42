/*
 * Checks which event each TrackingManager report sends, to which service and with which
 * parameters. Two recording services are installed and append to one list owned by the fixture; a
 * test calls a report and then reads that list. The reports are static and take no service as an
 * argument, so the fixture must install the recorders before a test body runs and take them out
 * again before they are destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/ads_sdk.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/services.h"
#include "engine/platform/social_sdk.h"
#include "game/services/tracking_manager.h"

namespace {

using ballrun::TrackingManager;
using engine::platform::EventParameter;
using nlohmann::json;

// Both services write into one list, so the order of sends across them shows.
struct Sent {
    std::string service;  // "analytics" or "social"
    std::string name;
    json params;
    // Needed next to params because a json object sorts its members by name and so forgets the
    // order of sending. Only the analytics recorder fills it; for social events it stays empty.
    std::vector<std::string> keys;  // parameter names in the order sent
};

class RecordingAnalytics final : public engine::platform::AnalyticsSdk {
  public:
    explicit RecordingAnalytics(std::vector<Sent>& out) : m_out(out) {}
    void Initialize() override {}
    void SetUserProperty(std::string_view, std::string_view) override {}

  protected:
    void Send(engine::platform::AnalyticsEvent e) override {
        std::vector<std::string> keys;
        for (const auto& p : e.parameters)
            keys.push_back(p.name);
        m_out.push_back(
            {"analytics", e.name, engine::platform::ParametersToJson(e.parameters), keys});
    }

  private:
    std::vector<Sent>& m_out;
};

class RecordingSocial final : public engine::platform::SocialSdk {
  public:
    explicit RecordingSocial(std::vector<Sent>& out) : m_out(out) {}
    // The callback is dropped and never called. IsInitialized below answers true from the start,
    // so a caller that checks it before logging goes ahead.
    void Init(std::function<void()>) override {}
    bool IsInitialized() const override { return true; }
    void ActivateApp() override {}
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                     const std::vector<EventParameter>& parameters) override {
        // Checked in the recorder, so it holds for app events in every test of this fixture
        // without the tests asking for it.
        EXPECT_FALSE(valueToSum.has_value()) << "app events carry no value to sum";
        m_out.push_back(
            {"social", std::string(name), engine::platform::ParametersToJson(parameters), {}});
    }

  private:
    std::vector<Sent>& m_out;
};

class TrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::platform::Services s;
        s.analytics = &analytics;
        s.social = &social;
        engine::platform::Services::Install(s);
    }
    void TearDown() override { engine::platform::Services::ResetToFakes(); }
    // Declared ahead of the recorders, which keep references to it: members are built in this
    // order and destroyed in reverse, so the list outlives both.
    std::vector<Sent> sent;
    RecordingAnalytics analytics{sent};
    RecordingSocial social{sent};
};

TEST_F(TrackingTest, EveryReportSendsItsOneEventWithItsParameters) {
    struct Case {
        std::function<void()> report;
        const char* name;
        // An event without parameters is written as json::object(), because a default json is null
        // and null does not equal an empty object.
        json params;
    } cases[] = {
        {TrackingManager::WatchAdsMenuLive, "WATCH_AD_MENU_LIVE", json::object()},
        {TrackingManager::WatchAdsMenuCoin, "WATCH_AD_MENU_COIN", json::object()},
        {[] { TrackingManager::FailLevel(4); }, "FAIL_LEVEL", {{"level", 4}}},
        {[] { TrackingManager::ReviveLevel(2); }, "REVIVE_LEVEL", {{"level", 2}}},
        {TrackingManager::WatchAdsGameLive, "WATCH_AD_INGAME_LIVE", json::object()},
        {TrackingManager::WatchAdsGameCoin, "WATCH_AD_INGAME_COIN", json::object()},
        {TrackingManager::WatchAdsGameMagnet, "WATCH_AD_INGAME_MAGNET", json::object()},
        {[] { TrackingManager::UnlockSkin(7); }, "UNLOCK_SKIN", {{"skin", 7}}},
        {[] { TrackingManager::WatchAdsTrySkin(5); }, "WATCH_AD_TRY_SKIN", {{"skin", 5}}},
        {[] { TrackingManager::WatchAdsUnlockSkin(6); }, "WATCH_AD_UNLOCK_SKIN", {{"skin", 6}}},
        {TrackingManager::WatchAdsX2Reward, "WATCH_AD_X2REWARD", json::object()},
        {[] { TrackingManager::TrySkinAdsInGame(11); }, "WATCH_AD_INGAME_TRY_SKIN", {{"skin", 11}}},
        {TrackingManager::LuckySpin, "WATCH_AD_LUCKY_SPIN", json::object()},
        {TrackingManager::LuckySpinX2, "WATCH_AD_LUCKY_SPIN_X2", json::object()},
        {TrackingManager::KeyTreasure, "WATCH_AD_TREASURE_KEY", json::object()},
        {TrackingManager::TreasureOpen, "TREASURE_OPEN", json::object()},
        {TrackingManager::SpecialShopOpen, "SPECIAL_SHOP_OPEN", json::object()},
        {TrackingManager::SpecialShopBuySkin, "SPECIAL_SHOP_BUY_SKIN", json::object()},
        {TrackingManager::SpecialShopBuyCoin, "SPECIAL_SHOP_BUY_COIN", json::object()},
        {TrackingManager::SpecialShopBuyLive, "SPECIAL_SHOP_BUY_LIVE", json::object()},
        {[] { TrackingManager::BuyTheme("sofa", "sofa-red"); },
         "BUY_THEME",
         {{"deco_name", "sofa"}, {"value", "sofa-red"}}},
        {[] { TrackingManager::GetAdsTheme("lamp", "lamp-2"); },
         "GET_ADS_THEME",
         {{"deco_name", "lamp"}, {"value", "lamp-2"}}},
    };
    for (const auto& c : cases) {
        sent.clear();
        c.report();
        // The list takes both services' events, so a size of one, with the service check below,
        // also proves that the social service got nothing. ASSERT stops the test here because the
        // next lines read sent[0], which an empty list lacks.
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].service, "analytics") << c.name;
        EXPECT_EQ(sent[0].name, c.name);
        EXPECT_EQ(sent[0].params, c.params) << c.name;
    }
}

TEST_F(TrackingTest, LevelStartAndCompletionReachBothServicesInTheirOrder) {
    TrackingManager::StartLevel(3);
    // Level 10 sends three events: COMPLETE_LEVEL_10 without parameters to analytics, then
    // COMPLETE_LEVEL to social and after that to analytics. Level 11 sends only the last two.
    // Level 0 gets a numbered event just as 10 does, an edge to keep in mind when changing the
    // condition.
    TrackingManager::CompleteLevel(10);
    TrackingManager::CompleteLevel(11);
    TrackingManager::CompleteLevel(0);
    std::vector<std::string> order;
    // dump writes compact json, so an event becomes one string such as
    // analytics:LEVEL_START{"level":3}. Empty parameters add nothing, which is why
    // COMPLETE_LEVEL_10 stands bare in the list.
    for (const auto& s : sent)
        order.push_back(s.service + ":" + s.name + (s.params.empty() ? "" : s.params.dump()));
    EXPECT_EQ(order, (std::vector<std::string>{
                         "analytics:LEVEL_START{\"level\":3}",
                         "social:LEVEL_START{\"level\":3}",
                         "analytics:COMPLETE_LEVEL_10",
                         "social:COMPLETE_LEVEL{\"level\":10}",
                         "analytics:COMPLETE_LEVEL{\"level\":10}",
                         "social:COMPLETE_LEVEL{\"level\":11}",
                         "analytics:COMPLETE_LEVEL{\"level\":11}",
                         "analytics:COMPLETE_LEVEL_0",
                         "social:COMPLETE_LEVEL{\"level\":0}",
                         "analytics:COMPLETE_LEVEL{\"level\":0}",
                     }));
    // Level numbers stay integers all the way to the services.
    EXPECT_TRUE(sent[0].params["level"].is_number_integer());
}

TEST_F(TrackingTest, AnImpressionCarriesItsRevenueAsText) {
    TrackingManager::AdsImpression(nullptr);
    EXPECT_TRUE(sent.empty()) << "no record, no event";

    engine::platform::ImpressionData d;
    d.adNetwork = "sim-network";
    d.adUnit = "rewarded_video";
    d.instanceName = "video-1";
    // No revenue has been set yet, and the value still goes out, as the text 0. The same record
    // sent again with 0.5 gives the text 0.5.
    TrackingManager::AdsImpression(&d);
    d.revenue = 0.5;
    TrackingManager::AdsImpression(&d);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "ad_impression");
    EXPECT_EQ(sent[0].params, (json{{"ad_platform", "ironSource"},
                                    {"ad_source", "sim-network"},
                                    {"ad_unit_name", "rewarded_video"},
                                    {"ad_format", "video-1"},
                                    {"currency", "USD"},
                                    {"value", "0"}}));
    // Comparing params cannot catch a changed order, since json objects keep their members sorted
    // by name; this list can.
    EXPECT_EQ(sent[0].keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                                      "ad_format", "currency", "value"}));
    EXPECT_EQ(sent[1].params["value"], "0.5");
}

}  // namespace
