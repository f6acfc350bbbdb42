#pragma once
// DesktopSocialSdk: appends to `<dataDir>/social-events.jsonl`, one line per call:
//   {"t":...,"event":"LEVEL_START","params":{"level":3}}            (+ "valueToSum" if given)
//   {"t":...,"call":"Init"}   {"t":...,"call":"ActivateApp"}
// Init completes through MainThreadQueue, in a later frame. An empty data directory writes
// nothing. This run's app events (by name) and activations are also counted. Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/json_lines_log.h"
#include "engine/platform/social_sdk.h"

namespace engine::platform {

class DesktopSocialSdk final : public SocialSdk {
  public:
    explicit DesktopSocialSdk(const std::filesystem::path& dataDir);

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return m_initialized; }
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                     const std::vector<EventParameter>& parameters) override;

    const std::filesystem::path& logFile() const { return m_log.file(); }
    const std::map<std::string, int, std::less<>>& appEventCounts() const { return m_counts; }
    int activations() const { return m_activations; }
    static constexpr std::string_view kFileName = "social-events.jsonl";

  private:
    JsonLinesLog m_log;
    bool m_initialized = false;
    std::map<std::string, int, std::less<>> m_counts;
    int m_activations = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine::platform
