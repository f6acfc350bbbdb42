#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ballrun::testing::RunProcess;
using test_support::TempDir;

// `stored`: settings values the player's data starts with, as {"user-coin": {"i": 100}}.
nlohmann::json Play(const std::string& args, int* exitCode = nullptr,
                    const nlohmann::json& stored = nlohmann::json::object()) {
    TempDir data;
    if (!stored.empty())
        std::ofstream(data.path() / "settings.json")
            << nlohmann::json{{"format", "ballrun-settings"}, {"version", 1}, {"values", stored}};
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " +
                        data.path().string() + " --summary - " + args + " 2>/dev/null");
    if (exitCode) *exitCode = r.exitCode;
    auto s = nlohmann::json::parse(r.output, nullptr, false);
    return s.is_discarded() ? nlohmann::json() : s;
}

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels"))
        if (e.path().extension() == ".tmj") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool IsBossLevel(const std::string& name) {
    return name.rfind("boss", 0) == 0;
}

// A boss level's replay defeats the boss first: the exit opens no earlier than the killing hit
// (in its frame when the ball is inside the exit's approach area then, later otherwise).
void ExpectBossDefeatedBeforeTheExitOpened(const nlohmann::json& level, const std::string& run) {
    const auto& boss = level["boss"];
    ASSERT_TRUE(boss.is_object()) << run << ": " << level.dump();
    EXPECT_TRUE(boss["dead"].get<bool>()) << run;
    EXPECT_LE(boss["health"].get<int>(), 0) << run;
    EXPECT_GE(boss["deathFrame"].get<int64_t>(), 0) << run;
    EXPECT_GE(boss["exitOpenFrame"].get<int64_t>(), boss["deathFrame"].get<int64_t>())
        << run << ": the exit opened only once the boss had died";
    EXPECT_EQ(level["stars"], 0) << run << ": a boss level counts its boss, not stars";
}

// Every shipped level has a replay beside it that finishes it, without dying, through its one
// exit: a star level taking every star, a boss level after defeating its boss. The level scene
// leaves no handler on the hubs when it closes.
TEST(LevelReplays, EveryShippedLevelIsFinishedByItsReplay) {
    fs::path levels = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels";
    int checked = 0;
    for (const std::string& name : ShippedLevels()) {
        fs::path replay = levels / (name + ".replay");
        ASSERT_TRUE(fs::exists(replay)) << name << " has no replay";
        auto s = Play("--level " + name + " --replay " + replay.string() +
                      " --until complete --frames 6000");
        ASSERT_TRUE(s.contains("level")) << name;
        const auto& level = s["level"];
        EXPECT_EQ(level["name"], name);
        ASSERT_FALSE(level["levelResult"].is_null()) << name;
        EXPECT_TRUE(level["levelResult"]["isComplete"].get<bool>()) << name << ": " << level.dump();
        EXPECT_EQ(level["deaths"], 0) << name;
        EXPECT_EQ(level["completeCalls"], 1) << name << ": the win sequence completes once";
        EXPECT_EQ(level["homes"], 1) << name << ": a level has exactly one exit";
        if (IsBossLevel(name)) {
            ExpectBossDefeatedBeforeTheExitOpened(level, name);
        } else {
            EXPECT_TRUE(level["boss"].is_null()) << name;
            EXPECT_GE(level["stars"].get<int>(), 1) << name << ": a star level";
            EXPECT_EQ(level["remainPoint"], 0)
                << name << ": the replay takes all " << level["stars"] << " stars before the exit";
        }
        EXPECT_EQ(level["leakedSubscribers"], 0) << name;
        EXPECT_EQ(s["storedMapLevel"], -1) << "test play stores no progress";
        ++checked;
    }
    EXPECT_GE(checked, 9);
}

// The same boss fight won with the damage boost bought before it: the coins pay for it, the
// boss dies of three hits instead of five, and the boost is shown before the fight starts.
TEST(LevelReplays, TheBossLevelIsWonWithABoughtDamageBoost) {
    fs::path replay = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels" / "boss-1.boost.replay";
    auto s = Play("--level boss-1 --replay " + replay.string() + " --until complete --frames 6000",
                  nullptr, {{"user-coin", {{"i", 100}}}});
    ASSERT_TRUE(s.contains("level"));
    const auto& level = s["level"];
    ASSERT_FALSE(level["levelResult"].is_null());
    EXPECT_TRUE(level["levelResult"]["isComplete"].get<bool>()) << level.dump();
    EXPECT_EQ(level["levelResult"]["oldCoin"], 0) << "the boost took the 100 coins";
    EXPECT_EQ(level["deaths"], 0);
    EXPECT_EQ(level["completeCalls"], 1);
    ExpectBossDefeatedBeforeTheExitOpened(level, "boost");
    EXPECT_EQ(level["boss"]["boosts"], nlohmann::json::array({"damage"}));
    EXPECT_EQ(level["boss"]["hits"], 3);
    EXPECT_EQ(level["boss"]["health"], -20);
    EXPECT_EQ(level["panels"], nlohmann::json::array({"PanelBoostItems"}));
    EXPECT_EQ(level["leakedSubscribers"], 0);
}

