#include "engine/platform/desktop_remote_config_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

#include "engine/content/parse_json.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/platform/platform_files.h"

namespace engine::platform {

namespace {

constexpr std::string_view kCacheFormat = "ballrun-remote-config-cache";
constexpr int kCacheVersion = 1;
// A configuration document is a few hundred bytes; refuse to hold anything near this.
constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
constexpr std::string_view kPrefix = "=========REMOTE CONFIG: ";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

struct Body {
    std::string bytes;
    bool tooLarge = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (body->bytes.size() + n > kMaxDocumentBytes) {
        body->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    body->bytes.append(data, n);
    return n;
}

// Stops a transfer once `cancel` is set; curl asks at least once a second, also while it
// waits for an answer that does not come.
int CancelTransfer(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

bool HttpGet(const std::string& url, double timeoutSeconds, const std::atomic<bool>& cancel,
             std::string& out, std::string& error) {
    // curl_global_init is not thread-safe: the constructor runs it once on the main thread.
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "cannot start a transfer";
        return false;
    }
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::clamp(timeoutSeconds, 0.1, 600.0) * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ballrun-remote-config/1");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CancelTransfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (body.tooLarge) {
        error = "the document is larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return false;
    }
    if (rc != CURLE_OK) {
        error = errorText[0] != '\0' ? errorText : curl_easy_strerror(rc);
        return false;
    }
    out = std::move(body.bytes);
    return true;
}

}  // namespace

bool DesktopRemoteConfigClient::IsHttpUrl(std::string_view source) {
    if (StartsWithNoCase(source, "http://")) return source.size() > 7;
    if (StartsWithNoCase(source, "https://")) return source.size() > 8;
    return false;
}

DesktopRemoteConfigClient::DesktopRemoteConfigClient(DesktopRemoteConfigDef def)
    : m_def(std::move(def)) {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (!m_def.dataDir.empty()) m_cacheFile = m_def.dataDir / kCacheFileName;
    LoadCache();
}

DesktopRemoteConfigClient::~DesktopRemoteConfigClient() {
    m_cancel->store(true);  // a transfer still waiting gives up within a second
    if (m_worker.joinable()) m_worker.join();
    // The posted continuation finds m_alive gone; whoever awaits still gets an answer.
    auto waiters = std::move(m_waiters);
    for (auto& w : waiters)
        Complete(w.source, w.onDone, false);
}

double DesktopRemoteConfigClient::Now() const {
    return m_def.clock ? m_def.clock() : UnixTimeNow();
}

Task<bool> DesktopRemoteConfigClient::Fetch(double cacheLifetimeSeconds,
                                            std::function<void(bool)> onDone) {
    Waiter waiter{TaskSource<bool>{}, std::move(onDone)};
    Task<bool> task = waiter.source.task();
    m_waiters.push_back(std::move(waiter));
    if (m_fetching) return task;  // shares the running fetch

    const double now = Now();
    const bool fresh = cacheLifetimeSeconds > 0.0 && m_fetchTime > 0.0 &&
                       m_fetchSource == m_def.source && now >= m_fetchTime &&
                       now - m_fetchTime < cacheLifetimeSeconds;
    m_fetching = true;
    std::weak_ptr<int> alive = m_alive;
    if (fresh || m_def.source.empty()) {
        FetchResult result;
        result.ok = fresh;
        result.error = fresh ? "" : "no source configured";
        // Complete in a later frame either way: callers must not see an instant answer.
        // Nothing runs elsewhere meanwhile, so a headless frame has nothing to wait for.
        MainThreadQueue::Post([this, alive, result = std::move(result), fresh]() mutable {
            if (alive.lock()) {
                if (fresh) {
                    // Nothing was read: the held values stand, activated or not.
                    m_fetching = false;
                    auto waiters = std::move(m_waiters);
                    m_waiters.clear();
                    for (auto& w : waiters)
                        Complete(w.source, w.onDone, true);
                } else {
                    FinishFetch(std::move(result));
                }
            }
        });
        return task;
    }

    if (m_worker.joinable()) m_worker.join();  // finished: its continuation has run
    // A file is read at once and counts as work a headless frame waits for, so runs repeat;
    // the network does not: start-up never waits for it, and it never repeats anyway.
    const bool counted = !IsHttpUrl(m_def.source);
    if (counted) MainThreadQueue::BeginWork();
    m_worker = std::thread([this, alive, counted, cancel = m_cancel, source = m_def.source,
                            timeout = m_def.timeoutSeconds] {
        FetchResult result = ReadSource(source, timeout, *cancel);
        MainThreadQueue::Post([this, alive, result = std::move(result)]() mutable {
            if (alive.lock()) FinishFetch(std::move(result));
        });
        // Right after posting: a frame that waits for worker results must not wait for the
        // frame that runs them.
        if (counted) MainThreadQueue::EndWork();
    });
    return task;
}

DesktopRemoteConfigClient::FetchResult DesktopRemoteConfigClient::ReadSource(
    const std::string& source, double timeoutSeconds, const std::atomic<bool>& cancel) {
    FetchResult result;
    std::string text;
    const bool read = IsHttpUrl(source)
                          ? HttpGet(source, timeoutSeconds, cancel, text, result.error)
                          : ReadSmallFile(source, text, result.error, kMaxDocumentBytes);
    if (!read) return result;
    auto doc = ParseJson(text);
    if (doc.is_discarded()) {
        result.error = "the document is not valid JSON";
    } else if (!doc.is_object()) {
        result.error = "the document is not a JSON object";
    } else {
        result.ok = true;
        result.values = std::move(doc);
    }
    return result;
}

void DesktopRemoteConfigClient::FinishFetch(FetchResult result) {
    m_fetching = false;
    if (result.ok) {
        SetFetched(std::move(result.values));
        m_fetchTime = Now();
        m_fetchSource = m_def.source;
        SaveCache();
    } else if (!m_def.source.empty()) {
        Log::Warn(kPrefix, "fetch from \"", m_def.source, "\" failed: ", result.error);
    }
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto& w : waiters)
        Complete(w.source, w.onDone, result.ok);
}

