#pragma once
// The one component that talks to the ad-mediation SDK: rewarded videos, interstitials and
// the banner. While an ad is up the loading cover hides the game (MainController's
// ActiveLoading). Callers of a rewarded video only name a placement and pass its data; the
// reward operation of the placement runs here, once, when both the SDK's reward and its
// close of that same request have arrived, in either order. Lives on the loading scene's
// service object, which survives every scene change; the first one made is `Instance`.
//
// Main thread only: every SDK callback arrives from the SDK's Tick.

#include <any>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine::platform {
struct AdError;
struct AdPlacement;
struct ImpressionData;
}  // namespace engine::platform

namespace ballrun {

class AdsManager : public engine::Component {
  public:
    static inline AdsManager* Instance = nullptr;
    // A rewarded video the game asked for is over (closed or failed to show): its placement,
    // and whether its reward was paid by then. A reward that comes after the close still
    // pays, later.
    static inline engine::Event<const std::string&, bool> videoEndEvent;

    std::string currentAds;  // placement of the rewarded video last requested
    std::any adsData;        // its data: none, an int, a std::map<std::string, int>, a boost item
    bool rewarded = false;   // the SDK granted the reward of that video
    bool adsShowing = false;

    void Awake() override;
    void OnDestroy() override;

    // True: the video is being shown and its reward follows if the SDK grants it.
    bool ShowVideoReward(const std::string& placement, std::any data = {});
    void ShowInterstitial();
    void LoadInterstitial();
    void LoadBaner();
    void ShowBanner();
    void HideBanner();
    void Reset();

    // Runs the reward operation of `placement` with `data`. False, with nothing granted,
    // for a placement not in the table or data of the wrong kind.
    static bool DispatchReward(const std::string& placement, const std::any& data);

    // SDK callbacks.
    void OnVideoBegun();
    void OnRewardedVideoRewarded(const engine::platform::AdPlacement& placement);
    void OnRewardedVideoShowFailed(const engine::platform::AdError& error);
    void OnRewardedVideoClosed();
    void OnInterstitialClosed();
    void OnImpressionSucceeded(const engine::platform::ImpressionData& impression);
    void OnBannerLoaded();
    void OnBannerLoadFailed(const engine::platform::AdError& error);
    void OnApplicationPause(bool paused);

  private:
    // One accepted rewarded-video request and what the SDK has said about it so far.
    struct VideoRequest {
        std::string placement;
        std::any data;
        bool begun = false;  // the SDK opened or started its video
        bool rewarded = false;
        bool closed = false;
        bool failed = false;
        bool granted = false;
    };
    void Grant(VideoRequest& video);
    engine::Routine RetryBanner();

    std::optional<VideoRequest> m_video;      // the newest request
    std::optional<VideoRequest> m_lastVideo;  // the one before, for a reward after its close
    bool m_bannerLoaded = false;
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
