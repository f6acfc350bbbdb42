#include "engine/platform/desktop_notifications_sdk.h"

#include <ctime>
#include <limits>

#include "engine/core/log.h"

namespace engine::platform {

namespace {

using Clock = std::chrono::system_clock;

// Replayed lines may come from an older or hand-edited file: every field is read with its
// type checked, a wrong one gives the fallback.
std::string Str(const nlohmann::json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string{};
}
long long Int(const nlohmann::json& o, const char* key, long long fallback = 0) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<long long>() : fallback;
}
bool Flag(const nlohmann::json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

long long UnixSeconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::string LocalTimeText(Clock::time_point t) {
    const std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return {};
    char buf[32];
    return std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm) ? std::string(buf)
                                                                    : std::string{};
}

NotificationImportance ImportanceFrom(long long level) {
    switch (level) {
        case 0:
            return NotificationImportance::None;
        case 2:
            return NotificationImportance::Low;
        case 4:
            return NotificationImportance::High;
        default:
            return NotificationImportance::Default;
    }
}

}  // namespace

DesktopNotificationsSdk::DesktopNotificationsSdk(DesktopNotificationsDef def)
    : m_def(std::move(def)), m_log(m_def.dataDir, kFileName) {
    if (m_log.file().empty()) return;
    for (const auto& line : JsonLinesLog::ReadAll(m_log.file()))
        Apply(line);
}

Clock::time_point DesktopNotificationsSdk::Now() const {
    return m_def.clock ? m_def.clock() : Clock::now();
}

void DesktopNotificationsSdk::RegisterChannel(const NotificationChannel& channel) {
    nlohmann::json line = {
        {"t", UnixSeconds(Now())},
        {"call", "RegisterChannel"},
        {"channel",
         {{"id", channel.id},
          {"name", channel.name},
          {"description", channel.description},
          {"importance", static_cast<int>(channel.importance)},
          {"canBypassDnd", channel.canBypassDnd},
          {"canShowBadge", channel.canShowBadge},
          {"enableLights", channel.enableLights},
          {"enableVibration", channel.enableVibration}}},
    };
    Apply(line);
    m_log.Append(line);
}

void DesktopNotificationsSdk::Send(const Notification& n, std::string_view channelId, int id) {
    if (m_channels.find(channelId) == m_channels.end())
        Log::Warn("notifications: ", id, " sent on the unregistered channel \"", channelId, "\"");
    Log::Info("notifications: ", id, " \"", n.title, "\" at ", LocalTimeText(n.fireTime),
              n.repeatInterval.count() > 0 ? " repeating" : "");
    nlohmann::json line = {
        {"t", UnixSeconds(Now())},
        {"call", "Send"},
        {"id", id},
        {"channel", std::string(channelId)},
        {"title", n.title},
        {"text", n.text},
        {"fireTime", UnixSeconds(n.fireTime)},
        {"fireTimeLocal", LocalTimeText(n.fireTime)},
        {"repeatSeconds", static_cast<long long>(n.repeatInterval.count())},
        {"smallIcon", n.smallIcon},
        {"largeIcon", n.largeIcon},
    };
    Apply(line);
    m_log.Append(line);
}

NotificationStatus DesktopNotificationsSdk::CheckStatus(int id) const {
    const auto it = m_notifications.find(id);
    if (it == m_notifications.end()) return NotificationStatus::Unknown;
    const Notification& n = it->second.notification;
    if (n.repeatInterval.count() > 0 || n.fireTime > Now()) return NotificationStatus::Scheduled;
    return NotificationStatus::Delivered;
}

void DesktopNotificationsSdk::Cancel(int id) {
    nlohmann::json line = {{"t", UnixSeconds(Now())}, {"call", "Cancel"}, {"id", id}};
    Apply(line);
    m_log.Append(line);
}

void DesktopNotificationsSdk::CancelAll() {
    nlohmann::json line = {{"t", UnixSeconds(Now())}, {"call", "CancelAll"}};
    Apply(line);
    m_log.Append(line);
}

void DesktopNotificationsSdk::Apply(const nlohmann::json& line) {
    const std::string call = Str(line, "call");
    const long long rawId = Int(line, "id", std::numeric_limits<long long>::min());
    const bool idOk =
        rawId >= std::numeric_limits<int>::min() && rawId <= std::numeric_limits<int>::max();
    const int id = idOk ? static_cast<int>(rawId) : 0;
    if (call == "RegisterChannel") {
        const auto it = line.find("channel");
        if (it == line.end() || !it->is_object()) return;
        NotificationChannel c;
        c.id = Str(*it, "id");
        c.name = Str(*it, "name");
        c.description = Str(*it, "description");
        c.importance = ImportanceFrom(Int(*it, "importance", 3));
        c.canBypassDnd = Flag(*it, "canBypassDnd");
        c.canShowBadge = Flag(*it, "canShowBadge");
        c.enableLights = Flag(*it, "enableLights");
        c.enableVibration = Flag(*it, "enableVibration");
        if (!c.id.empty()) m_channels[c.id] = std::move(c);
    } else if (call == "Send" && idOk) {
        ScheduledNotification s;
        s.channelId = Str(line, "channel");
        s.notification.title = Str(line, "title");
        s.notification.text = Str(line, "text");
        s.notification.fireTime = Clock::time_point(std::chrono::seconds(Int(line, "fireTime")));
        s.notification.repeatInterval = std::chrono::seconds(Int(line, "repeatSeconds"));
        s.notification.smallIcon = Str(line, "smallIcon");
        s.notification.largeIcon = Str(line, "largeIcon");
        m_notifications[id] = std::move(s);
    } else if (call == "Cancel" && idOk) {
        m_notifications.erase(id);
    } else if (call == "CancelAll") {
        m_notifications.clear();
    }
}

}  // namespace engine::platform
