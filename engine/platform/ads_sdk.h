#pragma once
// AdsSdk: what the game asks of the ad-mediation SDK (rewarded videos, interstitials, the
// banner) and the callbacks it gets back. Implementations: DesktopAdsSdk (a simulated ad
// screen drawn over the game), FakeAdsSdk (records calls; tests raise the events by hand).
//
// Threading: main thread only, calls and events alike. Every callback is raised from Tick()
// or from Close(), never from inside the call that caused it, so a handler may call back
// into the SDK freely.
//
// Call order: subscribe to the events, ShouldTrackNetworkState / SetMetaData once at start,
// then request ads as needed; call Tick(realDt) once per frame with the real (unscaled)
// frame time: ads keep playing while game time is stopped. Forward application pause and
// resume with OnApplicationPause.
//
// Order of the rewarded-video events when a video is watched to the end:
//   opened, started, impression succeeded, ended, rewarded, closed.
// Closing early: opened, started, impression succeeded, closed (no rewarded). A show that
// fails raises only rewardedVideoShowFailedEvent. The reward may in principle arrive after
// the close with real networks; the game must only grant what arrived before the close.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine::platform {

enum class AdKind { None, RewardedVideo, Interstitial, Banner };

struct AdError {
    int code = 0;
    std::string description;
};

// The reward attached to a rewarded-video placement.
struct AdPlacement {
    std::string placementName;
    std::string rewardName = "reward";
    int rewardAmount = 1;
};

// What the mediation layer reports for one shown ad. Revenue is in US dollars and absent
// when the network does not disclose it.
struct ImpressionData {
    std::string auctionId;
    std::string adUnit;        // "rewarded_video", "interstitial", "banner"
    std::string adNetwork;     // the network that filled the ad
    std::string instanceName;  // the network instance (the format, for reporting)
    std::string instanceId;
    std::string placement;
    std::string country;    // ISO 3166-1 alpha-2
    std::string precision;  // how exact the revenue is: "BID", "RATE", "ESTIMATED", ...
    std::string segmentName;
    std::optional<double> revenue;
    std::optional<double> lifetimeRevenue;
};

// The standard 320 × 50 banner, the larger ones, and the width-filling one.
enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Bottom, Top };

// An ad the SDK itself draws over the game (the desktop simulation). The UI layer draws it
// when `showing`, with a close control when `closable`, and routes that control to Close().
struct SimulatedAdState {
    bool showing = false;
    AdKind kind = AdKind::None;
    double secondsLeft = 0.0;  // real seconds until the ad ends by itself
    bool closable = false;
    std::string placement;
};

// The banner of an SDK that draws it itself: drawn while `visible`, at `position`.
struct BannerState {
    bool loaded = false;
    bool visible = false;
    BannerSize size = BannerSize::Banner;
    BannerPosition position = BannerPosition::Bottom;
};

class AdsSdk {
  public:
    virtual ~AdsSdk() = default;

    virtual bool IsRewardedVideoAvailable() const = 0;
    // The outcome arrives through the rewarded-video events. An empty placement means the
    // SDK's default placement.
    virtual void ShowRewardedVideo(std::string_view placement = {}) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Shows the loaded interstitial; consumes it (LoadInterstitial again for the next one).
    virtual void ShowInterstitial(std::string_view placement = {}) = 0;

    // A load ends in bannerLoadedEvent or bannerLoadFailedEvent. A loaded banner is not
    // visible until DisplayBanner.
    virtual void LoadBanner(BannerSize size = BannerSize::Banner,
                            BannerPosition position = BannerPosition::Bottom) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // Mediation meta-data (consent and age flags of the networks); order of calls is kept.
    virtual void SetMetaData(std::string_view key, std::string_view value) = 0;
    // When enabled, networkStateChangedEvent reports reachability changes.
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    // Once per frame, main thread, with the real frame time in seconds. Delivers pending
    // callbacks and advances a simulated ad. SDKs that need no pumping ignore it.
    virtual void Tick(double /*realDt*/) {}
    // The ad the SDK draws itself, if any (only the desktop simulation has one).
    virtual SimulatedAdState simulatedAd() const { return {}; }
    virtual BannerState simulatedBanner() const { return {}; }
    // The player's close control on a simulated ad: ends it early, without a reward.
    virtual void Close() {}

    Event<> rewardedVideoOpenedEvent;
    Event<> rewardedVideoStartedEvent;
    Event<> rewardedVideoEndedEvent;
    Event<> rewardedVideoClosedEvent;
    Event<const AdPlacement&> rewardedVideoClickedEvent;
    Event<const AdPlacement&> rewardedVideoRewardedEvent;
    Event<const AdError&> rewardedVideoShowFailedEvent;
    Event<bool> rewardedVideoAvailabilityChangedEvent;

    Event<> interstitialReadyEvent;
    Event<const AdError&> interstitialLoadFailedEvent;
    Event<> interstitialOpenedEvent;
    Event<> interstitialShowSucceededEvent;
    Event<const AdError&> interstitialShowFailedEvent;
    Event<> interstitialClickedEvent;
    Event<> interstitialClosedEvent;

    Event<> bannerLoadedEvent;
    Event<const AdError&> bannerLoadFailedEvent;
    Event<> bannerClickedEvent;

    Event<const ImpressionData&> impressionSucceededEvent;
    // Reachable or not; only while network-state tracking is on.
    Event<bool> networkStateChangedEvent;
};

}  // namespace engine::platform
