#pragma once
// DesktopRemoteConfigClient: remote configuration from a JSON document at an http(s) address
// or in a file (the --remote-config value). The document is one object of key -> value:
//   { "SHOW_INTER_AT_LEVEL": 3, "MAP_SORT_ORDER": "1,2,boss1", "SHOW_ADS_BANNER": false }
//
// Only "http://" and "https://" (any letter case) are fetched over the network, with libcurl
// and a timeout, following at most three redirects that stay on http(s). Anything else is a
// file path; nothing is ever handed to a shell.
//
// The last fetched values, their fetch time and the last activated values are kept in
// `<dataDir>/remote-config-cache.json` (written atomically), so a new run starts from the
// values activated in the previous one and a fetch within the cache lifetime does not read
// the source again. A damaged cache file is ignored (and replaced by the next write). A cache
// made from another source never counts as fresh.
//
// Fetch reads the source on a worker thread and completes on the main thread through
// MainThreadQueue. A file fetch counts in MainThreadQueue::pendingWork() until its result is
// queued (a headless frame waits for it, so runs repeat); a network fetch does not, so nothing
// ever waits for the network. A Fetch while one
// is running shares its result. The destructor waits for a running worker (at most the
// timeout; a transfer still waiting for an answer is cancelled within about a second) and
// completes unfinished fetches with false.
//
// Main thread only, except what it runs on its own worker.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/remote_config_client.h"

namespace engine::platform {

struct DesktopRemoteConfigDef {
    std::string source;             // http(s) address or file path; empty: every fetch fails
    std::filesystem::path dataDir;  // where the cache lives; empty: no cache on disk
    double timeoutSeconds = 10.0;   // whole transfer, network sources only
    std::function<double()> clock;  // Unix seconds; empty: the system clock
};

class DesktopRemoteConfigClient final : public RemoteConfigClient {
  public:
    explicit DesktopRemoteConfigClient(DesktopRemoteConfigDef def);
    ~DesktopRemoteConfigClient() override;
    DesktopRemoteConfigClient(const DesktopRemoteConfigClient&) = delete;
    DesktopRemoteConfigClient& operator=(const DesktopRemoteConfigClient&) = delete;

    Task<bool> Fetch(double cacheLifetimeSeconds, std::function<void(bool)> onDone = {}) override;
    bool Activate() override;

    // True for "http://..." and "https://..." with something after the scheme.
    static bool IsHttpUrl(std::string_view source);

    // Unix time of the values fetched last (0 when none).
    double lastFetchTime() const { return m_fetchTime; }
    // Empty when there is no data directory.
    const std::filesystem::path& cacheFile() const { return m_cacheFile; }

    static constexpr std::string_view kCacheFileName = "remote-config-cache.json";

  private:
    struct Waiter {
        TaskSource<bool> source;
        std::function<void(bool)> onDone;
    };
    struct FetchResult {
        bool ok = false;
        nlohmann::json values;
        std::string error;
    };

    static FetchResult ReadSource(const std::string& source, double timeoutSeconds,
                                  const std::atomic<bool>& cancel);
    void FinishFetch(FetchResult result);
    void LoadCache();
    void SaveCache() const;
    double Now() const;

    DesktopRemoteConfigDef m_def;
    std::filesystem::path m_cacheFile;
    double m_fetchTime = 0.0;
    std::string m_fetchSource;
    std::vector<Waiter> m_waiters;
    bool m_fetching = false;
    std::thread m_worker;
    // Posted continuations check it: the client may be gone when they run.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // Set when the client goes; the worker's transfer checks it.
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace engine::platform
