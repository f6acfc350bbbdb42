/*
 * Turns each game action into a named analytics event. Most methods go through the Send helpers,
 * which take either a bare name or one integer parameter, while theme events and ad impressions
 * carry several text parameters. No state is kept between calls, so the methods can be called in
 * any order, but the analytics service must be registered first.
 */
#include "game/services/tracking_manager.h"

#include <charconv>

#include "engine/platform/ads_sdk.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/services.h"
#include "game/services/facebook_manager.h"

namespace ballrun {
namespace {

engine::platform::AnalyticsSdk& Analytics() {
    return *engine::platform::Services::Get().analytics;
}

void Send(const char* name) {
    Analytics().LogEvent(name);
}

void Send(const char* name, const char* parameter, int value) {
    Analytics().LogEvent(name, parameter, value);
}

// Both theme values are sent as text under fixed keys, so the two theme events differ only in
// name.
void SendTheme(const char* name, const std::string& decoName, const std::string& decoData) {
    Analytics().LogEvent(name, {{"deco_name", decoName}, {"value", decoData}});
}

}  // namespace

void TrackingManager::WatchAdsMenuLive() {
    Send("WATCH_AD_MENU_LIVE");
}
void TrackingManager::WatchAdsMenuCoin() {
    Send("WATCH_AD_MENU_COIN");
}

// Both services receive the name LEVEL_START with the level as its parameter.
void TrackingManager::StartLevel(int level) {
    Send("LEVEL_START", "level", level);
    FacebookManager::TrackingStartLevel(level);
}

// Levels up to 10 also get an event of their own. Level 3 sends COMPLETE_LEVEL_3, then the social
// app event, then COMPLETE_LEVEL with level = 3; level 11 sends only the last two.
void TrackingManager::CompleteLevel(int level) {
    if (level <= 10) Analytics().LogEvent("COMPLETE_LEVEL_" + std::to_string(level));
    FacebookManager::TrackingCompleteLevel(level);
    Send("COMPLETE_LEVEL", "level", level);
}

// Goes to analytics alone, unlike a start or a completion.
void TrackingManager::FailLevel(int level) {
    Send("FAIL_LEVEL", "level", level);
}
void TrackingManager::ReviveLevel(int level) {
    Send("REVIVE_LEVEL", "level", level);
}
void TrackingManager::WatchAdsGameLive() {
    Send("WATCH_AD_INGAME_LIVE");
}
void TrackingManager::WatchAdsGameCoin() {
    Send("WATCH_AD_INGAME_COIN");
}
void TrackingManager::WatchAdsGameMagnet() {
    Send("WATCH_AD_INGAME_MAGNET");
}
void TrackingManager::UnlockSkin(int skinId) {
    Send("UNLOCK_SKIN", "skin", skinId);
}
void TrackingManager::WatchAdsTrySkin(int skinId) {
    Send("WATCH_AD_TRY_SKIN", "skin", skinId);
}
void TrackingManager::WatchAdsUnlockSkin(int skinId) {
    Send("WATCH_AD_UNLOCK_SKIN", "skin", skinId);
}
void TrackingManager::WatchAdsX2Reward() {
    Send("WATCH_AD_X2REWARD");
}
// Only the event name separates this from WatchAdsTrySkin; both carry the id as "skin".
void TrackingManager::TrySkinAdsInGame(int skin) {
    Send("WATCH_AD_INGAME_TRY_SKIN", "skin", skin);
}
void TrackingManager::LuckySpin() {
    Send("WATCH_AD_LUCKY_SPIN");
}
void TrackingManager::LuckySpinX2() {
    Send("WATCH_AD_LUCKY_SPIN_X2");
}
void TrackingManager::KeyTreasure() {
    Send("WATCH_AD_TREASURE_KEY");
}
void TrackingManager::TreasureOpen() {
    Send("TREASURE_OPEN");
}
void TrackingManager::SpecialShopOpen() {
    Send("SPECIAL_SHOP_OPEN");
}
// The three shop purchase events carry no parameter, so they count purchases by kind without
// telling which skin or how much.
void TrackingManager::SpecialShopBuySkin() {
    Send("SPECIAL_SHOP_BUY_SKIN");
}
void TrackingManager::SpecialShopBuyCoin() {
    Send("SPECIAL_SHOP_BUY_COIN");
}
void TrackingManager::SpecialShopBuyLive() {
    Send("SPECIAL_SHOP_BUY_LIVE");
}
void TrackingManager::BuyTheme(const std::string& decoName, const std::string& decoData) {
    SendTheme("BUY_THEME", decoName, decoData);
}
void TrackingManager::GetAdsTheme(const std::string& decoName, const std::string& decoData) {
    SendTheme("GET_ADS_THEME", decoName, decoData);
}

std::string TrackingManager::RevenueText(const engine::platform::ImpressionData& impressionData) {
    if (!impressionData.revenue) return "0";
    // Shortest text that reads back as the same number, whatever the process locale.
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to `end`. A
    // double's shortest form needs at most 24 characters, which fits the buffer. Small values may
    // come out in exponent form: 0.00001 gives "1e-05".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *impressionData.revenue);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The platform and currency are constants, so the revenue is reported as dollars without
// conversion. It is sent as text, like the other parameters.
void TrackingManager::AdsImpression(const engine::platform::ImpressionData* impressionData) {
    if (!impressionData) return;
    Analytics().LogEvent("ad_impression", {{"ad_platform", std::string("ironSource")},
                                           {"ad_source", impressionData->adNetwork},
                                           {"ad_unit_name", impressionData->adUnit},
                                           {"ad_format", impressionData->instanceName},
                                           {"currency", std::string("USD")},
                                           {"value", RevenueText(*impressionData)}});
}

}  // namespace ballrun