// A level replay counts from the level scene's start, so it plays the same however the level
// was opened: test play by name or by file, the first launch's forced tutorial, the home
// screen's play button.
TEST(LevelReplays, AReplayPlaysTheSameHoweverTheLevelWasOpened) {
    TempDir tmp;
    const fs::path levels = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels";
    const std::string presses = test_support::ReadText(levels / "0.replay");
    ASSERT_EQ(presses.find("after Level"), presses.find('\n', presses.find("target")) + 1)
        << "the presses start with 'after Level'";
    std::ofstream(tmp.path() / "home.replay")
        << "# ballrun input v1\ntarget 1280 720\nafter Home\n10 tap MainScene.PlayOnclick\n"
        << presses.substr(presses.find("after Level"));
    std::ofstream(tmp.path() / "remote.json") << R"({"FORCE_PLAY_BEGIN": false})";
    const std::string replay = " --replay " + (levels / "0.replay").string();
    const std::vector<std::string> ways = {
        "--level 0" + replay,
        "--level-file " + (levels / "0.tmj").string() + replay,
        replay,  // a first launch plays the tutorial
        "--remote-config " + (tmp.path() / "remote.json").string() + " --replay " +
            (tmp.path() / "home.replay").string(),
    };
    nlohmann::json first;
    for (const std::string& way : ways) {
        auto s = Play(way + " --until complete --frames 3000");
        ASSERT_TRUE(s.contains("level")) << way;
        const auto& level = s["level"];
        EXPECT_TRUE(level["levelResult"]["isComplete"].get<bool>()) << way;
        if (first.is_null()) first = level;
        EXPECT_EQ(level["ballPosition"], first["ballPosition"]) << way;
        EXPECT_EQ(level["levelCoin"], first["levelCoin"]) << way;
        EXPECT_EQ(level["remainPoint"], 0) << way;
    }
}

// The tutorial's replays that die in its pit with no heart, and what each does then: every
// one ends in a completion or a failure, never in a level that waits for ever.
TEST(LevelReplays, ADeathWithNoHeartEndsInAReviveAFailureOrARestart) {
    fs::path levels = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels";
    auto play = [&](const char* replay, const char* until) {
        return Play("--level 0 --replay " + (levels / replay).string() + " --until " + until +
                    " --frames 6000");
    };
    using nlohmann::json;
    // A video revives the ball; with no save point passed the level starts again, and the
    // level's own presses finish it.
    auto revive = play("0.revive.replay", "complete");
    ASSERT_TRUE(revive.contains("level"));
    EXPECT_TRUE(revive["level"]["levelResult"]["isComplete"].get<bool>()) << revive.dump();
    EXPECT_EQ(revive["level"]["deaths"], 1);
    EXPECT_EQ(revive["level"]["panels"], json::array({"PanelRivive"}));
    ASSERT_EQ(revive["ads"]["granted"].size(), 1u);
    EXPECT_EQ(revive["ads"]["granted"][0]["placement"], "ads-rivive");
    EXPECT_EQ(revive["ads"]["requests"][0]["accepted"], true);
    EXPECT_EQ(revive["scenes"], json::array({"Loading", "Level", "Level", "Home"}));

    // The countdown runs out: the level fails with an interstitial and home opens.
    auto countdown = play("0.countdown.replay", "fail");
    ASSERT_TRUE(countdown.contains("level"));
    EXPECT_FALSE(countdown["level"]["levelResult"]["isComplete"].get<bool>());
    EXPECT_EQ(countdown["level"]["panels"], json::array({"PanelRivive"}));
    EXPECT_EQ(countdown["ads"]["interstitials"], 1);
    EXPECT_EQ(countdown["ads"]["granted"], json::array());
    EXPECT_EQ(countdown["scenes"].back(), "Home");

    // Paused over the revive panel, then restarted: a fresh level with full health, no heart
    // spent and no failure, which the level's own presses finish.
    auto restart = play("0.restart.replay", "complete");
    ASSERT_TRUE(restart.contains("level"));
    EXPECT_TRUE(restart["level"]["levelResult"]["isComplete"].get<bool>()) << restart.dump();
    EXPECT_EQ(restart["level"]["panels"], json::array({"PanelRivive", "PanelPause"}));
    EXPECT_EQ(restart["level"]["deaths"], 1);
    EXPECT_EQ(restart["level"]["fails"], 0);
    EXPECT_EQ(restart["model"]["totalHeart"], 0);
    EXPECT_EQ(restart["ads"]["requests"], json::array());
    EXPECT_EQ(restart["scenes"], json::array({"Loading", "Level", "Level", "Home"}));
    for (const auto* s : {&revive, &countdown, &restart})
        EXPECT_EQ((*s)["level"]["leakedSubscribers"], 0);
}

