/*
 * Keeps one daily reminder scheduled on Android. Awake and ScheduleLocal check the platform, then
 * ScheduleAndroid18H asks the SDK about ID_18H and creates the reminder only if needed. The
 * component remembers nothing itself, so the SDK's answer alone prevents a duplicate.
 */
#include "game/services/notification_manager.h"

#include <ctime>

#include "engine/core/game_object.h"
#include "engine/platform/notifications_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"

namespace ballrun {
namespace {

using engine::platform::NotificationsSdk;
using engine::platform::NotificationStatus;

NotificationsSdk& Notifications() {
    return *engine::platform::Services::Get().notifications;
}

bool IsAndroid() {
    return engine::platform::Services::Get().platform->IsAndroid();
}

}  // namespace

void NotificationManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (IsAndroid()) ScheduleAndroid18H();
}

void NotificationManager::ScheduleLocal() {
    if (IsAndroid()) ScheduleAndroid18H();
}

// Does not check the platform; callers do that first.
void NotificationManager::ScheduleAndroid18H() {
    NotificationStatus status = Notifications().CheckStatus(ID_18H);
    if (status == NotificationStatus::Scheduled || status == NotificationStatus::Delivered) return;
    CreateAndroid18H();
}

void NotificationManager::CreateAndroid18H() {
    engine::platform::NotificationChannel channel;
    channel.id = CHANNEL_18H;
    channel.name = "Channel 18h";
    channel.description = "Generic notifications";
    channel.importance = engine::platform::NotificationImportance::Default;
    // The channel must exist before Send names it, as Android drops notifications posted to an
    // unknown channel.
    Notifications().RegisterChannel(channel);

    engine::platform::Notification n;
    n.title = "Time to relax with BALL now!";
    n.text = "Let's play and enjoy";
    n.fireTime = FireTime(std::chrono::system_clock::now());
    n.repeatInterval = std::chrono::hours(24);
    Notifications().Send(n, CHANNEL_18H, ID_18H);
}

// Changes only the local clock fields, so 09:30:15 becomes 18:00:00 on the same date. At 20:00 the
// result is two hours past, and one 24-hour interval later is tomorrow's 18:00. If either
// conversion fails, `now` is returned.
std::chrono::system_clock::time_point NotificationManager::FireTime(
    std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (!localtime_r(&t, &local)) return now;
    local.tm_hour = 18;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;  // the zone's own rule for that date and hour
    std::time_t fire = std::mktime(&local);
    return fire == static_cast<std::time_t>(-1) ? now
                                                : std::chrono::system_clock::from_time_t(fire);
}

}  // namespace ballrun