bool DesktopRemoteConfigClient::Activate() {
    const bool activated = RemoteConfigClient::Activate();
    if (activated) SaveCache();
    return activated;
}

void DesktopRemoteConfigClient::LoadCache() {
    if (m_cacheFile.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(m_cacheFile, ec)) return;
    std::string text;
    std::string error;
    if (!ReadSmallFile(m_cacheFile, text, error, kMaxDocumentBytes * 4)) {
        Log::Warn(kPrefix, "ignoring the cache: ", error);
        return;
    }
    const auto doc = ParseJson(text);
    const auto has = [&](const char* key, auto isType) {
        return doc.is_object() && doc.contains(key) && isType(doc[key]);
    };
    const bool valid = has("format", [](const nlohmann::json& v) { return v == kCacheFormat; }) &&
                       has("version", [](const nlohmann::json& v) { return v == kCacheVersion; }) &&
                       has("source", [](const nlohmann::json& v) { return v.is_string(); }) &&
                       has("fetchTime", [](const nlohmann::json& v) { return v.is_number(); }) &&
                       has("pending", [](const nlohmann::json& v) { return v.is_boolean(); }) &&
                       has("fetched", [](const nlohmann::json& v) { return v.is_object(); }) &&
                       has("active", [](const nlohmann::json& v) { return v.is_object(); });
    if (!valid) {
        Log::Warn(kPrefix, "ignoring the damaged cache \"", m_cacheFile.string(), "\"");
        return;
    }
    m_fetchSource = doc["source"].get<std::string>();
    m_fetchTime = doc["fetchTime"].get<double>();
    RestoreState(doc["active"], doc["fetched"], doc["pending"].get<bool>());
}

void DesktopRemoteConfigClient::SaveCache() const {
    if (m_cacheFile.empty()) return;
    nlohmann::json doc = {
        {"format", kCacheFormat},   {"version", kCacheVersion},     {"source", m_fetchSource},
        {"fetchTime", m_fetchTime}, {"pending", hasPendingFetch()}, {"fetched", fetchedValues()},
        {"active", activeValues()},
    };
    std::string error;
    if (!WriteFileAtomically(m_cacheFile, DumpJson(doc, 2) + "\n", error))
        Log::Warn(kPrefix, "cache not saved: ", error);
}

}  // namespace engine::platform
