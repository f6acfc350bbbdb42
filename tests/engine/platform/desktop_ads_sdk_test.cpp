#include "engine/platform/desktop_ads_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::platform::AdError;
using engine::platform::AdKind;
using engine::platform::AdPlacement;
using engine::platform::AdsFillMode;
using engine::platform::DesktopAdsDef;
using engine::platform::DesktopAdsSdk;
using engine::platform::ImpressionData;

constexpr double kFrame = 1.0 / 60.0;

// Every callback the game can see, as one comma-joined line.
class Recorder {
  public:
    explicit Recorder(DesktopAdsSdk& ads) {
        On(ads.rewardedVideoOpenedEvent, "opened");
        On(ads.rewardedVideoStartedEvent, "started");
        On(ads.rewardedVideoEndedEvent, "ended");
        On(ads.rewardedVideoClosedEvent, "closed");
        m_subs += ads.rewardedVideoRewardedEvent.Subscribe(
            [this](const AdPlacement& p) { Add("rewarded(" + p.placementName + ")"); });
        m_subs += ads.rewardedVideoShowFailedEvent.Subscribe(
            [this](const AdError&) { Add("show-failed"); });
        m_subs += ads.rewardedVideoAvailabilityChangedEvent.Subscribe(
            [this](bool a) { Add(a ? "available" : "unavailable"); });
        On(ads.interstitialReadyEvent, "i-ready");
        m_subs += ads.interstitialLoadFailedEvent.Subscribe(
            [this](const AdError&) { Add("i-load-failed"); });
        On(ads.interstitialOpenedEvent, "i-opened");
        On(ads.interstitialShowSucceededEvent, "i-shown");
        m_subs += ads.interstitialShowFailedEvent.Subscribe(
            [this](const AdError&) { Add("i-show-failed"); });
        On(ads.interstitialClosedEvent, "i-closed");
        On(ads.bannerLoadedEvent, "b-loaded");
        m_subs +=
            ads.bannerLoadFailedEvent.Subscribe([this](const AdError&) { Add("b-load-failed"); });
        m_subs += ads.impressionSucceededEvent.Subscribe(
            [this](const ImpressionData& d) { Add("impression(" + d.adUnit + ")"); });
    }
    std::string Take() {
        std::string out = std::move(m_text);
        m_text.clear();
        return out;
    }

  private:
    void On(engine::Event<>& e, std::string name) {
        m_subs += e.Subscribe([this, name] { Add(name); });
    }
    void Add(const std::string& s) { m_text += (m_text.empty() ? "" : ",") + s; }
    engine::Subscriptions m_subs;
    std::string m_text;
};

// Ticks frames until nothing is showing (or a limit), returning the frames ticked.
int RunOut(DesktopAdsSdk& ads, int limit = 60 * 30) {
    int frames = 0;
    do {
        ads.Tick(kFrame);
        ++frames;
    } while (ads.simulatedAd().showing && frames < limit);
    return frames;
}

struct FillCase {
    AdsFillMode mode;
    bool available;
    const char* video;         // callbacks of a rewarded video left to run to the end
    const char* interstitial;  // callbacks of LoadInterstitial, then ShowInterstitial
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << ToString(c.mode);
}

class DesktopAdsFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(DesktopAdsFill, DeliversTheCallbacksOfItsMode) {
    const FillCase& c = GetParam();
    DesktopAdsSdk ads(DesktopAdsDef{c.mode, 2.0, 1.0, 0.001});
    Recorder rec(ads);
    ads.Tick(kFrame);
    EXPECT_EQ(rec.Take(), c.available ? "available" : "unavailable");
    EXPECT_EQ(ads.IsRewardedVideoAvailable(), c.available);

    ads.ShowRewardedVideo("ads-heart");
    EXPECT_EQ(rec.Take(), "") << "callbacks must wait for a later frame";
    RunOut(ads);
    EXPECT_EQ(rec.Take(), c.video);

    ads.LoadInterstitial();
    ads.Tick(kFrame);
    ads.ShowInterstitial();
    RunOut(ads);
    EXPECT_EQ(rec.Take(), c.interstitial);
    EXPECT_FALSE(ads.IsInterstitialReady()) << "a shown interstitial is used up";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DesktopAdsFill,
    ::testing::Values(
        FillCase{AdsFillMode::Full, true,
                 "opened,started,impression(rewarded_video),ended,rewarded(ads-heart),closed",
                 "i-ready,i-opened,i-shown,impression(interstitial),i-closed"},
        FillCase{AdsFillMode::None, false, "show-failed", "i-load-failed,i-show-failed"},
        FillCase{AdsFillMode::NoReward, true,
                 "opened,started,impression(rewarded_video),ended,closed",
                 "i-ready,i-opened,i-shown,impression(interstitial),i-closed"},
        FillCase{AdsFillMode::Fail, true, "show-failed", "i-ready,i-show-failed"}));