std::vector<std::string> DefaultOrder() {
    std::ifstream in(fs::path(BALLRUN_SOURCE_DIR) / "content" / "scenes" / "Level.json");
    auto scene = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> order;
    if (scene.is_discarded()) return order;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "LevelManager")
                order = c["m_levelsSortDefault"].get<std::vector<std::string>>();
        for (const auto& child : o.value("children", nlohmann::json::array()))
            walk(child);
    };
    for (const auto& o : scene["objects"])
        walk(o);
    return order;
}

// The level scene's default order plays every shipped level once, the tutorial first.
TEST(LevelReplays, TheDefaultOrderListsEveryShippedLevelOnce) {
    std::vector<std::string> order = DefaultOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "0");
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ShippedLevels());
}

// A new player's first level looks ahead to the first boss level of the default order, which
// the home screen's boss progress shows.
TEST(LevelReplays, TheFirstLevelLooksAheadToTheFirstBossLevel) {
    std::vector<std::string> order = DefaultOrder();
    auto boss = std::find_if(order.begin(), order.end(), IsBossLevel);
    ASSERT_NE(boss, order.end()) << "the default order holds a boss level";
    auto s = Play("--frames 700");
    ASSERT_EQ(s["scenes"].back(), "Level");
    EXPECT_EQ(s["model"]["nextBossName"], *boss);
    EXPECT_EQ(s["model"]["nexMapBoss"], boss - order.begin());
}

// No dead end: with no heart the revive panel counts down, the level fails with an
// interstitial and the home scene opens.
TEST(LevelPlay, WithoutPressesTheBallFallsIntoThePitAndTheReviveCountdownFailsTheLevel) {
    auto s = Play("--level 0 --until fail --frames 3000");
    ASSERT_TRUE(s.contains("level"));
    EXPECT_EQ(s["level"]["deaths"], 1);
    EXPECT_LE(s["level"]["health"].get<int>(), 0);
    EXPECT_FALSE(s["level"]["levelResult"]["isComplete"].get<bool>());
    EXPECT_EQ(s["level"]["panels"], nlohmann::json::array({"PanelRivive"}));
    EXPECT_LT(s["frames"].get<int>(), 3000) << "the run ends when the level fails";
    EXPECT_EQ(s["scenes"].back(), "Home");
    EXPECT_EQ(s["ads"]["interstitials"], 1);
    EXPECT_EQ(s["ads"]["requests"], nlohmann::json::array());
    EXPECT_EQ(s["level"]["leakedSubscribers"], 0);
}

}  // namespace

namespace {

// Recording a replayed run and replaying the recording gives the same run.
TEST(LevelPlay, ARecordedRunReplaysToTheSameFinalState) {
    TempDir tmp;
    const fs::path& dir = tmp.path();
    fs::path levels = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels";
    std::string record = (dir / "run.replay").string();
    auto first = Play("--level 1 --replay " + (levels / "1.replay").string() + " --record " +
                      record + " --frames 420");
    auto second = Play("--level 1 --replay " + record + " --frames 420");
    ASSERT_TRUE(first.contains("level") && second.contains("level"));
    EXPECT_EQ(first["level"]["ballPosition"], second["level"]["ballPosition"]);
    EXPECT_EQ(first["level"]["frames"], second["level"]["frames"]);
    EXPECT_NE(first["level"]["ballPosition"][0].get<float>(), 3.0f) << "the ball moved";
}

}  // namespace

