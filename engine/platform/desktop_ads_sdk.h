#pragma once
// DesktopAdsSdk: ads without a network. Rewarded videos and interstitials are a simulated
// screen over the game that counts down in real time; the UI layer draws simulatedAd() and
// routes its close control to Close(). Headless runs call Tick with the fixed frame time.
//
// The fill mode decides what the simulation delivers:
//   full       videos available, interstitials and banners load, a video watched to the end
//              grants its reward
//   none       nothing is ever available or loaded; shows fail with "no fill"
//   no-reward  as full, but the reward callback never fires
//   fail       ads are available and load, but every show fails with a show-failed callback
//
// Timing (each step happens in a later Tick than the call, never inside it):
//   Show*      next Tick: opened (+ started and impression for a video), countdown begins
//   countdown  Ticks subtract realDt; at zero a video raises ended, rewarded (unless
//              no-reward), closed; an interstitial raises closed
//   Close()    while the ad is up: closed at once, no reward
//   Load*      next Tick: ready/loaded, or load failed in mode none
// While the application is paused (OnApplicationPause(true)) Tick does nothing.
//
// Main thread only, like every AdsSdk.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/ads_sdk.h"

namespace engine::platform {

enum class AdsFillMode { Full, None, NoReward, Fail };

// "full", "none", "no-reward", "fail" (the --ads command-line values); nullopt otherwise, so
// the caller can report the bad value instead of guessing.
std::optional<AdsFillMode> ParseAdsFillMode(std::string_view text);
std::string_view ToString(AdsFillMode mode);

struct DesktopAdsDef {
    AdsFillMode fill = AdsFillMode::Full;
    double rewardedVideoSeconds = 5.0;  // real seconds a simulated video plays
    double interstitialSeconds = 3.0;
    double impressionRevenue = 0.001;  // US dollars reported per simulated impression
};

class DesktopAdsSdk final : public AdsSdk {
  public:
    explicit DesktopAdsSdk(DesktopAdsDef def = {});

    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::string_view placement = {}) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return m_interstitialReady; }
    void ShowInterstitial(std::string_view placement = {}) override;
    void LoadBanner(BannerSize size = BannerSize::Banner,
                    BannerPosition position = BannerPosition::Bottom) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void SetMetaData(std::string_view key, std::string_view value) override;
    void ShouldTrackNetworkState(bool track) override;
    void OnApplicationPause(bool paused) override { m_paused = paused; }

    void Tick(double realDt) override;
    SimulatedAdState simulatedAd() const override;
    BannerState simulatedBanner() const override { return m_banner; }
    void Close() override;

    // Changes what later requests get; raises the availability change on the next Tick.
    void SetFillMode(AdsFillMode mode);
    AdsFillMode fillMode() const { return m_def.fill; }
    // Simulates the network going away or coming back (reported only while tracked).
    void SetNetworkReachable(bool reachable);

    const BannerState& banner() const { return m_banner; }
    const std::vector<std::pair<std::string, std::string>>& metaData() const { return m_meta; }
    bool trackingNetworkState() const { return m_trackNetwork; }
    bool paused() const { return m_paused; }

  private:
    enum class Phase { Idle, Opening, Playing };

    void Later(std::function<void()> fn) { m_pending.push_back(std::move(fn)); }
    void Open();
    void Finish();
    ImpressionData MakeImpression() const;

    DesktopAdsDef m_def;
    Phase m_phase = Phase::Idle;
    AdKind m_kind = AdKind::None;
    std::string m_placement;
    double m_secondsLeft = 0.0;
    bool m_interstitialReady = false;
    bool m_lastAvailability = false;
    bool m_trackNetwork = false;
    bool m_reachable = true;
    bool m_paused = false;
    int m_impressions = 0;
    BannerState m_banner;
    std::vector<std::pair<std::string, std::string>> m_meta;
    std::vector<std::function<void()>> m_pending;
};

}  // namespace engine::platform
