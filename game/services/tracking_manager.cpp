#include "game/services/tracking_manager.h"

#include <charconv>

#include "engine/platform/ads_sdk.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/services.h"
#include "engine/platform/social_sdk.h"

namespace ballrun {
namespace {
engine::platform::AnalyticsSdk& Analytics() {
    return *engine::platform::Services::Get().analytics;
}
engine::platform::SocialSdk& Social() {
    return *engine::platform::Services::Get().social;
}
}  // namespace

void TrackingManager::StartLevel(int level) {
    Analytics().LogEvent("LEVEL_START", "level", level);
    Social().LogAppEvent("LEVEL_START", std::nullopt, {{"level", int64_t{level}}});
}

void TrackingManager::CompleteLevel(int level) {
    if (level <= 10) Analytics().LogEvent("COMPLETE_LEVEL_" + std::to_string(level));
    Social().LogAppEvent("COMPLETE_LEVEL", std::nullopt, {{"level", int64_t{level}}});
    Analytics().LogEvent("COMPLETE_LEVEL", "level", level);
}

void TrackingManager::FailLevel(int level) {
    Analytics().LogEvent("FAIL_LEVEL", "level", level);
}

void TrackingManager::ReviveLevel(int level) {
    Analytics().LogEvent("REVIVE_LEVEL", "level", level);
}

void TrackingManager::UnlockSkin(int skinId) {
    Analytics().LogEvent("UNLOCK_SKIN", "skin", skinId);
}

void TrackingManager::WatchAdsTrySkin(int skinId) {
    Analytics().LogEvent("WATCH_AD_TRY_SKIN", "skin", skinId);
}

void TrackingManager::AdsImpression(const engine::platform::ImpressionData& impressionData) {
    std::string value = "0";
    if (impressionData.revenue) {
        // The shortest text that reads back as the same number, with a point whatever the locale.
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, *impressionData.revenue);
        value.assign(buf, r.ptr);
    }
    Analytics().LogEvent("ad_impression", {{"ad_platform", std::string("ironSource")},
                                           {"ad_source", impressionData.adNetwork},
                                           {"ad_unit_name", impressionData.adUnit},
                                           {"ad_format", impressionData.instanceName},
                                           {"currency", std::string("USD")},
                                           {"value", value}});
}

}  // namespace ballrun
