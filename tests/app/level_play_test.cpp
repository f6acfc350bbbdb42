#include <gtest/gtest.h>

#include <algorithm>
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

nlohmann::json Play(const std::string& args, int* exitCode = nullptr) {
    TempDir data;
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

// Every shipped level has a replay beside it that finishes it, without dying, taking every
// star the level counts through its one exit, and the level scene leaves no handler on the
// hubs when it closes.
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
        EXPECT_GE(level["stars"].get<int>(), 1) << name << ": a star level";
        EXPECT_EQ(level["remainPoint"], 0)
            << name << ": the replay takes all " << level["stars"] << " stars before the exit";
        EXPECT_EQ(level["leakedSubscribers"], 0) << name;
        EXPECT_EQ(s["storedMapLevel"], -1) << "test play stores no progress";
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

// The level scene's default order plays every shipped level once, the tutorial first.
TEST(LevelReplays, TheDefaultOrderListsEveryShippedLevelOnce) {
    std::ifstream in(fs::path(BALLRUN_SOURCE_DIR) / "content" / "scenes" / "Level.json");
    auto scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    std::vector<std::string> order;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "LevelManager")
                order = c["m_levelsSortDefault"].get<std::vector<std::string>>();
        for (const auto& child : o.value("children", nlohmann::json::array()))
            walk(child);
    };
    for (const auto& o : scene["objects"])
        walk(o);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "0");
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ShippedLevels());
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
