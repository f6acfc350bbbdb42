#include "engine/platform/desktop_analytics_sdk.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/platform_files.h"

namespace engine::platform {

DesktopAnalyticsSdk::DesktopAnalyticsSdk(const std::filesystem::path& dataDir)
    : m_log(dataDir, kFileName) {}

void DesktopAnalyticsSdk::Initialize() {
    m_log.Append({{"t", std::llround(UnixTimeNow())}, {"call", "Initialize"}});
}

void DesktopAnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    m_log.Append({{"t", std::llround(UnixTimeNow())},
                  {"call", "SetUserProperty"},
                  {"name", std::string(name)},
                  {"value", std::string(value)}});
}

void DesktopAnalyticsSdk::Send(AnalyticsEvent event) {
    Log::Debug("analytics: ", event.name);
    ++m_counts[event.name];
    m_log.Append({{"t", std::llround(UnixTimeNow())},
                  {"event", event.name},
                  {"params", ParametersToJson(event.parameters)}});
}

}  // namespace engine::platform
