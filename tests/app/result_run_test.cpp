#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/settings_store.h"
#include "tests/app/game_run.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ballrun::testing::GameRun;
using ballrun::testing::Start;
using nlohmann::json;
using test_support::TempDir;

// Level 0's presses as they count from the level scene's start, recorded from its replay.
std::string LevelZeroPresses(const fs::path& dir) {
    const fs::path recorded = dir / "level-0.replay";
    GameRun level =
        Start(dir, "--level 0 --replay " +
                       (fs::path(BALLRUN_SOURCE_DIR) / "content/levels/0.replay").string() +
                       " --record " + recorded.string() + " --until complete --frames 3000");
    EXPECT_EQ(level.exitCode, 0) << level.log;
    const std::string presses = test_support::ReadText(recorded);
    const size_t from = presses.find("after Level");
    return from == std::string::npos ? std::string() : presses.substr(from);
}

// Launch, home, play, level 0, home again, then `home` (lines after the return home).
fs::path WriteReplay(const fs::path& dir, const std::string& levelPresses,
                     const std::string& home) {
    const fs::path file = dir / "run.replay";
    std::ofstream(file)
        << "# ballrun input v1\ntarget 1280 720\nafter Home\n10 tap MainScene.PlayOnclick\n"
        << levelPresses << "after Home\n"
        << home;
    return file;
}

// What the settings file holds, as the next start would read it.
struct Stored {
    int coins, hearts, keys, dailyCount;
    std::string dailyTime;
};
Stored ReadStored(const fs::path& data) {
    engine::SettingsStore s(data / "settings.json", engine::SettingsStore::Access::ReadOnly);
    return {s.GetInt("user-coin", -1), s.GetInt("user-heart", -1), s.GetInt("key-quantity", -1),
            s.GetInt("daily-rewards-count", -9), s.GetString("daily-rewards-time", "")};
}

// The first level from a fresh data directory, home again, the double reward for a video,
// then the daily reward claimed: the balances, the result and the stored keys at each step
// (each step a run of the same inputs, stopped later).
TEST(ResultRun, AFirstLevelsRewardDoubledForAVideoThenTheDailyReward) {
    TempDir tmp;
    const std::string presses = LevelZeroPresses(tmp.path());
    ASSERT_FALSE(presses.empty());
    const fs::path replay = WriteReplay(tmp.path(), presses,
                                        "30 tap MainScene.X2LevelRewardOnclick\n"
                                        "460 tap MainScene.DailyRewardOnclick\n"
                                        "500 tap PopupDailyReward.ClaimOnclick\n"
                                        "530 tap PopupDailyReward.CloseOnclick\n");
    const json remote = {{"FORCE_PLAY_BEGIN", false}, {"LEVEL_SHOW_X2_LEVEL_REWARD", 0}};
    TempDir wholeDir, backDir, doubledDir;
    auto run = [&](TempDir& dir, int frames) {
        GameRun r =
            Start(dir.path(), "--replay " + replay.string() + " --frames " + std::to_string(frames),
                  remote);
        EXPECT_EQ(r.exitCode, 0) << frames << " frames: " << r.log;
        return std::make_pair(r, ReadStored(dir.path() / "data"));
    };
    // The double's request fixes where the home screen's frames begin.
    auto [whole, storedAtEnd] = run(wholeDir, 3000);
    ASSERT_FALSE(whole.summary["ads"]["requests"].empty()) << whole.summary.dump(2);
    const int home = whole.summary["ads"]["requests"][0]["frame"].get<int>() - 30;

    auto [back, stored] = run(backDir, home + 20);
    const json& result = back.summary["home"]["result"];
    ASSERT_TRUE(result.is_object()) << back.summary.dump(2);
    EXPECT_EQ(result["caption"], "Complete Tutorial");
    EXPECT_EQ(result["complete"], true);
    EXPECT_EQ(result["coins"], 25) << "five coins picked up, five each";
    EXPECT_EQ(result["x2Offered"], true);
    EXPECT_EQ(result["x2Video"], true);
    EXPECT_EQ(result["x2Taken"], false);
    EXPECT_EQ(back.summary["model"]["totalCoin"], 25);
    EXPECT_EQ(stored.coins, 25);
    EXPECT_EQ(stored.dailyCount, -9) << "nothing claimed yet";

    // The video (five seconds) has paid and the bonus coins have reached the counter.
    auto [doubled, storedDoubled] = run(doubledDir, home + 450);
    EXPECT_EQ(doubled.summary["home"]["result"]["x2Taken"], true);
    EXPECT_EQ(doubled.summary["model"]["totalCoin"], 35) << "twice the five coins once more";
    EXPECT_EQ(doubled.summary["home"]["coins"], 35) << "the counter has run up";
    EXPECT_EQ(storedDoubled.coins, 35);
    EXPECT_EQ(doubled.summary["ads"]["granted"].size(), 1u);

    EXPECT_EQ(whole.summary["model"]["totalCoin"], 1035);
    EXPECT_EQ(whole.summary["model"]["totalHeart"], 0);
    EXPECT_EQ(whole.summary["model"]["keyQuantity"], 0);
    EXPECT_EQ(storedAtEnd.coins, 1035);
    EXPECT_EQ(storedAtEnd.hearts, 0);
    EXPECT_EQ(storedAtEnd.keys, 0);
    EXPECT_EQ(storedAtEnd.dailyCount, 0);
    EXPECT_FALSE(storedAtEnd.dailyTime.empty());
    EXPECT_GT(std::stod(storedAtEnd.dailyTime), 1.6e9) << storedAtEnd.dailyTime;
    EXPECT_EQ(whole.summary["home"]["popups"], json::parse(R"(["DailyReward"])"));
    EXPECT_TRUE(whole.summary["home"]["popupQueue"].empty());
    EXPECT_TRUE(whole.summary["home"]["popupsOpen"].empty());
}

