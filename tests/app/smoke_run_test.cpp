/*
 * Starts the game executable headless as a separate process on a temporary data directory and
 * checks what comes out: exit code, JSON summary, stored settings, log, analytics events and
 * screenshots. Tests that need a player write settings.json first, directly or through
 * StorePlayer, and flush it before the launch, because the two processes share only the disk.
 * Afterwards they read the files again, by value through StoredValues or byte for byte, to tell
 * progress that was saved from progress that stayed in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/settings_store.h"
#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ballrun::testing::RunProcess;
using test_support::TempDir;

TEST(SmokeRun, BootsToTheHomeSceneAndReportsThePlayerData) {
    TempDir tmp;
    const fs::path& data = tmp.path();
    {
        // A returning player: progress already stored.
        engine::SettingsStore store(data / "settings.json");
        store.SetInt("user-coin", 1234);
        store.SetInt("map-level", 4);
        store.SetString("unlock-skins", "3,7");
        // The game reads the file and not this object, so the values must be on disk before the
        // process starts.
        ASSERT_TRUE(store.Flush());
    }
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + data.string() +
                        " --frames 90 --summary -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // With exceptions turned off, output that is not JSON gives a discarded value, and the next
    // assertion can print the raw text.
    auto s = nlohmann::json::parse(r.output, nullptr, false);
    ASSERT_FALSE(s.is_discarded()) << r.output;
    EXPECT_EQ(s["frames"], 90);
    ASSERT_GE(s["scenes"].size(), 2u);
    EXPECT_EQ(s["scenes"][0], "Loading");
    EXPECT_EQ(s["scenes"][1], "Home");
    EXPECT_EQ(s["storedMapLevel"], 4);
    const auto& m = s["model"];
    for (const char* key :
         {"currentSkin", "unlockSkins", "totalCoin", "totalHeart", "nexMapBoss", "lastMapBoss",
          "nextBossName", "spinQuatity", "keyQuantity", "subscription", "removeAds"})
        EXPECT_TRUE(m.contains(key)) << key;
    EXPECT_EQ(m["totalCoin"], 1234);
    // The stored text "3,7" comes back as an array of numbers in the same order.
    EXPECT_EQ(m["unlockSkins"], nlohmann::json::parse("[3, 7]"));
}

TEST(SmokeRun, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
    TempDir tmp;
    const fs::path& data = tmp.path();
    {
        // The text breaks off inside the values object, so it cannot parse as JSON.
        std::FILE* f = std::fopen((data / "settings.json").c_str(), "w");
        std::fputs("{\"format\": \"ballrun-settings\", \"values\": {", f);
        std::fclose(f);
    }
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + data.string() +
                        " --frames 30 --summary - 2>/dev/null");
    ASSERT_EQ(r.exitCode, 0);
    auto s = nlohmann::json::parse(r.output, nullptr, false);
    ASSERT_FALSE(s.is_discarded()) << r.output;
    EXPECT_EQ(s["model"]["totalCoin"], 0);
    // Exactly one file may carry the mark: none would mean the damaged save was lost, two that it
    // was put aside twice.
    int quarantined = 0;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().find("damaged") != std::string::npos) ++quarantined;
    EXPECT_EQ(quarantined, 1);
}

// A stored skin the game has none of is replaced by one the player owns, which the next save
// stores; a skin worn without being owned (a tried one) stays.
TEST(SmokeRun, AStoredSkinThatIsNoSkinFallsBackToAnOwnedOne) {
    // Each row gives the stored skin, the one expected after the start, and whether a log message
    // is expected. 99 and -1 name no skin and become 7; 4 exists but is not owned and stays; 3 is
    // owned and stays.
    struct Case {
        int stored;
        int worn;
        bool logged;
    } cases[] = {{99, 7, true}, {-1, 7, true}, {4, 4, false}, {3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir tmp;
        const fs::path& data = tmp.path();
        {
            engine::SettingsStore store(data / "settings.json");
            store.SetInt("current-skin", c.stored);
            // 7 stands before 3 here, so the fallback expected above is the first in the list, not
            // the lowest number.
            store.SetString("unlock-skins", "7,3");
            store.SetInt("map-level", 0);
            ASSERT_TRUE(store.Flush());
        }
        // Standard error goes to a file of its own, which keeps log lines out of the JSON and lets
        // the message be searched for below.
        auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + data.string() +
                            " --frames 30 --summary - 2>" + (data / "log.txt").string());
        ASSERT_EQ(r.exitCode, 0);
        auto s = nlohmann::json::parse(r.output, nullptr, false);
        ASSERT_FALSE(s.is_discarded()) << r.output;
        EXPECT_EQ(s["model"]["currentSkin"], c.worn);
        const std::string log = test_support::ReadText(data / "log.txt");
        // Both sides are booleans, so this one check demands the message for 99 and -1 and its
        // absence for 4 and 3.
        EXPECT_EQ(log.find("\"current-skin\" of " + std::to_string(c.stored) + " names no skin") !=
                      std::string::npos,
                  c.logged)
            << log;
        // The default of 0 matches no expected skin, so a missing key fails too.
        engine::SettingsStore stored(data / "settings.json",
                                     engine::SettingsStore::Access::ReadOnly);
        EXPECT_EQ(stored.GetInt("current-skin", 0), c.worn);
    }
}

// A returning player's data directory, and its settings file's bytes.
std::string StorePlayer(const fs::path& data) {
    engine::SettingsStore store(data / "settings.json");
    store.SetInt("user-coin", 25);
    store.SetInt("user-heart", 2);
    store.SetInt("key-quantity", 1);
    store.SetInt("map-level", 4);
    store.SetString("unlock-skins", "3,7");
    store.SetInt("sound-setting", 0);
    // ASSERT_TRUE returns without a value and cannot be used in a function that returns a string.
    EXPECT_TRUE(store.Flush());
    return test_support::ReadText(data / "settings.json");
}

// Gives null instead of throwing when the file does not hold a JSON object.
nlohmann::json StoredValues(const fs::path& data) {
    auto doc =
        nlohmann::json::parse(test_support::ReadText(data / "settings.json"), nullptr, false);
    return doc.is_object() ? doc["values"] : nlohmann::json();
}

// Runs that never load the player's data (or load it and change nothing) and test play, which
// changes it in memory only: every stored value stays as it was, and no file is put aside.
TEST(SmokeRun, RunsThatStoreNoProgressLeaveThePlayerDataAsItWas) {
    for (const char* args : {"--scene sandbox --frames 30", "--frames 0", "--frames 1",
                             "--level 0 --frames 900"}) {  // the last dies and spends a heart
        SCOPED_TRACE(args);
        TempDir tmp;
        const fs::path& data = tmp.path();
        StorePlayer(data);
        const nlohmann::json stored = StoredValues(data);
        auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + data.string() +
                            " --summary - " + args + " 2>/dev/null");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json after = StoredValues(data);
        // Only keys stored beforehand are compared, so a run may add new ones; a key that vanished
        // reads as null and fails.
        for (const auto& [key, value] : stored.items())
            EXPECT_EQ(after.value(key, nlohmann::json()), value) << key;
        // The trailing dot keeps settings.json itself from matching; only names that continue
        // after it count.
        for (auto& e : fs::directory_iterator(data))
            EXPECT_EQ(e.path().filename().string().find("settings.json."), std::string::npos)
                << e.path();
    }
}

// Test play of a level of the default order runs as that map level: the result, the start and
// the completion reports name it, and what it credits never reaches the disk.
TEST(SmokeRun, TestPlayReportsTheLevelPlayedAndStoresNothing) {
    TempDir tmp;
    const fs::path& data = tmp.path();
    const std::string stored = StorePlayer(data);
    const std::string replay = std::string(BALLRUN_SOURCE_DIR) + "/content/levels/3.replay";
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + data.string() +
                        " --summary - --level 3 --replay " + replay +
                        " --until complete --frames 6000 2>/dev/null");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto s = nlohmann::json::parse(r.output, nullptr, false);
    ASSERT_FALSE(s.is_discarded()) << r.output;
    const auto& result = s["level"]["levelResult"];
    EXPECT_EQ(result["isComplete"], true);
    // Level 3 on the command line is map level 4 in the result, while realMapLevel keeps the 3.
    EXPECT_EQ(result["mapLevel"], 4);
    EXPECT_EQ(result["realMapLevel"], 3);
    // These are the coins from StorePlayer, so the run did load the player's data.
    EXPECT_EQ(result["oldCoin"], 25);
    EXPECT_GT(s["model"]["totalCoin"].get<int>(), 25) << "credited in memory";
    // Compares bytes, so even rewriting the same values in another layout would fail.
    EXPECT_EQ(test_support::ReadText(data / "settings.json"), stored);
    EXPECT_EQ(s["storedMapLevel"], 4);
    std::vector<std::string> reports;
    std::ifstream events(data / "analytics-events.jsonl");
    // Each line is a JSON document of its own. Lines that do not parse or carry no level are
    // passed over; the rest become text such as "LEVEL_START 3".
    for (std::string line; std::getline(events, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.contains("params") && e["params"].contains("level"))
            reports.push_back(e["event"].get<std::string>() + " " + e["params"]["level"].dump());
    }
    // Comparing whole vectors also catches a repeated report or a wrong order.
    EXPECT_EQ(reports, (std::vector<std::string>{"LEVEL_START 3", "COMPLETE_LEVEL 3"}));
}

}  // namespace

namespace {

// Multisampling is the window's business: the software screenshot is the same picture at
// every setting, and a setting the window cannot take is refused before anything runs.
TEST(SmokeRun, MultisamplingLeavesTheSoftwareScreenshotAlone) {
    TempDir tmp;
    std::string shots[2];
    const char* settings[2] = {"0", "4"};
    for (int i = 0; i < 2; ++i) {
        const fs::path shot = tmp.path() / (std::string("shot-") + settings[i] + ".png");
        // Each setting gets its own data directory, so the second run finds nothing left by the
        // first.
        auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " +
                            (tmp.path() / settings[i]).string() +
                            " --scene sandbox --frames 30 --msaa " + settings[i] +
                            " --screenshot " + shot.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        shots[i] = test_support::ReadText(shot);
        // Without this, two empty pictures would compare equal.
        ASSERT_FALSE(shots[i].empty());
    }
    EXPECT_EQ(shots[0], shots[1]);
    // RunProcess collects standard output only, so standard error is joined to it for the search
    // below.
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + tmp.path().string() +
                        " --frames 1 --msaa 3 2>&1");
    EXPECT_NE(r.exitCode, 0);
    // A nonzero exit could have other causes; the option's name in the output ties it to the
    // refused setting.
    EXPECT_NE(r.output.find("--msaa"), std::string::npos) << r.output;
}

}  // namespace
