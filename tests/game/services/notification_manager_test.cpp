/*
 * Runs the notification and social managers against service objects the tests own, so their
 * effects can be read back from records and counters. Start builds the services for a chosen
 * platform kind, installs raw pointers to them and makes an empty scene; adding a manager
 * component to an object then sets it going. TearDown ends the scene and puts the fakes back, and
 * has to run before another Start.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/desktop_notifications_sdk.h"
#include "engine/platform/fake_social_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"
#include "game/services/facebook_manager.h"
#include "game/services/notification_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::FacebookManager;
using ballrun::NotificationManager;
using Clock = std::chrono::system_clock;

Clock::time_point LocalToday(int hour, int minute) {
    std::time_t t = Clock::to_time_t(Clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    // With -1 mktime works out for itself whether daylight saving applies at the new hour. The
    // flag localtime_r filled in for the current moment could shift the result by an hour on a day
    // when the clocks change.
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

std::tm Local(Clock::time_point p) {
    std::time_t t = Clock::to_time_t(p);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The platform the services report, with the desktop notification service that keeps its
// requests in the data directory across "runs".
class ServicesTest : public ::testing::Test {
  protected:
    void Start(engine::platform::PlatformKind kind) {
        // Each call makes a new service object over the same directory, which imitates another
        // start of the program: memory is fresh, the files are kept.
        notifications = std::make_unique<engine::platform::DesktopNotificationsSdk>(
            engine::platform::DesktopNotificationsDef{tmp.path(), {}});
        platform = std::make_unique<engine::platform::PlatformServices>(
            engine::platform::PlatformDef{"en", kind, {}, false});
        engine::platform::Services s;
        s.notifications = notifications.get();
        s.platform = platform.get();
        s.social = &social;
        engine::platform::Services::Install(s);
        engine::SceneManager::CreateEmptyScene("Loading");
    }
    // The first test also calls this by hand between its two starts, so the installed pointers are
    // dropped before Start replaces the objects behind them.
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::platform::Services::ResetToFakes();
    }
    // Declared first and so destroyed last: the directory goes after the notification service that
    // writes there.
    test_support::TempDir tmp;
    engine::Engine eng;
    std::unique_ptr<engine::platform::DesktopNotificationsSdk> notifications;
    std::unique_ptr<engine::platform::PlatformServices> platform;
    engine::platform::FakeSocialSdk social;
};

TEST_F(ServicesTest, OnAndroidTheDailyNotificationIsScheduledOnceAcrossStarts) {
    Start(engine::platform::PlatformKind::Android);
    engine::GameObject::Create("Services")->AddComponent<NotificationManager>();
    ASSERT_EQ(notifications->notifications().count(NotificationManager::ID_18H), 1u);
    // The literal pins the number itself: with another value for ID_18H the check above could
    // still pass, but this lookup would fail.
    const auto& sent = notifications->notifications().at(1000);
    EXPECT_EQ(sent.channelId, "notification-18h");
    EXPECT_EQ(sent.notification.title, "Time to relax with BALL now!");
    EXPECT_EQ(sent.notification.text, "Let's play and enjoy");
    EXPECT_EQ(sent.notification.repeatInterval, std::chrono::hours(24));
    std::tm fire = Local(sent.notification.fireTime);
    EXPECT_EQ(fire.tm_hour, 18);
    EXPECT_EQ(fire.tm_min, 0);
    EXPECT_EQ(fire.tm_sec, 0);
    const auto& channel = notifications->channels().at("notification-18h");
    EXPECT_EQ(channel.name, "Channel 18h");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, engine::platform::NotificationImportance::Default);
    EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights ||
                 channel.enableVibration);

    // A second start reads the service's records and finds the repetition in place.
    TearDown();
    Start(engine::platform::PlatformKind::Android);
    engine::GameObject::Create("Services")->AddComponent<NotificationManager>();
    // The log covers both runs, so the one Send is the first run's; scheduling again would make it
    // two.
    int sends = 0;
    for (const auto& line : engine::platform::JsonLinesLog::ReadAll(notifications->logFile()))
        if (line.value("call", "") == "Send") ++sends;
    EXPECT_EQ(sends, 1);
}

TEST_F(ServicesTest, OffAndroidNoNotificationIsScheduled) {
    Start(engine::platform::PlatformKind::Desktop);
    auto* manager = engine::GameObject::Create("Services")->AddComponent<NotificationManager>();
    manager->ScheduleLocal();
    EXPECT_TRUE(notifications->notifications().empty());
    EXPECT_TRUE(notifications->channels().empty());
}

TEST(NotificationTime, TheFireTimeIsSixInTheEveningOfTheSameDay) {
    // One hour before 18:00 and one after. From 20:30 the result is 18:00 of the same day, two and
    // a half hours in the past; it does not roll over to tomorrow.
    for (int hour : {9, 20}) {
        Clock::time_point now = LocalToday(hour, 30);
        std::tm start = Local(now);
        std::tm fire = Local(NotificationManager::FireTime(now));
        EXPECT_EQ(fire.tm_yday, start.tm_yday) << hour;
        EXPECT_EQ(fire.tm_hour, 18) << hour;
        EXPECT_EQ(fire.tm_min, 0) << hour;
    }
}

TEST_F(ServicesTest, TheSocialSdkIsActivatedAtStartAndOnEveryResume) {
    Start(engine::platform::PlatformKind::Desktop);
    engine::GameObject::Create("Services")->AddComponent<FacebookManager>();
    EXPECT_EQ(social.initCalls, 1);
    EXPECT_EQ(social.activateAppCalls, 0) << "activation waits for the initialisation";
    // The fake holds the completion back until this call, so the state between the start of
    // initialisation and its end can be checked.
    social.CompleteInit();
    EXPECT_EQ(social.activateAppCalls, 1);
    platform->SetPaused(true);
    EXPECT_EQ(social.activateAppCalls, 1) << "pausing reports nothing";
    platform->SetPaused(false);
    EXPECT_EQ(social.activateAppCalls, 2);
    EXPECT_EQ(social.initCalls, 1) << "an initialised SDK is not initialised again";

    FacebookManager::TrackingStartLevel(2);
    FacebookManager::TrackingCompleteLevel(2);
    ASSERT_EQ(social.appEvents.size(), 2u);
    EXPECT_EQ(social.appEvents[0].name, "LEVEL_START");
    EXPECT_EQ(social.appEvents[1].name, "COMPLETE_LEVEL");
    EXPECT_EQ(engine::platform::ParametersToJson(social.appEvents[1].parameters),
              (nlohmann::json{{"level", 2}}));
}

}  // namespace
