// The desktop analytics, social and notification services: one JSON line per request.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/platform/desktop_analytics_sdk.h"
#include "engine/platform/desktop_notifications_sdk.h"
#include "engine/platform/desktop_social_sdk.h"
#include "engine/platform/json_lines_log.h"
#include "tests/engine/platform/platform_test_util.h"

namespace {

using engine::platform::DesktopAnalyticsSdk;
using engine::platform::DesktopNotificationsDef;
using engine::platform::DesktopNotificationsSdk;
using engine::platform::DesktopSocialSdk;
using engine::platform::EventParameter;
using engine::platform::JsonLinesLog;
using engine::platform::Notification;
using engine::platform::NotificationChannel;
using engine::platform::NotificationStatus;
using json = nlohmann::json;
using platform_test::TempDir;

TEST(DesktopServiceLogs, AnalyticsWritesOneLinePerEventWithTypedParameters) {
    TempDir dir;
    DesktopAnalyticsSdk analytics(dir.path() / "data");
    analytics.LogEvent("WATCH_AD_MENU_LIVE");
    analytics.LogEvent("LEVEL_START", "level", 0);
    analytics.LogEvent("BUY_THEME", {{"deco_name", std::string("wall")},
                                     {"value", std::string("line\n\"quoted\" \xff")}});

    const auto text = platform_test::ReadText(analytics.logFile());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    const auto lines = JsonLinesLog::ReadAll(analytics.logFile());
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_TRUE(line["t"].is_number_integer());
        EXPECT_GT(line["t"].get<long long>(), 1'600'000'000);
    }
    EXPECT_EQ(lines[0]["event"], "WATCH_AD_MENU_LIVE");
    EXPECT_EQ(lines[0]["params"], json::object());
    EXPECT_EQ(lines[1]["params"], json({{"level", 0}}));
    EXPECT_TRUE(lines[1]["params"]["level"].is_number_integer()) << "integers stay integers";
    EXPECT_EQ(lines[2]["params"]["deco_name"], "wall");
    EXPECT_EQ(lines[2]["params"]["value"], "line\n\"quoted\" \xEF\xBF\xBD")
        << "text survives escaping; a bad byte is replaced, not fatal";
}

TEST(DesktopServiceLogs, SocialInitialisesInALaterFrameAndLogsAppEvents) {
    TempDir dir;
    DesktopSocialSdk social(dir.path());
    int completions = 0;
    social.Init([&] {
        ++completions;
        social.ActivateApp();
    });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(engine::MainThreadQueue::WaitForWork(std::chrono::milliseconds(0)))
        << "a headless frame has nothing to wait for";
    engine::MainThreadQueue::Drain();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completions, 1);
    social.LogAppEvent("LEVEL_START", std::nullopt, {{"level", 3}});
    social.LogAppEvent("PURCHASE", 1.5, {});

    const auto lines = JsonLinesLog::ReadAll(social.logFile());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["call"], "Init");
    EXPECT_EQ(lines[1]["call"], "ActivateApp");
    EXPECT_EQ(lines[2]["event"], "LEVEL_START");
    EXPECT_EQ(lines[2]["params"], json({{"level", 3}}));
    EXPECT_FALSE(lines[2].contains("valueToSum"));
    EXPECT_DOUBLE_EQ(lines[3]["valueToSum"].get<double>(), 1.5);
}

TEST(DesktopServiceLogs, SocialDestroyedBeforeInitCompletesIsHarmless) {
    bool called = false;
    {
        DesktopSocialSdk social({});
        social.Init([&] { called = true; });
    }
    engine::MainThreadQueue::Drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(engine::MainThreadQueue::pendingWork(), 0);
}

class DesktopNotifications : public ::testing::Test {
  protected:
    DesktopNotificationsDef Def() {
        return DesktopNotificationsDef{m_dir.path(), [this] { return m_now; }};
    }
    static Notification At(std::chrono::system_clock::time_point t, std::chrono::seconds repeat) {
        Notification n;
        n.title = "Time to relax";
        n.text = "Let's play";
        n.fireTime = t;
        n.repeatInterval = repeat;
        return n;
    }
    TempDir m_dir;
    std::chrono::system_clock::time_point m_now{std::chrono::seconds(1'700'000'000)};
};

TEST_F(DesktopNotifications, RecordsRequestsAndRemembersThemAcrossRuns) {
    using namespace std::chrono_literals;
    {
        DesktopNotificationsSdk sdk(Def());
        EXPECT_EQ(sdk.CheckStatus(1000), NotificationStatus::Unknown);
        NotificationChannel channel{"notification-18h", "Channel 18h", "Generic notifications"};
        sdk.RegisterChannel(channel);
        sdk.Send(At(m_now - 2h, 24h), "notification-18h", 1000);
        sdk.Send(At(m_now + 1h, 0s), "notification-18h", 7);
        sdk.Send(At(m_now - 1h, 0s), "notification-18h", 8);
        EXPECT_EQ(sdk.CheckStatus(1000), NotificationStatus::Scheduled) << "repeating";
        EXPECT_EQ(sdk.CheckStatus(7), NotificationStatus::Scheduled) << "still ahead";
        EXPECT_EQ(sdk.CheckStatus(8), NotificationStatus::Delivered) << "one-off, passed";
        sdk.Cancel(7);
        EXPECT_EQ(sdk.CheckStatus(7), NotificationStatus::Unknown);

        const auto lines = JsonLinesLog::ReadAll(sdk.logFile());
        ASSERT_EQ(lines.size(), 5u) << "one line per request, none for status checks";
        EXPECT_EQ(lines[0]["channel"]["importance"], 3);
        EXPECT_EQ(lines[1]["call"], "Send");
        EXPECT_EQ(lines[1]["repeatSeconds"], 86400);
        EXPECT_EQ(lines[1]["title"], "Time to relax");
    }
    // A cut-off last line (a crash while writing) is skipped on replay.
    {
        std::ofstream(m_dir.path() / DesktopNotificationsSdk::kFileName, std::ios::app)
            << R"({"t":1,"call":"CancelAll")";
    }
    DesktopNotificationsSdk again(Def());
    EXPECT_EQ(again.CheckStatus(1000), NotificationStatus::Scheduled);
    EXPECT_EQ(again.CheckStatus(7), NotificationStatus::Unknown);
    ASSERT_EQ(again.channels().count("notification-18h"), 1u);
    EXPECT_EQ(again.channels().at("notification-18h").name, "Channel 18h");
    EXPECT_EQ(again.notifications().at(1000).channelId, "notification-18h");
}

TEST_F(DesktopNotifications, ReplaySurvivesLinesOfTheWrongShape) {
    platform_test::WriteText(
        m_dir.path() / DesktopNotificationsSdk::kFileName,
        "[1,2]\n{\"call\":\"Send\",\"id\":\"1000\"}\n{\"call\":\"Send\",\"id\":99999999999}\n"
        "{\"call\":\"RegisterChannel\",\"channel\":\"x\"}\n{\"call\":7}\n"
        "{\"call\":\"Send\",\"id\":5,\"title\":3,\"fireTime\":\"now\"}\n");
    DesktopNotificationsSdk sdk(Def());
    EXPECT_EQ(sdk.CheckStatus(1000), NotificationStatus::Unknown);
    EXPECT_TRUE(sdk.channels().empty());
    ASSERT_EQ(sdk.notifications().size(), 1u);
    EXPECT_EQ(sdk.notifications().at(5).notification.title, "");
}

}  // namespace