// Three treasure keys in hand after a level: the chest popup comes by itself; three chests
// open, the keys run out, and the same seed deals the same gifts.
TEST(ResultRun, TheTreasureChestOpensWithThreeKeysAndTheSeedRepeatsIt) {
    TempDir tmp;
    const std::string presses = LevelZeroPresses(tmp.path());
    ASSERT_FALSE(presses.empty());
    const fs::path replay = WriteReplay(tmp.path(), presses,
                                        "90 tap PopupTreasure.ItemOnclick 0\n"
                                        "130 tap PopupTreasure.ItemOnclick 0\n"
                                        "170 tap PopupTreasure.ItemOnclick 0\n"
                                        "220 tap PopupTreasure.ItemOnclick 0\n");
    auto play = [&](TempDir& dir) {
        fs::create_directories(dir.path() / "data");
        {
            engine::SettingsStore store(dir.path() / "data" / "settings.json");
            store.SetInt("key-quantity", 3);
            EXPECT_TRUE(store.Flush());
        }
        // Stopped with the popup still open, after the last tap.
        GameRun r = Start(dir.path(), "--seed 11 --replay " + replay.string() + " --frames 1300",
                          {{"FORCE_PLAY_BEGIN", false}});
        EXPECT_EQ(r.exitCode, 0) << r.log;
        return r;
    };
    TempDir first, second;
    GameRun a = play(first);
    const json& home = a.summary["home"];
    ASSERT_TRUE(home.is_object()) << a.summary.dump(2);
    EXPECT_EQ(home["popups"], json::parse(R"(["Treasure"])"));
    EXPECT_EQ(home["popupsOpen"], json::parse(R"(["Treasure"])"));
    EXPECT_EQ(a.summary["model"]["keyQuantity"], 0);
    EXPECT_EQ(ReadStored(first.path() / "data").keys, 0);
    const int coins = a.summary["model"]["totalCoin"].get<int>() - 25;
    const int hearts = a.summary["model"]["totalHeart"].get<int>();
    const size_t skins = a.summary["model"]["unlockSkins"].size() - 1;
    // Three gifts: the skin or 1-3 hearts or 100-500 coins each.
    EXPECT_EQ(skins + (hearts > 0 ? 1 : 0) + (coins > 0 ? 1 : 0) > 0, true);
    EXPECT_LE(hearts, 9);
    EXPECT_EQ(coins % 100, 0);
    EXPECT_LE(coins, 1500);
    for (const char* b : {"PopupTreasure.BackOnclick", "PopupTreasure.GetKeyOnclick"})
        EXPECT_NE(std::find(home["buttons"].begin(), home["buttons"].end(), b),
                  home["buttons"].end())
            << b;
    GameRun b = play(second);
    EXPECT_EQ(b.summary["model"], a.summary["model"]) << "the same seed, the same gifts";
}

}  // namespace
