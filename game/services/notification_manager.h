#pragma once
// Schedules the one local notification that invites the player back every day at 18:00,
// on Android only, and never twice: an existing daily repetition is left alone. Lives on
// the loading scene's service object for the whole run.

#include <chrono>

#include "engine/core/component.h"

namespace ballrun {

class NotificationManager : public engine::Component {
  public:
    static constexpr const char* CHANNEL_18H = "notification-18h";
    static constexpr int ID_18H = 1000;

    void Awake() override;

    void ScheduleLocal();
    void ScheduleAndroid18H();
    void CreateAndroid18H();

    // 18:00:00 local time on the date of `now`, earlier than `now` when it is past 18:00.
    static std::chrono::system_clock::time_point FireTime(
        std::chrono::system_clock::time_point now);
};

}  // namespace ballrun