namespace {

// A flat run to the house with nothing behind it: a ball that flies over the house is gone.
std::string FlatRunToTheHouse(float homeX) {
    nlohmann::json objects = nlohmann::json::array();
    auto add = [&](const char* type, float x, float y, float w, float h) {
        objects.push_back({{"id", objects.size() + 1},
                           {"name", type},
                           {"type", type},
                           {"x", x * 32},
                           {"y", y * 32},
                           {"width", w * 32},
                           {"height", h * 32},
                           {"rotation", 0},
                           {"visible", true},
                           {"point", w == 0}});
    };
    add("Ground", 0, 20, 80, 4);  // world y 0..4
    add("ball", 3, 19.5f, 0, 0);
    add("Home", homeX, 20, 0, 0);
    nlohmann::json map = {{"type", "map"},
                          {"orientation", "orthogonal"},
                          {"width", 80},
                          {"height", 24},
                          {"tilewidth", 32},
                          {"tileheight", 32},
                          {"infinite", false},
                          {"tilesets", nlohmann::json::array()},
                          {"layers",
                           {{{"id", 1},
                             {"name", "level"},
                             {"type", "objectgroup"},
                             {"visible", true},
                             {"opacity", 1},
                             {"x", 0},
                             {"y", 0},
                             {"objects", objects}}}}};
    return map.dump();
}

// However late before the house the player taps, the ball still goes in: the tap may carry
// it over the door, never past the house.
TEST(LevelPlay, ABallThatJumpsInAnyOfTheLastThirtyFramesBeforeTheHouseStillFinishes) {
    TempDir tmp;
    const float homeX = 30.0f;
    const std::string map = (tmp.path() / "run.tmj").string();
    std::ofstream(map) << FlatRunToTheHouse(homeX);
    // The ball runs at 7 units a second once it has started: the frame its front reaches the
    // door follows from where it is at one frame.
    const int probeFrame = 200;
    auto probe = Play("--level-file " + map + " --frames " + std::to_string(probeFrame));
    ASSERT_TRUE(probe.contains("level") && probe["level"]["ballPosition"].is_array());
    const float x = probe["level"]["ballPosition"][0].get<float>();
    ASSERT_GT(x, 3.5f) << "the ball runs by then";
    const int atHouse = probeFrame + static_cast<int>(std::ceil((homeX - 1.0f - x) / 7.0f * 60.0f));
    auto tapAndPlay = [&](int before) {
        const int press = atHouse - before;
        const std::string replay = (tmp.path() / "tap.replay").string();
        std::ofstream(replay) << "# ballrun input v1\ntarget 1280 720\n"
                              << press << " key space down\n"
                              << press + 1 << " key space up\n";
        return Play("--level-file " + map + " --replay " + replay + " --until complete --frames " +
                    std::to_string(atHouse + 600));
    };
    for (int before = 1; before <= 30; ++before) {
        auto s = tapAndPlay(before);
        ASSERT_TRUE(s.contains("level")) << "tap " << before << " frames before";
        EXPECT_TRUE(s["level"]["levelResult"].value("isComplete", false))
            << "tap " << before << " frames before the house: " << s["level"].dump();
    }
}

}  // namespace

namespace {

// Under the pause panel nothing reaches the ball: neither the jump key nor a tap on the dim,
// nor a finger put down while paused and lifted after; play resumes as if nothing was
// pressed.
TEST(LevelPlay, NoPressUnderThePausePanelJumpsTheBall) {
    TempDir tmp;
    const std::string map = (tmp.path() / "run.tmj").string();
    std::ofstream(map) << FlatRunToTheHouse(70.0f);
    auto play = [&](const std::string& underPanel) {
        const std::string replay = (tmp.path() / "pause.replay").string();
        std::ofstream(replay) << "# ballrun input v1\ntarget 1280 720\nafter Level\n"
                              << "200 tap GamePlayScene.ShowPanelPauseOnclick\n"
                              << underPanel << "220 tap PanelPause.CloseOnclick\n"
                              << "230 pointer up 0.050000 0.500000 1\n";
        return Play("--level-file " + map + " --replay " + replay + " --frames 300");
    };
    auto quiet = play("");
    auto pressed = play(
        "205 key space down\n206 key space up\n"
        "208 pointer down 0.050000 0.500000 0\n209 pointer up 0.050000 0.500000 0\n"
        "210 pointer down 0.050000 0.500000 1\n");
    ASSERT_TRUE(quiet.contains("level") && pressed.contains("level"));
    EXPECT_EQ(quiet["level"]["panels"], nlohmann::json::array({"PanelPause"}));
    EXPECT_EQ(pressed["level"]["panels"], quiet["level"]["panels"]);
    EXPECT_EQ(pressed["level"]["ballPosition"], quiet["level"]["ballPosition"]);
}

}  // namespace
