/*
 * Launches the game in a temporary directory and judges each run by what it leaves: the exit code,
 * the log text, the JSON summary and the files under data. A test sets the starting state by
 * writing data/settings.json before the launch, and passes remote settings as Start's third
 * argument: a JSON object, raw text that need not parse, or nothing. Input comes from replay files
 * whose taps name a control and a frame. The exit code is asserted first, because the summary
 * means little after a run that ended badly.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/settings_store.h"
#include "engine/platform/json_lines_log.h"
#include "tests/app/game_run.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ballrun::testing::GameRun;
using ballrun::testing::Start;
using nlohmann::json;
using test_support::TempDir;

TEST(StartUp, AFirstRunWithoutNetworkGoesStraightIntoTheFirstLevel) {
    TempDir tmp;
    GameRun r = Start(tmp.path(), "--frames 200");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // nlohmann's json marks text that failed to parse as discarded. The lookups below need a real
    // object, so the test stops here if there is none.
    ASSERT_FALSE(r.summary.is_discarded());
    // The full list of scenes matters here, not just the last one: a short visit to Home would
    // leave the final scene the same.
    EXPECT_EQ(r.summary["scenes"], json::parse(R"(["Loading", "Level"])"));
    EXPECT_EQ(r.summary["scene"], "Level");
    EXPECT_TRUE(r.summary["home"].is_null());
    const json& services = r.summary["services"];
    EXPECT_EQ(services["analytics"]["LEVEL_START"], 1);
    EXPECT_EQ(services["appEvents"]["LEVEL_START"], 1);
    EXPECT_EQ(services["activations"], 1);
    EXPECT_TRUE(services["notification"].is_null()) << "notifications are for Android";
    // The services' own records say the same.
    int starts = 0;
    // A record without an "event" key reads as an empty string, so other kinds of line may share
    // the file without upsetting the count.
    for (const auto& line :
         engine::platform::JsonLinesLog::ReadAll(tmp.path() / "data" / "analytics-events.jsonl"))
        if (line.value("event", "") == "LEVEL_START") ++starts;
    EXPECT_EQ(starts, 1);
}

TEST(StartUp, TheHomeScreenReportsWhatItShows) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "data");
    {
        // The inner block closes the store before the game starts on the same file. Flush is
        // asserted because after a failed write the run would show default values, and the
        // mismatches below would point at the wrong cause.
        engine::SettingsStore store(tmp.path() / "data" / "settings.json");
        store.SetInt("user-coin", 1234);
        store.SetInt("user-heart", 2);
        store.SetInt("key-quantity", 2);
        store.SetInt("spin-quantity", 1);
        ASSERT_TRUE(store.Flush());
    }
    // FORCE_PLAY_BEGIN has to be switched off here: with its default, a directory without a stored
    // level goes straight to Level and there is no home section to check. The platform option is
    // what brings the notification in.
    GameRun r = Start(tmp.path(), "--frames 150 --platform android", {{"FORCE_PLAY_BEGIN", false}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.summary["scene"], "Home");
    const json& home = r.summary["home"];
    ASSERT_TRUE(home.is_object()) << r.summary.dump(2);
    EXPECT_EQ(home["coins"], 1234);
    EXPECT_EQ(home["hearts"], 2);
    // Slots fill from the left: the stored quantity of 2 lights the first two of three.
    EXPECT_EQ(home["keySlots"], json::parse("[true, true, false]"));
    EXPECT_TRUE(home["spinCountdown"].is_null()) << "a spin in hand: no countdown";
    EXPECT_EQ(home["bossProgress"], 0.0);
    for (const char* b :
         {"MainScene.PlayOnclick", "MainScene.ShopOnclick", "MainScene.DailyRewardOnclick",
          "MainScene.LuckySpinOnclick", "MainScene.HeartAdsOnclick", "MainScene.CoinAdsOnclick",
          "MainScene.SkipLevelOnclick"})
        EXPECT_NE(std::find(home["buttons"].begin(), home["buttons"].end(), b),
                  home["buttons"].end())
            << b;
    EXPECT_EQ(
        std::count(home["buttons"].begin(), home["buttons"].end(), "MainScene.EditThemeOnclick"), 1)
        << "the decoration button is off; the room's own button leads into the editor";
    const json& n = r.summary["services"]["notification"];
    ASSERT_TRUE(n.is_object());
    EXPECT_EQ(n["id"], 1000);
    EXPECT_EQ(n["channel"], "notification-18h");
    // 86400 is 24 * 60 * 60, so the notification comes round once a day.
    EXPECT_EQ(n["repeatSeconds"], 86400);
}

TEST(StartUp, BadRemoteDocumentsChangeNothingButTheLog) {
    TempDir tmp;
    // Passed as a string so that the text reaches the game as it is, cut off in the middle of a
    // value. Had the false been picked up anyway, the run would have ended in Home.
    GameRun broken = Start(tmp.path(), "--frames 120", std::string("{\"FORCE_PLAY_BEGIN\": fal"));
    ASSERT_EQ(broken.exitCode, 0) << broken.log;
    EXPECT_EQ(broken.summary["scene"], "Level") << "the defaults force the first level";
    EXPECT_NE(broken.log.find("=========REMOTE CONFIG: "), std::string::npos);

    TempDir typed;
    // This document parses, but both values have the wrong type. Each key has to turn up in the
    // log by name, while the scene shows that the default for the first one still holds.
    GameRun wrong = Start(typed.path(), "--frames 120",
                          {{"FORCE_PLAY_BEGIN", "no"}, {"SHOW_INTER_AT_LEVEL", "three"}});
    ASSERT_EQ(wrong.exitCode, 0) << wrong.log;
    EXPECT_EQ(wrong.summary["scene"], "Level");
    EXPECT_NE(wrong.log.find("FORCE_PLAY_BEGIN"), std::string::npos) << wrong.log;
    EXPECT_NE(wrong.log.find("SHOW_INTER_AT_LEVEL"), std::string::npos) << wrong.log;
}

// The level order comes from outside: entries that name no level are left out with a line
// naming them, and Play opens a level of the bundle; with none left, the game's own order.
TEST(StartUp, ARemoteLevelOrderNamingNoLevelStillPlays) {
    // Traced: "nosuch,1,2" loses its first entry and opens 1; "7,nosuch,,3,-1" already starts with
    // a real level and opens 7; "nosuch" has nothing left, so level 0 opens.
    struct Case {
        const char* order;
        const char* played;
    } cases[] = {{"nosuch,1,2", "1"}, {"7,nosuch,,3,-1", "7"}, {"nosuch", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        TempDir tmp;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // written and closed before Start names it.
        std::ofstream(tmp.path() / "play.replay")
            << "# ballrun input v1\ntarget 1280 720\nafter Home\n30 tap MainScene.PlayOnclick\n";
        GameRun r =
            Start(tmp.path(), "--replay " + (tmp.path() / "play.replay").string() + " --frames 400",
                  {{"FORCE_PLAY_BEGIN", false}, {"MAP_SORT_ORDER", c.order}});
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(r.summary["scene"], "Level");
        EXPECT_EQ(r.summary["level"]["name"], c.played);
        EXPECT_FALSE(r.summary["level"].contains("error")) << r.summary["level"].dump();
        // The closing quote directly after nosuch means the log must quote the single entry; the
        // complete order, such as "nosuch,1,2", would not match.
        EXPECT_NE(r.log.find("=========REMOTE CONFIG: MAP_SORT_ORDER names no level content in "
                             "\"nosuch\""),
                  std::string::npos)
            << r.log;
    }
}

// The issue's whole road in one run: launch, home, play (tapped twice), level 0 played by its
// own replay, home again with the level's coins.
TEST(StartUp, ALaunchGoesHomeIntoTheFirstLevelAndHomeAgain) {
    TempDir tmp;
    const fs::path levels = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels";
    const fs::path recorded = tmp.path() / "level-0.replay";
    // The level's presses as they count from the level scene's start.
    GameRun level =
        Start(tmp.path(), "--level 0 --replay " + (levels / "0.replay").string() + " --record " +
                              recorded.string() + " --until complete --frames 3000");
    ASSERT_EQ(level.exitCode, 0) << level.log;
    std::string presses = test_support::ReadText(recorded);
    // Only the part from "after Level" on is reused, since the combined replay writes its own
    // header. The assertion also guards substr, which throws when given npos.
    const size_t from = presses.find("after Level");
    ASSERT_NE(from, std::string::npos) << presses;
    // The result has three sections: two taps on Play at 10 and 20 counted from Home, the recorded
    // presses counted from Level, and a closing wait for Home.
    std::ofstream(tmp.path() / "run.replay")
        << "# ballrun input v1\ntarget 1280 720\nafter Home\n10 tap MainScene.PlayOnclick\n"
        << "20 tap MainScene.PlayOnclick\n"
        << presses.substr(from) << "after Home\n";

    // A second directory keeps the level and coins stored by the recording run out of this one.
    TempDir fresh;
    GameRun r =
        Start(fresh.path(), "--replay " + (tmp.path() / "run.replay").string() + " --frames 3000",
              {{"FORCE_PLAY_BEGIN", false}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.summary["scenes"], json::parse(R"(["Loading", "Home", "Level", "Home"])"))
        << "one level opened for two taps";
    EXPECT_EQ(r.summary["scene"], "Home");
    EXPECT_EQ(r.summary["storedMapLevel"], 0) << "level 0 completed and stored";
    ASSERT_TRUE(r.summary["home"].is_object());
    EXPECT_EQ(r.summary["home"]["coins"], r.summary["model"]["totalCoin"]);
    // The equality above would also hold with zero on both sides, so the total must be shown to
    // have grown.
    EXPECT_GT(r.summary["model"]["totalCoin"].get<int>(), 0);
    const json& analytics = r.summary["services"]["analytics"];
    EXPECT_EQ(analytics["LEVEL_START"], 1);
    EXPECT_EQ(analytics["COMPLETE_LEVEL_0"], 1);
    EXPECT_EQ(analytics["COMPLETE_LEVEL"], 1);
    EXPECT_EQ(r.summary["services"]["appEvents"]["COMPLETE_LEVEL"], 1);
}

// A server that takes the connection (the kernel's backlog does) and never answers.
class SilentServer {
  public:
    SilentServer() {
        // Port 0 in the zeroed address lets the kernel choose a free port, and getsockname reads
        // back which one. The calls are chained so that a failure at any step leaves m_port at 0,
        // which ok() reports. The port arrives in network byte order, hence ntohs.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
            ::listen(m_fd, 4) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (m_fd >= 0) ::close(m_fd);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/rc"; }
    bool ok() const { return m_port != 0; }

  private:
    int m_fd = -1;
    int m_port = 0;
};

TEST(StartUp, ARemoteAddressThatNeverAnswersHoldsNothingUp) {
    SilentServer server;
    ASSERT_TRUE(server.ok());
    TempDir tmp;
    fs::create_directories(tmp.path() / "data");
    {
        engine::SettingsStore store(tmp.path() / "data" / "settings.json");
        // A stored level makes this a returning player, who lands in Home even with
        // FORCE_PLAY_BEGIN at its default.
        store.SetInt("map-level", 0);
        ASSERT_TRUE(store.Flush());
    }
    GameRun r = Start(tmp.path(), "--frames 90 --remote-config " + server.url());
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.summary["scene"], "Home") << r.log;
    // The frame count shows that the run went its full length while the request was still open.
    EXPECT_EQ(r.summary["frames"], 90);
    EXPECT_EQ(r.log.find("PARSE DATA"), std::string::npos) << "the answer never came";
}

TEST(StartUp, ContentThatCannotBeDecryptedEndsAHeadlessRunWithItsReason) {
    TempDir tmp;
    const std::string phrase = "WrongPhrase12345";
    // No remote settings this time; the last argument hands the run a pass phrase that does not
    // fit the content.
    GameRun r = Start(tmp.path(), "--frames 600", nullptr, "BALLRUN_DECODE_STRING=" + phrase);
    EXPECT_EQ(r.exitCode, 5) << r.log;
    EXPECT_NE(r.log.find("bundles/scene-main"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(phrase), std::string::npos) << "the pass phrase is never logged";
    ASSERT_FALSE(r.summary.is_discarded());
    // Ending below 600 frames while still in Loading shows that the failure itself stopped the
    // run, not the frame limit.
    EXPECT_LT(r.summary["frames"].get<int>(), 600) << "the run ends at the failure";
    EXPECT_EQ(r.summary["scene"], "Loading");
}

}  // namespace
