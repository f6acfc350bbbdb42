#pragma once
// DesktopAnalyticsSdk: appends every event to `<dataDir>/analytics-events.jsonl`:
//   {"t":1700000000,"event":"LEVEL_START","params":{"level":3}}
// Other calls are recorded as lines with "call" instead of "event":
//   {"t":...,"call":"Initialize"}   {"t":...,"call":"SetUserProperty","name":..,"value":..}
// "t" is Unix time in whole seconds. An empty data directory writes nothing. The events of
// this run are also counted by name, so a run can report what it sent.
// Main thread only.

#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/analytics_sdk.h"
#include "engine/platform/json_lines_log.h"

namespace engine::platform {

class DesktopAnalyticsSdk final : public AnalyticsSdk {
  public:
    explicit DesktopAnalyticsSdk(const std::filesystem::path& dataDir);

    void Initialize() override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    const std::filesystem::path& logFile() const { return m_log.file(); }
    // Events sent in this run, by name.
    const std::map<std::string, int, std::less<>>& eventCounts() const { return m_counts; }
    static constexpr std::string_view kFileName = "analytics-events.jsonl";

  protected:
    void Send(AnalyticsEvent event) override;

  private:
    JsonLinesLog m_log;
    std::map<std::string, int, std::less<>> m_counts;
};

}  // namespace engine::platform
