#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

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
        ASSERT_TRUE(store.Flush());
    }
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + data.string() +
                        " --frames 90 --summary -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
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
    EXPECT_EQ(m["unlockSkins"], nlohmann::json::parse("[3, 7]"));
}

TEST(SmokeRun, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
    TempDir tmp;
    const fs::path& data = tmp.path();
    {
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
    int quarantined = 0;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().find("damaged") != std::string::npos) ++quarantined;
    EXPECT_EQ(quarantined, 1);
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
        auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " +
                            (tmp.path() / settings[i]).string() +
                            " --scene sandbox --frames 30 --msaa " + settings[i] +
                            " --screenshot " + shot.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        shots[i] = test_support::ReadText(shot);
        ASSERT_FALSE(shots[i].empty());
    }
    EXPECT_EQ(shots[0], shots[1]);
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " + tmp.path().string() +
                        " --frames 1 --msaa 3 2>&1");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("--msaa"), std::string::npos) << r.output;
}

}  // namespace
