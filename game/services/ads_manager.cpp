/*
 * Runs one ad at a time and pays for watched videos. ShowVideoReward stores the request in
 * m_video, the SDK events subscribed in Awake set its flags, and Grant hands its placement and
 * data to DispatchReward, which finds the operation in kPlacements. Videos and interstitials share
 * adsShowing: showing either sets it, and a close, a failed video or Reset clears it. The banner
 * runs on its own, with m_bannerLoaded deciding when its state is recorded in AdsStats.
 */
#include "game/services/ads_manager.h"

#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"
#include "game/services/ads_stats.h"
#include "game/services/tracking_manager.h"

namespace ballrun {
namespace {

constexpr const char* kLog = "=========ADS:: ";

// Looked up at each call; the registry must hold an ads service before the first one.
engine::platform::AdsSdk& Sdk() {
    return *engine::platform::Services::Get().ads;
}

// any_cast matches only the exact stored type, so both integer widths are tried. An int64_t is
// narrowed, so its value must fit an int; an empty any gives nullopt.
std::optional<int> AsInt(const std::any& data) {
    if (const int* v = std::any_cast<int>(&data)) return *v;
    if (const int64_t* v = std::any_cast<int64_t>(&data)) return static_cast<int>(*v);
    return std::nullopt;
}

// A caller may pass the wrapped item or either concrete kind. any_cast never converts between
// them, so each type is tried in turn.
std::optional<AnyBoostItem> AsBoostItem(const std::any& data) {
    if (const auto* v = std::any_cast<AnyBoostItem>(&data)) return *v;
    if (const auto* v = std::any_cast<BoostDamageItem>(&data)) return AnyBoostItem(*v);
    if (const auto* v = std::any_cast<BoostHealthItem>(&data)) return AnyBoostItem(*v);
    return std::nullopt;
}

// A reward operation; false when the data is not of the kind its placement passes.
using Reward = bool (*)(const std::any&);

// The operation is a template argument, so each use is a plain function that fits the Reward
// pointer. The data is ignored and the result is always true.
template <void (*Op)()>
bool NoData(const std::any&) {
    Op();
    return true;
}

template <void (*Op)(int)>
bool WithInt(const std::any& data) {
    std::optional<int> v = AsInt(data);
    if (!v) return false;
    Op(*v);
    return true;
}

// The amount comes from the table, not the caller: the treasure key row runs UpdateKeyTreasure(3)
// whatever data was passed.
template <void (*Op)(int), int Amount>
bool Fixed(const std::any&) {
    Op(Amount);
    return true;
}

// Fits the two-argument purchase to the single int that WithInt passes, fixing the first argument
// at 0.
void GetSkin(int skin) {
    MainController::BuyCoinSkin(0, skin);
}

// Refuses only data that is not this exact map type. A missing key counts as 0, so a map with just
// "coin" = 200 runs UpdateCoin(200) and UpdateHeart(0).
bool CoinAndHeart(const std::any& data) {
    const auto* entries = std::any_cast<std::map<std::string, int>>(&data);
    if (!entries) return false;
    auto entry = [entries](const char* key) {
        auto it = entries->find(key);
        return it == entries->end() ? 0 : it->second;
    };
    MainController::UpdateCoin(entry("coin"));
    MainController::UpdateHeart(entry("heart"));
    return true;
}

bool UseBoost(const std::any& data) {
    std::optional<AnyBoostItem> item = AsBoostItem(data);
    if (!item) return false;
    GameController::UseBoostItem(*item);
    return true;
}

// The number is unused, but WithInt still needs one: a request without an int gets no magnet.
void Magnet(int) {
    GameController::ActiveMagnet();
}

// Rows are searched in order and the first matching name wins, so a second row with the same name
// would never run.
struct Placement {
    const char* name;
    Reward reward;
};

// Every placement a screen may request, with the operation its reward runs.
constexpr Placement kPlacements[] = {
    {GameConstant::ADS_HEART, Fixed<MainController::BonusHeart, GameConstant::BONUS_HEART_ADS>},
    {GameConstant::ADS_COINS_500, Fixed<MainController::BonusCoin, GameConstant::BONUS_COIN_ADS>},
    {GameConstant::ADS_DAILY_REWARD_X2, NoData<MainController::ClaimX2DailyReward>},
    {GameConstant::ADS_TRY_SKIN, WithInt<MainController::TrySkin>},
    {GameConstant::ADS_GET_SKIN, WithInt<GetSkin>},
    {GameConstant::ADS_RIVIVE, NoData<GameController::Rivive>},
    {GameConstant::ADS_SKIP_LEVEL, NoData<MainController::SkipLevel>},
    {GameConstant::ADS_X2_LEVEL_REWARD, NoData<MainController::X2LevelReward>},
    {GameConstant::ADS_GAME_HEART, WithInt<MainController::UpdateHeart>},
    {GameConstant::ADS_GAME_COIN, WithInt<GameController::UpdateCoin>},
    {GameConstant::ADS_GAME_MAGNET, WithInt<Magnet>},
    {GameConstant::ADS_GAME_BOOST_DAMAGE, UseBoost},
    {GameConstant::ADS_GAME_BOOST_HEALTH, UseBoost},
    {GameConstant::ADS_GAME_TRY_SKIN, WithInt<MainController::TrySkin>},
    {GameConstant::ADS_LUCKY_SPIN, NoData<MainController::DoLuckySpin>},
    {GameConstant::ADS_HEART_ONLY, WithInt<MainController::UpdateHeart>},
    {GameConstant::ADS_COIN_ONLY, WithInt<MainController::UpdateCoin>},
    {GameConstant::ADS_COIN_HEART, CoinAndHeart},
    {GameConstant::ADS_GET_KEY_TREASURE, Fixed<MainController::UpdateKeyTreasure, 3>},
    {GameConstant::ADS_SPECIAL_SHOP_BUY_SKIN, WithInt<GetSkin>},
    {GameConstant::ADS_SPECIAL_SHOP_BUY_COIN, WithInt<MainController::UpdateCoin>},
    {GameConstant::ADS_UNLOCK_THEME, NoData<MainController::UnlockTheme>},
};

void SetBanner(AdsStats::Banner state) {
    AdsStats::banner = state;
}

}  // namespace

// Instance is set only when empty, so a later component does not take over from the first. The SDK
// handlers capture `this`; their subscriptions are held in m_subs until OnDestroy.
void AdsManager::Awake() {
    if (!Instance) Instance = this;
    engine::platform::AdsSdk& sdk = Sdk();
    // Opened, clicked, started, ended and availability need nothing but the mark that the
    // video of the newest request has begun.
    m_subs += sdk.rewardedVideoOpenedEvent.Subscribe([this] { OnVideoBegun(); });
    m_subs += sdk.rewardedVideoClickedEvent.Subscribe([](const engine::platform::AdPlacement&) {});
    m_subs += sdk.rewardedVideoStartedEvent.Subscribe([this] { OnVideoBegun(); });
    m_subs += sdk.rewardedVideoEndedEvent.Subscribe([] {});
    m_subs += sdk.rewardedVideoAvailabilityChangedEvent.Subscribe([](bool) {});
    m_subs += sdk.rewardedVideoRewardedEvent.Subscribe(
        [this](const engine::platform::AdPlacement& p) { OnRewardedVideoRewarded(p); });
    m_subs += sdk.rewardedVideoShowFailedEvent.Subscribe(
        [this](const engine::platform::AdError& e) { OnRewardedVideoShowFailed(e); });
    m_subs += sdk.rewardedVideoClosedEvent.Subscribe([this] { OnRewardedVideoClosed(); });
    m_subs += sdk.interstitialClosedEvent.Subscribe([this] { OnInterstitialClosed(); });
    m_subs += sdk.impressionSucceededEvent.Subscribe(
        [this](const engine::platform::ImpressionData& d) { OnImpressionSucceeded(d); });
    m_subs += sdk.bannerLoadedEvent.Subscribe([this] { OnBannerLoaded(); });
    m_subs += sdk.bannerLoadFailedEvent.Subscribe(
        [this](const engine::platform::AdError& e) { OnBannerLoadFailed(e); });
    m_subs += engine::platform::Services::Get().platform->pauseEvent.Subscribe(
        [this](bool paused) { OnApplicationPause(paused); });
    sdk.ShouldTrackNetworkState(true);
    // Each network reads its own key, and the values are text. "false" declares that the player is
    // not to be treated as a child or under-age user.
    sdk.SetMetaData("AppLovin_AgeRestrictedUser", "false");
    sdk.SetMetaData("AdMob_TFCD", "false");
    sdk.SetMetaData("AdMob_TFUA", "false");
    sdk.SetMetaData("AdColony_COPPA", "false");
    // The engine vendor's own network.
    sdk.SetMetaData("UnityAds_COPPA", "false");
    adsShowing = false;
}

void AdsManager::OnDestroy() {
    m_subs.clear();
    // Only the registered component clears the pointer; destroying another one leaves it standing.
    if (Instance == this) Instance = nullptr;
}

// Each call is recorded in AdsStats, and `accepted` stays false when an ad is already up or no
// video is available. Either refusal leaves m_video and adsShowing as they were, but only the
// second tells the player.
bool AdsManager::ShowVideoReward(const std::string& placement, std::any data) {
    AdsStats::requests.push_back({engine::Time::frameCount(), placement, false});
    if (adsShowing) return false;
    if (!Sdk().IsRewardedVideoAvailable()) {
        MainController::ShowNoVideoReward();
        return false;
    }
    adsShowing = true;
    MainController::ActiveLoading(true);
    currentAds = placement;
    // Copied, because the parameter itself is moved into m_video below.
    adsData = data;
    rewarded = false;
    // The previous request is kept one step back so that a reward still due to it can be matched;
    // the one before that is dropped.
    m_lastVideo = std::move(m_video);
    m_video = VideoRequest{placement, std::move(data)};
    AdsStats::requests.back().accepted = true;
    Sdk().ShowRewardedVideo(placement);
    return true;
}

void AdsManager::ShowInterstitial() {
    if (adsShowing || !Sdk().IsInterstitialReady()) return;
    adsShowing = true;
    MainController::ActiveLoading(true);
    ++AdsStats::interstitials;
    Sdk().ShowInterstitial();
}

void AdsManager::LoadInterstitial() {
    Sdk().LoadInterstitial();
}

void AdsManager::LoadBaner() {
    if (!MainModel::showAdBanner) return;
    engine::Log::Info(kLog, "BANNER LOADING...");
    Sdk().LoadBanner(engine::platform::BannerSize::Banner,
                     engine::platform::BannerPosition::Bottom);
}

// The SDK is told either way, but the recorded state changes only after a banner has loaded.
void AdsManager::ShowBanner() {
    if (!MainModel::showAdBanner) return;
    Sdk().DisplayBanner();
    if (m_bannerLoaded) SetBanner(AdsStats::Banner::Shown);
}

void AdsManager::HideBanner() {
    if (!MainModel::showAdBanner) return;
    Sdk().HideBanner();
    if (m_bannerLoaded) SetBanner(AdsStats::Banner::Hidden);
}

void AdsManager::Reset() {
    adsShowing = false;
}

// A known placement with the wrong data logs a warning, while an unknown placement returns false
// silently.
bool AdsManager::DispatchReward(const std::string& placement, const std::any& data) {
    for (const Placement& p : kPlacements) {
        if (placement != p.name) continue;
        if (p.reward(data)) return true;
        engine::Log::Warn(kLog, "REWARD ", placement, ": its data is not of the kind it takes");
        return false;
    }
    return false;
}

// `begun` lets OnRewardedVideoRewarded tell this video's reward from a late one of the video
// before. It no longer changes once the request is closed.
void AdsManager::OnVideoBegun() {
    if (m_video && !m_video->closed) m_video->begun = true;
}

// Say video A closes unpaid and B is requested. A reward arriving before B begins goes to A and,
// as A is closed, is granted at once; B stays unrewarded. Once B has begun, a reward marks B and
// is paid when B closes.
void AdsManager::OnRewardedVideoRewarded(const engine::platform::AdPlacement&) {
    if (!m_video) return;
    VideoRequest* video = &*m_video;
    // Before the newest video has even begun, a reward can only be the late one of the video
    // before it, which closed without one.
    if (!video->closed && !video->begun && m_lastVideo && m_lastVideo->closed &&
        !m_lastVideo->failed && !m_lastVideo->rewarded)
        video = &*m_lastVideo;
    // A failed video never pays, and a repeated reward event for the same request ends here.
    if (video->failed || video->rewarded) return;
    video->rewarded = true;
    if (video == &*m_video) rewarded = true;
    if (video->closed) Grant(*video);
}

// The cover and adsShowing are released even without an open request. Marking the request closed
// as well as failed makes a later close event return early, so videoEndEvent is not raised twice
// for it.
void AdsManager::OnRewardedVideoShowFailed(const engine::platform::AdError&) {
    MainController::ActiveLoading(false);
    adsShowing = false;
    if (!m_video || m_video->closed) return;
    m_video->closed = true;
    m_video->failed = true;
    const std::string placement = m_video->placement;
    videoEndEvent.Raise(placement, false);
}

// adsShowing is cleared first, so the reward or a videoEndEvent handler can ask for another video
// straight away.
void AdsManager::OnRewardedVideoClosed() {
    adsShowing = false;
    MainController::ActiveLoading(false);
    if (!m_video || m_video->closed) return;
    m_video->closed = true;
    // Placement and result are read before Grant, because the reward may start a request that
    // replaces m_video.
    const std::string placement = m_video->placement;
    const bool paid = m_video->rewarded;
    if (paid) Grant(*m_video);
    videoEndEvent.Raise(placement, paid);
}

// The flag is set before dispatch, so a nested call cannot pay the same request twice. It stays
// set when DispatchReward refuses the data: there is no second try, and AdsStats records no grant.
void AdsManager::Grant(VideoRequest& video) {
    if (video.granted) return;
    video.granted = true;
    // Copied: the reward may start another request, which replaces `video`.
    const std::string placement = video.placement;
    const std::any data = video.data;
    if (DispatchReward(placement, data))
        AdsStats::granted.push_back({engine::Time::frameCount(), placement});
}

// The next interstitial is requested here because ShowInterstitial shows only one that is ready
// and never loads it itself.
void AdsManager::OnInterstitialClosed() {
    MainController::ActiveLoading(false);
    LoadInterstitial();
    adsShowing = false;
}

void AdsManager::OnImpressionSucceeded(const engine::platform::ImpressionData& impression) {
    TrackingManager::AdsImpression(&impression);
}

void AdsManager::OnBannerLoaded() {
    engine::Log::Info(kLog, "BANNER LOADED");
    // Set before HideBanner, which records the Hidden state only for a loaded banner. A banner
    // that has just loaded stays hidden until ShowBanner.
    m_bannerLoaded = true;
    HideBanner();
}

void AdsManager::OnBannerLoadFailed(const engine::platform::AdError& error) {
    engine::Log::Info(kLog, "BANNER LOAD FAIL::", error.description);
    StartRoutine(RetryBanner());
}

// Another failure starts another wait, so loading is retried half a second after each failed
// answer until it succeeds or MainModel::showAdBanner is off.
engine::Routine AdsManager::RetryBanner() {
    co_await engine::WaitSeconds(0.5f);
    LoadBaner();
}

void AdsManager::OnApplicationPause(bool paused) {
    Sdk().OnApplicationPause(paused);
}

}  // namespace ballrun
