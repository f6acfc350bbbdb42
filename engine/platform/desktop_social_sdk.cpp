#include "engine/platform/desktop_social_sdk.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/platform/platform_files.h"

namespace engine::platform {

namespace {
long long Now() {
    return std::llround(UnixTimeNow());
}
}  // namespace

DesktopSocialSdk::DesktopSocialSdk(const std::filesystem::path& dataDir)
    : m_log(dataDir, kFileName) {}

void DesktopSocialSdk::Init(std::function<void()> onInitComplete) {
    m_log.Append({{"t", Now()}, {"call", "Init"}});
    std::weak_ptr<int> alive = m_alive;
    // Queued, not worked on elsewhere: a headless frame has nothing to wait for.
    MainThreadQueue::Post([this, alive, done = std::move(onInitComplete)] {
        if (alive.lock()) {
            m_initialized = true;
            if (done) done();
        }
    });
}

void DesktopSocialSdk::ActivateApp() {
    if (!m_initialized) Log::Warn("social: ActivateApp before the SDK finished initialising");
    ++m_activations;
    m_log.Append({{"t", Now()}, {"call", "ActivateApp"}});
}

void DesktopSocialSdk::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                   const std::vector<EventParameter>& parameters) {
    Log::Debug("social: ", name);
    ++m_counts[std::string(name)];
    nlohmann::json line = {
        {"t", Now()}, {"event", std::string(name)}, {"params", ParametersToJson(parameters)}};
    if (valueToSum) line["valueToSum"] = *valueToSum;
    m_log.Append(line);
}

}  // namespace engine::platform
