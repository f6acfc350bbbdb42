/*
 * Drives one AdsManager through a fake ads SDK and checks what it pays, shows, logs and reports. A
 * request goes in through the manager, the test then raises the SDK's callbacks by hand or through
 * the fake's helpers, and the outcome is read from the event trace, AdsStats, the fake's call list
 * and the captured analytics. The reward table skips the SDK and calls the dispatch directly.
 * Model, settings, stats, time and services are shared static state, so the fixture resets them
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/desktop_ads_sdk.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/fake_analytics_sdk.h"
#include "engine/platform/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/services.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"
#include "game/services/ads_manager.h"
#include "game/services/ads_stats.h"

namespace {

using Trace = std::vector<std::string>;
using ballrun::AdsManager;
using ballrun::AdsStats;
using ballrun::GameConstant;
using ballrun::GameController;
using ballrun::MainController;
using ballrun::MainModel;
using engine::platform::FakeAdsSdk;

// One AdsManager over a fake SDK, with every hub event the rewards raise written to `trace`.
class AdsManagerTest : public ::testing::Test {
  protected:
    // The services are installed before the manager is added, because it talks to the SDK as it
    // starts: the first test finds the metadata flags already set. TraceHubs comes last, so
    // nothing raised during setup lands in the trace.
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();  // the memory-only store: nothing reaches a disk
        // These are plain pointers to fixture members, so TearDown has to replace them before the
        // members are destroyed.
        engine::platform::Services::Install(
            {&sdk, nullptr, &analytics, nullptr, nullptr, &platform});
        MainModel::ResetForTests();
        MainController::LoadConfig("{}");
        AdsStats::Reset();
        engine::SceneManager::CreateEmptyScene("Loading");
        ads = engine::GameObject::Create("Services")->AddComponent<AdsManager>();
        TraceHubs();
    }
    // The subscriptions go first. Some tests subscribe lambdas that capture their own locals by
    // reference, and those locals are gone by now, so an event raised while the scene shuts down
    // must not reach them. The scene goes next, so the manager is taken down before the service
    // pointers are replaced.
    void TearDown() override {
        subs.clear();
        engine::SceneManager::Shutdown();
        engine::platform::Services::ResetToFakes();
        engine::Settings::DeleteAll();
        MainModel::ResetForTests();
        AdsStats::Reset();
        engine::Time::Reset();
    }
    // Writes one entry per event, in the order raised. Comparing the whole trace therefore catches
    // a missing event, an extra one and a wrong order alike.
    void TraceHubs() {
        // Each subscriber copies this lambda through [=], and the copy holds only the fixture
        // pointer, so the handlers stay valid after this method returns.
        auto add = [this](std::string s) { trace.push_back(std::move(s)); };
        using std::to_string;
        subs +=
            MainController::updateCoinEvent.Subscribe([=](int c) { add("coin " + to_string(c)); });
        subs += MainController::updateHeartEvent.Subscribe(
            [=](int h) { add("heart " + to_string(h)); });
        subs += MainController::bonusCoinEvent.Subscribe(
            [=](int c) { add("bonusCoin " + to_string(c)); });
        subs += MainController::bonusHeartEvent.Subscribe(
            [=](int h) { add("bonusHeart " + to_string(h)); });
        subs += MainController::updateStoreSkinEvent.Subscribe(
            [=](int s) { add("storeSkin " + to_string(s)); });
        subs += MainController::changeSkinEvent.Subscribe(
            [=](int a, int b) { add("changeSkin " + to_string(a) + " " + to_string(b)); });
        subs += MainController::claimX2DailyRewardEvent.Subscribe([=] { add("claimX2"); });
        subs += MainController::resetUiEvent.Subscribe([=] { add("resetUi"); });
        subs += MainController::doLuckySpinEvent.Subscribe([=] { add("luckySpin"); });
        // This event carries no argument, so the entry reads the key count from the model as it
        // stands when the event is raised.
        subs += MainController::updateKeyTreasureEvent.Subscribe(
            [=] { add("keyTreasure " + to_string(MainModel::keyQuantity)); });
        subs += MainController::unlockThemeEvent.Subscribe([=] { add("unlockTheme"); });
        subs += MainController::noVideoRewardEvent.Subscribe([=] { add("noVideo"); });
        subs += MainController::activeLoadingEvent.Subscribe(
            [=](bool a) { add(a ? "loading on" : "loading off"); });
        subs += GameController::loadSavePointEvent.Subscribe(
            [=](const std::optional<engine::Vec2>&) { add("savePoint"); });
        subs += GameController::activeMagnetEvent.Subscribe([=] { add("magnet"); });
        // Only the damage item is tested for; any other alternative is written as health.
        subs += GameController::useBoostItemEvent.Subscribe([=](const ballrun::AnyBoostItem& i) {
            add(std::holds_alternative<ballrun::BoostDamageItem>(i) ? "boost damage"
                                                                    : "boost health");
        });
    }

    FakeAdsSdk sdk;
    engine::platform::FakeAnalyticsSdk analytics;
    engine::platform::PlatformServices platform;
    // Points at a component on a scene object. The fixture does not delete it, and it must not be
    // used once the scene is shut down.
    AdsManager* ads = nullptr;
    std::vector<std::string> trace;
    engine::Subscriptions subs;
};

TEST_F(AdsManagerTest, StartSetsTheFlagsInOrderAndTheFirstManagerServes) {
    EXPECT_EQ(AdsManager::Instance, ads);
    EXPECT_TRUE(sdk.trackingNetworkState);
    // Compared as an ordered list of pairs, so a repeated, missing or reordered flag fails the
    // test.
    const std::vector<std::pair<std::string, std::string>> flags = {
        {"AppLovin_AgeRestrictedUser", "false"},
        {"AdMob_TFCD", "false"},
        {"AdMob_TFUA", "false"},
        {"AdColony_COPPA", "false"},
        {"UnityAds_COPPA", "false"}};
    EXPECT_EQ(sdk.metaData, flags);
    EXPECT_FALSE(ads->adsShowing);
    auto* second = engine::GameObject::Create("Again")->AddComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance, ads) << "a later manager never serves";
    engine::GameObject::Destroy(second->gameObject());
}

// Every placement's reward, straight through the dispatch.
TEST_F(AdsManagerTest, EachPlacementPaysItsOwnReward) {
    using Coins = std::map<std::string, int>;
    // One row of the reward table: the placement, the payload handed to the dispatch, the exact
    // trace expected and an optional look at the model.
    struct Case {
        const char* placement;
        // A std::any gives its value back only as the exact type stored, so each row passes the
        // type its placement reads: an int, a boost item, the Coins map, or nothing.
        std::any data;
        Trace expect;
        // Covers effects the trace can't show. The skip-level row reads its setting with a default
        // of -1, so finding 0 proves that the reward stored a value.
        std::function<void()> check = [] {};
    } cases[] = {
        {GameConstant::ADS_HEART,
         {},
         {"bonusHeart 1"},
         [] { EXPECT_EQ(MainModel::totalHeart, 1); }},
        {GameConstant::ADS_COINS_500,
         {},
         {"bonusCoin 500"},
         [] { EXPECT_EQ(MainModel::totalCoin, 500); }},
        {GameConstant::ADS_DAILY_REWARD_X2, {}, {"claimX2"}},
        {GameConstant::ADS_TRY_SKIN, 7, {"changeSkin 3 7", "storeSkin 7"}},
        {GameConstant::ADS_GET_SKIN,
         7,
         {"coin 0", "storeSkin 7"},
         [] {
             // Skin 3 is there beside the new 7, which matches the try-skin rows, where changeSkin
             // reports 3 as the skin being replaced.
             EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 7}));
         }},
        {GameConstant::ADS_RIVIVE, {}, {"savePoint"}},
        {GameConstant::ADS_SKIP_LEVEL,
         {},
         {},
         [] { EXPECT_EQ(engine::Settings::GetInt(GameConstant::PLAYER_PREF_MAP_LEVEL, -1), 0); }},
        {GameConstant::ADS_X2_LEVEL_REWARD,
         {},
         {"bonusCoin 40", "resetUi"},
         [] { EXPECT_EQ(MainModel::totalCoin, 80); }},
        {GameConstant::ADS_GAME_HEART, 2, {"heart 2"}},
        {GameConstant::ADS_GAME_COIN, 3, {}, [] { EXPECT_EQ(MainModel::levelCoin, 3); }},
        {GameConstant::ADS_GAME_MAGNET, 1, {"magnet"}},
        {GameConstant::ADS_GAME_BOOST_DAMAGE, ballrun::BoostDamageItem{}, {"boost damage"}},
        {GameConstant::ADS_GAME_BOOST_HEALTH,
         ballrun::AnyBoostItem(ballrun::BoostHealthItem{}),
         {"boost health"}},
        {GameConstant::ADS_GAME_TRY_SKIN, 5, {"changeSkin 3 5", "storeSkin 5"}},
        {GameConstant::ADS_LUCKY_SPIN, {}, {"luckySpin"}},
        {GameConstant::ADS_HEART_ONLY, 2, {"heart 2"}},
        {GameConstant::ADS_COIN_ONLY, 100, {"coin 100"}},
        {GameConstant::ADS_COIN_HEART, Coins{{"coin", 500}, {"heart", 2}}, {"coin 500", "heart 2"}},
        {GameConstant::ADS_GET_KEY_TREASURE, {}, {"keyTreasure 3"}},
        {GameConstant::ADS_SPECIAL_SHOP_BUY_SKIN, 8, {"coin 0", "storeSkin 8"}},
        {GameConstant::ADS_SPECIAL_SHOP_BUY_COIN, 200, {"coin 200"}},
        {GameConstant::ADS_UNLOCK_THEME, {}, {"unlockTheme"}},
    };
    // Rewards change both the model and the settings, so each row starts from a full reset and the
    // order of the rows does not matter.
    for (auto& c : cases) {
        engine::Settings::DeleteAll();
        MainModel::ResetForTests();
        MainController::LoadConfig("{}");
        MainModel::savePoint = engine::Vec2{4, 2};
        MainModel::levelResult = ballrun::LevelResult{};
        // Feeds the double-reward row: its event carries the extra 40, and the total ends at 80,
        // the level's 40 plus the same again.
        MainModel::levelResult->coin = 40;
        // Cleared after the reset and the config load, so only events raised by the dispatch
        // count.
        trace.clear();
        analytics.events.clear();
        EXPECT_TRUE(AdsManager::DispatchReward(c.placement, c.data)) << c.placement;
        EXPECT_EQ(trace, c.expect) << c.placement;
        c.check();
    }
    // The reports that belong to the skin rewards.
    analytics.events.clear();
    // The list is cleared once and then compared whole, so each of these two dispatches has to
    // send exactly one report, in this order.
    AdsManager::DispatchReward(GameConstant::ADS_GET_SKIN, 7);
    AdsManager::DispatchReward(GameConstant::ADS_TRY_SKIN, 7);
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"UNLOCK_SKIN", "WATCH_AD_TRY_SKIN"}));
}

TEST_F(AdsManagerTest, UnknownPlacementsAndDataOfTheWrongKindGrantNothing) {
    // The first rows fail on the name, by case or by a trailing space. The later rows use real
    // placements with a payload of the wrong type or none at all.
    struct Case {
        const char* placement;
        std::any data;
    } cases[] = {
        {"ADS-HEART", {}},  // placements compare exactly
        {"ads-heart ", {}},
        {"", {}},
        {GameConstant::ADS_GAME_COIN, std::string("3")},
        {GameConstant::ADS_GAME_COIN, {}},
        {GameConstant::ADS_COIN_HEART, 500},
        {GameConstant::ADS_GAME_BOOST_DAMAGE, 1},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(AdsManager::DispatchReward(c.placement, c.data)) << c.placement;
    }
    EXPECT_TRUE(trace.empty());
    // Checked apart from the trace because the game-coin reward raises no traced event, so a wrong
    // grant would show only here.
    EXPECT_EQ(MainModel::levelCoin, 0);
}

TEST_F(AdsManagerTest, AWatchedVideoCoversTheScreenAndPaysAtTheEnd) {
    EXPECT_TRUE(ads->ShowVideoReward(GameConstant::ADS_GET_SKIN, 7));
    EXPECT_TRUE(ads->adsShowing);
    EXPECT_EQ(ads->currentAds, GameConstant::ADS_GET_SKIN);
    // The fake records a call as its name, a colon and the placement.
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-get-skin");
    EXPECT_EQ(trace, Trace{"loading on"});
    sdk.WatchRewardedVideo(true);
    // The loading cover is lifted before the reward's own events are raised.
    EXPECT_EQ(trace, (Trace{"loading on", "loading off", "coin 0", "storeSkin 7"}));
    EXPECT_FALSE(ads->adsShowing);
    ASSERT_EQ(AdsStats::granted.size(), 1u);
    EXPECT_EQ(AdsStats::granted[0].placement, GameConstant::ADS_GET_SKIN);
}

TEST_F(AdsManagerTest, RefusedRequestsShowNothingAndReportOnlyAMissingVideo) {
    sdk.interstitialReady = true;
    ads->ShowInterstitial();
    // Drops whatever the interstitial itself raised, so the next check sees only the refused
    // request.
    trace.clear();
    EXPECT_FALSE(ads->ShowVideoReward(GameConstant::ADS_LUCKY_SPIN));
    EXPECT_TRUE(trace.empty()) << "an ad is up: refused silently";
    EXPECT_EQ(sdk.CallCount("ShowRewardedVideo"), 0);
    sdk.WatchInterstitial();
    EXPECT_EQ(sdk.calls.back(), "LoadInterstitial") << "the next one loads after a close";

    trace.clear();
    sdk.rewardedVideoAvailable = false;
    EXPECT_FALSE(ads->ShowVideoReward(GameConstant::ADS_LUCKY_SPIN));
    EXPECT_EQ(trace, Trace{"noVideo"});
    EXPECT_FALSE(ads->adsShowing);
    // Both refusals are recorded, the silent one too, while the interstitial is not counted as a
    // request. The ASSERT stops the test before the indexing below could run past the end.
    ASSERT_EQ(AdsStats::requests.size(), 2u);
    EXPECT_FALSE(AdsStats::requests[0].accepted || AdsStats::requests[1].accepted);
}

TEST_F(AdsManagerTest, EarlyClosesAndFailedShowsPayNothing) {
    std::vector<std::pair<std::string, bool>> ends;
    // Collects each video's end with its paid flag, to show that an unpaid end is still announced.
    subs += AdsManager::videoEndEvent.Subscribe([&](const std::string& p, bool paid) {
        ends.push_back({p, paid});
    });
    ASSERT_TRUE(ads->ShowVideoReward(GameConstant::ADS_RIVIVE));
    sdk.WatchRewardedVideo(false);
    ASSERT_TRUE(ads->ShowVideoReward(GameConstant::ADS_RIVIVE));
    sdk.FailRewardedVideo();
    // The first request, closed without a reward, is not paid by this either. That differs from a
    // late reward with no failed show in between, which does pay.
    sdk.rewardedVideoRewardedEvent.Raise({"ads-rivive"});  // nothing after a failed show pays
    EXPECT_EQ(trace, (Trace{"loading on", "loading off", "loading on", "loading off"}));
    EXPECT_FALSE(ads->adsShowing);
    EXPECT_TRUE(AdsStats::granted.empty());
    // One end for each show, both unpaid; the stray reward adds no third entry.
    EXPECT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"ads-rivive", false},
                                                               {"ads-rivive", false}}));
}

TEST_F(AdsManagerTest, ARewardAfterTheCloseStillPaysOnce) {
    ASSERT_TRUE(ads->ShowVideoReward(GameConstant::ADS_HEART_ONLY, 2));
    // The close ends the show but leaves the request owed. The first reward below pays its 2
    // hearts; the repeated reward and the second close find nothing left to pay, so the total is 2
    // and not 4.
    sdk.WatchRewardedVideo(false);
    sdk.rewardedVideoRewardedEvent.Raise({"ads-heart-only"});
    sdk.rewardedVideoRewardedEvent.Raise({"ads-heart-only"});
    sdk.rewardedVideoClosedEvent.Raise();
    EXPECT_EQ(MainModel::totalHeart, 2);
    EXPECT_EQ(AdsStats::granted.size(), 1u);
}

// A model of an SDK that may send a video's reward before or after its close, even after the
// next request, fail a show, or have no video; each finished video pays exactly once, and
// the request it belongs to.
TEST_F(AdsManagerTest, EveryOrderOfCallbacksPaysEachFinishedVideoExactlyOnce) {
    // Holds the hearts gained at each event. Request k asks for k hearts, so a gain names the
    // request it paid: totals of 1 and then 4 become 1 and 3, meaning that requests 1 and 3 were
    // paid.
    std::vector<int> paid;
    int lastTotal = 0;
    subs += MainController::updateHeartEvent.Subscribe([&](int total) {
        paid.push_back(total - lastTotal);
        lastTotal = total;
    });
    // The fixed seed makes a failure repeatable with the same standard library. All runs draw from
    // this one generator, so a given run can't be replayed without those before it.
    std::mt19937 rng(20240611);
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    // The manager is kept from run to run, so a run must leave no video up and no reward on its
    // way.
    for (int run = 0; run < 300; ++run) {
        MainModel::totalHeart = 0;
        lastTotal = 0;
        paid.clear();
        std::vector<int> expected;
        std::function<void()> lateReward;  // the last video's reward, still on its way
        for (int k = 1; k <= 8; ++k) {
            sdk.rewardedVideoAvailable = !chance(0.1);
            const bool accepted = ads->ShowVideoReward(GameConstant::ADS_HEART_ONLY, k);
            // Every earlier video has ended by now, so availability alone decides the answer.
            ASSERT_EQ(accepted, sdk.rewardedVideoAvailable);
            // Comes before the refusal check, so an owed reward arrives whether or not the new
            // request is accepted, and before the new video opens. If video 3's reward is late, it
            // arrives after request 4 and must still pay 3. The exchange empties the holder first,
            // so it can't be delivered twice.
            if (lateReward) std::exchange(lateReward, nullptr)();
            if (!accepted) continue;
            // Asks for 100 hearts, far outside 1 to 8, so paying this request by mistake would
            // stand out in the gains.
            EXPECT_FALSE(ads->ShowVideoReward(GameConstant::ADS_HEART_ONLY, 100))
                << "a second request while one is up";
            if (chance(0.2)) {
                sdk.FailRewardedVideo();
                continue;
            }
            sdk.rewardedVideoOpenedEvent.Raise();
            sdk.rewardedVideoStartedEvent.Raise();
            const bool reward = chance(0.7);
            // 0 sends the reward before the close, 1 right after it, and 2 holds it back until the
            // next request.
            const int order = std::uniform_int_distribution<>(0, 2)(rng);
            auto giveReward = [this] { sdk.rewardedVideoRewardedEvent.Raise({"ads-heart-only"}); };
            if (reward && order == 0) giveReward();
            sdk.rewardedVideoClosedEvent.Raise();
            if (reward && order == 1) giveReward();
            if (reward && order == 2) lateReward = giveReward;  // after the next request
            // A held-back reward is noted at once as well. It is delivered before the next video
            // can pay, so the order still matches the gains.
            if (reward) expected.push_back(k);
            EXPECT_FALSE(ads->adsShowing);
        }
        // The eighth video has no later request to bring its late reward, so it is delivered here.
        if (lateReward) lateReward();
        ASSERT_EQ(paid, expected) << "run " << run;
    }
}

TEST_F(AdsManagerTest, TheBannerDoesNothingUnlessSwitchedOnAndLogsWhatItDoes) {
    engine::LogCapture log;
    ads->LoadBaner();
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(
        sdk.CallCount("LoadBanner") + sdk.CallCount("DisplayBanner") + sdk.CallCount("HideBanner"),
        0);
    EXPECT_EQ(log.text().find("BANNER"), std::string::npos);
    EXPECT_EQ(AdsStats::banner, AdsStats::Banner::None);

    // The same manager obeys the switch from the next call on, with no restart.
    MainModel::showAdBanner = true;
    ads->LoadBaner();
    EXPECT_TRUE(log.Contains("=========ADS:: BANNER LOADING..."));
    EXPECT_EQ(sdk.CallCount("LoadBanner"), 1);
    sdk.bannerLoadedEvent.Raise();
    EXPECT_TRUE(log.Contains("=========ADS:: BANNER LOADED"));
    EXPECT_EQ(sdk.calls.back(), "HideBanner") << "a loaded banner waits hidden";
    ads->ShowBanner();
    EXPECT_TRUE(sdk.bannerVisible);
    EXPECT_EQ(AdsStats::banner, AdsStats::Banner::Shown);
}

TEST_F(AdsManagerTest, ABannerThatKeepsFailingIsAskedForAgainEveryHalfSecond) {
    engine::Engine eng;
    engine::platform::DesktopAdsSdk desktop({engine::platform::AdsFillMode::None});
    engine::platform::Services::Install(
        {&desktop, nullptr, &analytics, nullptr, nullptr, &platform});
    eng.AddSystem(std::make_unique<engine::platform::PlatformSystem>());
    // A later manager does not take over from the one serving, so the old one is destroyed and a
    // frame is run before its replacement is created against the desktop SDK.
    engine::GameObject::Destroy(ads->gameObject());
    eng.RunFrame(1.0 / 60);
    ads = engine::GameObject::Create("Services")->AddComponent<AdsManager>();
    MainModel::showAdBanner = true;
    engine::LogCapture log;
    ads->LoadBaner();
    // 120 frames of 1/60 second make two seconds of engine time.
    for (int i = 0; i < 120; ++i)
        eng.RunFrame(1.0 / 60);
    size_t fails = 0;
    // Counts every match in the log. Moving one character past the start of a match keeps the
    // search from finding it again.
    for (size_t at = 0; (at = log.text().find("=========ADS:: BANNER LOAD FAIL::no fill", at)) !=
                        std::string::npos;
         ++at)
        ++fails;
    // A failure a frame after each request, the next request half a second later.
    EXPECT_GE(fails, 3u);
    // Half a second is 30 frames and the failure takes one more, so failures come about 31 frames
    // apart and four fit into 120. The lower bound leaves room for a timer that lands a frame or
    // so later.
    EXPECT_LE(fails, 4u);
}

TEST_F(AdsManagerTest, TheApplicationsPauseAndResumeReachTheSdk) {
    engine::Engine eng;
    eng.AddSystem(std::make_unique<engine::platform::PlatformSystem>());
    // No frame is run, so the SDK has to be told within the raise itself.
    engine::InputSystem::applicationPauseEvent.Raise(true);
    EXPECT_TRUE(sdk.paused);
    engine::InputSystem::applicationPauseEvent.Raise(false);
    EXPECT_FALSE(sdk.paused);
    EXPECT_EQ(sdk.CallCount("OnApplicationPause"), 2);
}

TEST_F(AdsManagerTest, AFailedLevelShowsAnInterstitialUnlessAdsAreRemoved) {
    sdk.interstitialReady = true;
    // Both failures run against the same ready interstitial, so the removal flag alone explains
    // the count going from 0 to 1.
    MainModel::removeAds = true;
    GameController::FailLevel();
    EXPECT_EQ(sdk.CallCount("ShowInterstitial"), 0);
    MainModel::removeAds = false;
    GameController::FailLevel();
    EXPECT_EQ(sdk.CallCount("ShowInterstitial"), 1);
    EXPECT_TRUE(ads->adsShowing);
    EXPECT_EQ(AdsStats::interstitials, 1);
}

TEST_F(AdsManagerTest, ImpressionsAreReportedWithTheirRevenueAsText) {
    engine::platform::ImpressionData d;
    d.adNetwork = "net";
    d.adUnit = "rewarded_video";
    d.instanceName = "inst";
    // Sent before any revenue is set, which must be reported as the text "0" rather than left out.
    sdk.impressionSucceededEvent.Raise(d);
    d.revenue = 0.5;
    sdk.impressionSucceededEvent.Raise(d);
    ASSERT_EQ(analytics.events.size(), 2u);
    using engine::platform::EventParameter;
    // Reads the last parameter, so it relies on the revenue being added last. std::get throws for
    // any other type, which also proves that the value is text.
    auto value = [](const engine::platform::AnalyticsEvent& e) {
        return std::get<std::string>(e.parameters.back().value);
    };
    EXPECT_EQ(analytics.events[0].name, "ad_impression");
    // Comparing JSON objects ignores the order of the keys but fails on a missing or extra one.
    // The instance name is reported as the format, and the ad unit as the unit name.
    EXPECT_EQ(engine::platform::ParametersToJson(analytics.events[0].parameters),
              (nlohmann::json{{"ad_platform", "ironSource"},
                              {"ad_source", "net"},
                              {"ad_unit_name", "rewarded_video"},
                              {"ad_format", "inst"},
                              {"currency", "USD"},
                              {"value", "0"}}));
    EXPECT_EQ(value(analytics.events[1]), "0.5");
}

}  // namespace