TEST(DesktopAds, RewardOnlyWhenTheVideoRanToTheEnd) {
    DesktopAdsSdk ads(DesktopAdsDef{AdsFillMode::Full, 2.0, 1.0, 0.0});
    Recorder rec(ads);
    ads.Tick(kFrame);
    rec.Take();

    ads.ShowRewardedVideo("ads-rivive");
    ads.Tick(kFrame);  // opens; the countdown starts on the next frame
    auto state = ads.simulatedAd();
    ASSERT_TRUE(state.showing);
    EXPECT_EQ(state.kind, AdKind::RewardedVideo);
    EXPECT_TRUE(state.closable);
    EXPECT_DOUBLE_EQ(state.secondsLeft, 2.0);
    for (int i = 0; i < 60; ++i)
        ads.Tick(kFrame);  // one second of two
    EXPECT_NEAR(ads.simulatedAd().secondsLeft, 1.0, 1e-6);
    EXPECT_EQ(rec.Take(), "opened,started,impression(rewarded_video)");

    ads.Close();
    EXPECT_EQ(rec.Take(), "closed") << "closing early grants nothing";
    EXPECT_FALSE(ads.simulatedAd().showing);
    for (int i = 0; i < 180; ++i)
        ads.Tick(kFrame);
    EXPECT_EQ(rec.Take(), "") << "no late reward after an early close";

    // Watched to the end: the reward comes exactly when the countdown runs out.
    ads.ShowRewardedVideo("ads-rivive");
    const int frames = RunOut(ads);
    EXPECT_EQ(frames, 1 + 120);
    EXPECT_NE(rec.Take().find("rewarded(ads-rivive),closed"), std::string::npos);
}

TEST(DesktopAds, SecondShowWhileShowingFailsAndPauseFreezes) {
    DesktopAdsSdk ads(DesktopAdsDef{AdsFillMode::Full, 1.0, 1.0, 0.0});
    Recorder rec(ads);
    ads.Tick(kFrame);
    rec.Take();
    ads.ShowRewardedVideo("a");
    ads.Tick(kFrame);
    ads.ShowRewardedVideo("b");
    ads.OnApplicationPause(true);
    for (int i = 0; i < 300; ++i)
        ads.Tick(kFrame);
    EXPECT_TRUE(ads.simulatedAd().showing) << "a paused application freezes the ad";
    EXPECT_EQ(rec.Take(), "opened,started,impression(rewarded_video)");
    ads.OnApplicationPause(false);
    RunOut(ads);
    EXPECT_EQ(rec.Take(), "show-failed,ended,rewarded(a),closed");
}

TEST(DesktopAds, BannerMetaDataAndNetworkStateAreRecorded) {
    DesktopAdsSdk ads;
    Recorder rec(ads);
    ads.Tick(kFrame);
    rec.Take();
    ads.DisplayBanner();
    EXPECT_FALSE(ads.banner().visible) << "nothing to display before the banner loaded";
    ads.LoadBanner();
    ads.Tick(kFrame);
    EXPECT_EQ(rec.Take(), "b-loaded");
    EXPECT_FALSE(ads.banner().visible);
    ads.DisplayBanner();
    EXPECT_TRUE(ads.banner().visible);
    ads.HideBanner();
    EXPECT_FALSE(ads.banner().visible);

    ads.SetMetaData("AdMob_TFCD", "false");
    ads.SetMetaData("AdColony_COPPA", "false");
    ASSERT_EQ(ads.metaData().size(), 2u);
    EXPECT_EQ(ads.metaData()[1].first, "AdColony_COPPA");

    std::vector<bool> reach;
    auto sub = ads.networkStateChangedEvent.Subscribe([&](bool r) { reach.push_back(r); });
    ads.SetNetworkReachable(false);  // not tracked yet: not reported
    ads.ShouldTrackNetworkState(true);
    ads.Tick(kFrame);
    ads.SetNetworkReachable(true);
    ads.Tick(kFrame);
    EXPECT_EQ(reach, (std::vector<bool>{false, true}));

    ads.SetFillMode(AdsFillMode::None);
    ads.LoadBanner();
    ads.Tick(kFrame);
    EXPECT_EQ(rec.Take(), "unavailable,b-load-failed");
}

TEST(DesktopAds, ParsesTheCommandLineModes) {
    EXPECT_EQ(engine::platform::ParseAdsFillMode("full"), AdsFillMode::Full);
    EXPECT_EQ(engine::platform::ParseAdsFillMode("none"), AdsFillMode::None);
    EXPECT_EQ(engine::platform::ParseAdsFillMode("no-reward"), AdsFillMode::NoReward);
    EXPECT_EQ(engine::platform::ParseAdsFillMode("fail"), AdsFillMode::Fail);
    EXPECT_FALSE(engine::platform::ParseAdsFillMode("Full").has_value());
    EXPECT_FALSE(engine::platform::ParseAdsFillMode("").has_value());
}

}  // namespace
