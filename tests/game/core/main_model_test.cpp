/*
 * Checks how MainModel loads, changes and saves the player's data, and how it works out map levels
 * and the next boss. Tests put values in the settings or the model, call a load or an operation,
 * then compare the fields with the stored keys. Loading comes first wherever a write is expected,
 * since operations before it must leave the file untouched. The wrap arithmetic depends on no
 * stored state, so its test does without the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "engine/content/settings.h"
#include "engine/core/log.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::MainModel;
using engine::Settings;

// Opens the settings but loads nothing, so each test decides whether the player data counts as
// loaded.
class MainModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings::Open(dir);
        MainModel::ResetForTests();
    }
    void TearDown() override {
        Settings::Close();
        MainModel::ResetForTests();
    }
    test_support::TempDir tmp;
    // Must stay below tmp: members are initialised in the order of declaration, and this one reads
    // tmp.
    const std::filesystem::path dir = tmp.path();
};

TEST_F(MainModelTest, NewPlayerDefaults) {
    MainModel::LoadConfig("{}");
    EXPECT_TRUE(MainModel::configLoaded);
    EXPECT_EQ(MainModel::GetMapLevel(), 0);
    EXPECT_EQ(MainModel::currentSkin, 3);
    EXPECT_EQ(MainModel::unlockSkins, std::vector<int>{3});
    EXPECT_EQ(MainModel::totalCoin, 0);
    EXPECT_EQ(MainModel::nexMapBoss, -1);
    EXPECT_EQ(MainModel::lastMapBoss, 0);
    // The three checks of this call show that the tutorial needs both the flag and map level 0: it
    // is off without the flag, on with it, and off again at map level 1.
    EXPECT_FALSE(MainModel::CheckForcePlayTutorial());
    MainModel::forcePlayBegin = true;
    EXPECT_TRUE(MainModel::CheckForcePlayTutorial());
    // The argument is the level just finished, and the model moves to the one after it, so 0 gives
    // 1.
    MainModel::SaveMapLevel(0);
    EXPECT_EQ(MainModel::GetMapLevel(), 1);
    EXPECT_FALSE(MainModel::CheckForcePlayTutorial());
    EXPECT_EQ(MainModel::GetUnlockRescueSkin(), -1);
}

TEST_F(MainModelTest, UnlockSkinsTextRoundTrips) {
    MainModel::LoadConfig("{}");
    MainModel::unlockSkins = {3, 7, 12};
    MainModel::SaveAllInfo();
    EXPECT_EQ(Settings::GetString("unlock-skins"), "3,7,12");
    MainModel::unlockSkins.clear();
    MainModel::SaveAllInfo();  // an empty list leaves the stored text alone
    EXPECT_EQ(Settings::GetString("unlock-skins"), "3,7,12");
    // Loading does not remove duplicates, so code that reads the list must accept a skin that
    // appears twice.
    Settings::SetString("unlock-skins", "3,3");
    MainModel::LoadUserInfo();
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 3}));
    Settings::SetString("unlock-skins", "3,x,,9");  // damaged text keeps the readable skins
    MainModel::LoadUserInfo();
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 9}));
}

TEST_F(MainModelTest, PersistentOperationsSaveAtOnce) {
    MainModel::LoadConfig("{}");
    MainModel::UpdateTotalCoin(250);
    MainModel::UpdateTotalCoin(-300);  // no clamp
    MainModel::UpdateHeart(2);
    MainModel::BuySkin(7);
    MainModel::Subscribe(true);
    MainModel::RemoveAds();
    MainModel::UpdateKeyTreasure(3);
    Settings::Close();  // reopen from disk
    Settings::Open(dir);
    // Clears the values held in memory, so what is checked below can only have come from the file.
    MainModel::ResetForTests();
    MainModel::LoadConfig("{}");
    // 250 - 300 = -50, and the negative total also survives the trip through the file.
    EXPECT_EQ(MainModel::totalCoin, -50);
    EXPECT_EQ(MainModel::totalHeart, 2);
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 7}));
    EXPECT_TRUE(MainModel::subscription);
    EXPECT_TRUE(MainModel::removeAds);
    EXPECT_EQ(MainModel::keyQuantity, 3);
    Settings::SetInt("subscription", 2);  // only exactly 1 is true
    MainModel::LoadUserInfo();
    EXPECT_FALSE(MainModel::subscription);
}

// The sandbox, a run stopped before the loading scene, anything that never read the player's
// data: none of the operations that save may write the built-in defaults over it.
TEST_F(MainModelTest, NothingIsWrittenBeforeThePlayerDataIsLoaded) {
    Settings::SetInt("user-coin", 25);
    Settings::SetInt("map-level", 4);
    // Puts the two seeded values on disk, so that the text read next is a true baseline.
    ASSERT_TRUE(Settings::Flush());
    const std::string stored = test_support::ReadText(dir / "settings.json");
    MainModel::SaveAllInfo();
    MainModel::SaveMapLevel(9);
    MainModel::UpdateTotalCoin(10);
    MainModel::UpdateHeart(1);
    MainModel::BuySkin(7);
    MainModel::Subscribe(true);
    MainModel::RemoveAds();
    MainModel::UpdateKeyTreasure(2);
    MainModel::FindNextBossLevel({"1", "boss-1"});
    ballrun::MainController::BonusCoin(500);
    ballrun::SoundManager::OnApplicationQuit();
    // The file is compared after closing, so a write made as late as Close would be noticed too.
    Settings::Close();
    EXPECT_EQ(test_support::ReadText(dir / "settings.json"), stored);
}

// Stored values are well-formed integers but may be anything: each out of its range is read
// as the nearest valid one, with one log line naming the key.
TEST_F(MainModelTest, OutOfRangeStoredValuesAreBroughtIntoRangeOnLoad) {
    const int maxLevel = ballrun::PlayerData::kMaxMapLevel;
    // The value is read through a function because it must be fetched after the load, not when the
    // table is built.
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {"map-level", -2, [] { return MainModel::GetMapLevel(); }, 0},
        {"map-level", INT_MIN, [] { return MainModel::GetMapLevel(); }, 0},
        {"map-level", INT_MAX, [] { return MainModel::GetMapLevel(); }, maxLevel + 1},
        {"next-map-boss", -7, [] { return MainModel::nexMapBoss; }, -1},
        {"next-map-boss", INT_MAX, [] { return MainModel::nexMapBoss; }, maxLevel},
        {"prev-map-boss", -3, [] { return MainModel::lastMapBoss; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        MainModel::ResetForTests();
        // Removes the key of the previous case; left behind, it would add its own log line and
        // spoil the count of one.
        Settings::DeleteAll();
        Settings::SetInt(c.key, c.stored);
        engine::LogCapture log;
        MainModel::LoadConfig("{}");
        EXPECT_EQ(c.read(), c.expected);
        // Keys that are absent must load silently, so the single line can only be about the key of
        // this case.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
        EXPECT_TRUE(log.Contains(c.key)) << log.text();
        // The boss look-ahead works from the map level read: no entry outside the list.
        MainModel::FindNextBossLevel({"1", "2", "boss-1", "3"});
        EXPECT_EQ(MainModel::nextBossName, "boss-1");
    }
}

TEST_F(MainModelTest, TotalsStopAtTheLimitsInsteadOfWrapping) {
    MainModel::LoadConfig("{}");
    struct Case {
        // A pointer to the static field lets one loop cover coins, hearts, keys and spins.
        int* total;
        std::function<void(int)> add;
        int start, amount, expected;
    } cases[] = {
        {&MainModel::totalCoin, MainModel::UpdateTotalCoin, INT_MAX - 10, 100, INT_MAX},
        {&MainModel::totalCoin, MainModel::UpdateTotalCoin, INT_MIN + 10, -100, INT_MIN},
        {&MainModel::totalHeart, MainModel::UpdateHeart, INT_MAX, 1, INT_MAX},
        {&MainModel::keyQuantity, MainModel::UpdateKeyTreasure, INT_MAX - 1, 5, INT_MAX},
        {&MainModel::spinQuatity, ballrun::MainController::UpdateSpin, INT_MAX, 2, INT_MAX},
        {&MainModel::totalCoin, ballrun::MainController::BonusCoin, 7, -3, 4},
    };
    for (const auto& c : cases) {
        *c.total = c.start;
        // INT_MAX - 10 plus 100 has to stop at INT_MAX. A plain int addition would overflow, which
        // is undefined in C++. The last row, 7 - 3 = 4, shows that ordinary sums are unaffected.
        c.add(c.amount);
        EXPECT_EQ(*c.total, c.expected) << c.start << " + " << c.amount;
    }
}

TEST_F(MainModelTest, LevelStateAndHealth) {
    MainModel::keyQuantity = 4;
    MainModel::remainPoint = 9;
    // Starting a level copies the key count of 4 into levelTreasureKeys and creates a level
    // result, but leaves remainPoint as it was.
    MainModel::InitGameInfo();
    EXPECT_EQ(MainModel::health, 100);
    EXPECT_EQ(MainModel::levelTreasureKeys, 4);
    EXPECT_EQ(MainModel::remainPoint, 9);
    EXPECT_FALSE(MainModel::savePoint.has_value());
    ASSERT_TRUE(MainModel::levelResult.has_value());
    MainModel::health = 50;
    // Health is given as a share of 100. It is not held at zero, so -10 gives -0.1 and a caller
    // that draws a bar must expect a negative share.
    EXPECT_FLOAT_EQ(MainModel::GetRemainHealth(), 0.5f);
    MainModel::health = -10;
    EXPECT_FLOAT_EQ(MainModel::GetRemainHealth(), -0.1f);
    MainModel::AddKey("red");
    MainModel::AddKey("red");
    // Keys are counted by name: after two adds, one removal still leaves one, and the second
    // removal takes the last.
    MainModel::RemoveKey("red");
    EXPECT_TRUE(MainModel::HasKey("red"));
    MainModel::RemoveKey("red");
    EXPECT_FALSE(MainModel::HasKey("red"));
}

// The first step back subtracts the list length L and later steps subtract L - 1, until the result
// is below L. With L = 10, 20 goes to 10 and then to 1, and 29 goes to 19, 10 and 1. Entry 0 is
// therefore reached only at m = 0 and m = 10.
TEST(MapLevelWrap, FirstPassCoversAllLaterPassesSkipEntryZero) {
    struct Case {
        int m, expected;
    } cases[] = {{0, 0}, {9, 9}, {10, 0}, {19, 9}, {20, 1}, {28, 9}, {29, 1}, {37, 9}, {38, 1}};
    for (auto c : cases)
        EXPECT_EQ(MainModel::WrapMapLevel(c.m, 10), c.expected) << c.m;
    // 5 - 1 = 4 is still not below 1, but from then on each step subtracts 0, so an iteration
    // limit has to end the loop.
    EXPECT_EQ(MainModel::WrapMapLevel(5, 1), 4) << "L = 1: later passes subtract nothing";
    // The first step subtracts 0 and the next 1000 subtract -1, so 7 grows to 1007.
    EXPECT_EQ(MainModel::WrapMapLevel(7, 0), 1007) << "L = 0 stops after 1001 iterations";
    EXPECT_EQ(MainModel::WrapMapLevel(25, 10), 6);
}

TEST_F(MainModelTest, FindNextBossLevelExamples) {
    MainModel::LoadConfig("{}");
    const std::vector<std::string> list = {"1", "2", "boss-1", "3"};
    MainModel::SaveMapLevel(0);  // map level 1
    MainModel::FindNextBossLevel(list);
    EXPECT_EQ(MainModel::nextBossName, "boss-1");
    EXPECT_EQ(MainModel::nexMapBoss, 2);
    EXPECT_EQ(MainModel::lastMapBoss, 0);
    EXPECT_EQ(Settings::GetInt("next-map-boss"), 2);

    MainModel::SaveMapLevel(2);  // map level 3
    MainModel::FindNextBossLevel(list);
    // From map level 3 the search passes 3, 4 and 5, which wrap to entries 3, 0 and 1, and stops
    // at 6, which wraps to entry 2. The stored number is the unwrapped map level, not the index in
    // the list.
    EXPECT_EQ(MainModel::nexMapBoss, 6);
    // The boss that was next before the call becomes the last one.
    EXPECT_EQ(MainModel::lastMapBoss, 2);

    MainModel::nexMapBoss = 42;
    MainModel::FindNextBossLevel({"a", "b"});  // no boss entries: nothing changes
    EXPECT_EQ(MainModel::nexMapBoss, 42);
    // The stored 6 shows that the 42 set in memory was not saved either.
    EXPECT_EQ(Settings::GetInt("next-map-boss"), 6);

    // The stored map level is 3 by now, so reading it would replace this -7.
    MainModel::mapLevel = -7;
    MainModel::FindNextBossLevel({});  // with no remote order: not even the map level is read
    EXPECT_EQ(MainModel::mapLevel, -7);
}

TEST_F(MainModelTest, RescueSkinIsOfferedAfterItsLevel) {
    // The second entry has text for its level. It must neither be offered nor keep the first entry
    // from being found.
    MainModel::LoadConfig(
        R"({"rescue_skins": [{"skin": 21, "level": 4}, {"skin": 22, "level": "x"}]})");
    MainModel::SaveMapLevel(3);
    // Finishing level 3 leads to map level 4, one too early for a skin tied to level 4.
    EXPECT_EQ(MainModel::GetUnlockRescueSkin(), -1);
    MainModel::SaveMapLevel(4);  // map level 5, right after level 4
    EXPECT_EQ(MainModel::GetUnlockRescueSkin(), 21);
    // The offer is worked out from this text at the time of the call, and text that cannot be
    // parsed gives -1, the same as no offer.
    MainModel::storeConfig = "not json";
    EXPECT_EQ(MainModel::GetUnlockRescueSkin(), -1);
}

}  // namespace
