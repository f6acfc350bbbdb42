/*
 * Drives the daily reward popup from outside: opens it by activating its object, clicks the claim
 * buttons, and reads back the coins, hearts and skins in MainModel, the two stored settings and
 * the tile marks. Time comes from a replaceable clock, so a test reaches another date by assigning
 * `now` before it shows the popup again. The doubled claim also goes through AdsManager to a fake
 * ad network, and pays only after the test has played the video to its end. The last test checks
 * the text form of the stored time by itself.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/services.h"
#include "game/core/main_model.h"
#include "game/home/popup_daily_reward.h"
#include "game/services/ads_manager.h"

namespace {

using ballrun::MainModel;
using ballrun::PopupDailyReward;
using engine::GameObject;
using engine::Settings;

// Seconds since 1970 of a local date and time (the device's time zone).
double Local(int year, int month, int day, int hour = 12, int minute = 0) {
    // tm counts years from 1900 and months from zero, so 2024, 3 becomes 124 and 2. With tm_isdst
    // at -1, mktime decides itself whether daylight saving applies, which keeps the hour a wall
    // clock hour in any time zone.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

// The popup with its seven tiles (each with "glow" and "check") and both buttons, over a fake
// ad network; its clock is `now`.
class DailyRewardTest : public ::testing::Test {
  protected:
    // Stored settings are wiped before MainModel loads, so each test starts from a new player. The
    // popup's object is inactive before the component goes on, which leaves time to fill in tiles
    // and buttons ahead of the first Show.
    void SetUp() override {
        engine::Time::Reset();
        Settings::DeleteAll();
        engine::platform::Services::Install({&sdk, nullptr, nullptr});
        MainModel::ResetForTests();
        MainModel::LoadUserInfo();
        // The lambda reads `now` at each call, so a later assignment takes effect at once. It
        // holds this fixture's address, hence the reset in TearDown.
        PopupDailyReward::s_clock = [this] { return now; };
        engine::SceneManager::CreateEmptyScene("Home");
        GameObject::Create("Services")->AddComponent<ballrun::AdsManager>();
        popupObject = GameObject::Create("DailyReward");
        popupObject->SetActive(false);
        popup = popupObject->AddComponent<PopupDailyReward>();
        for (int i = 0; i < 7; ++i) {
            GameObject* tile = GameObject::Create("day" + std::to_string(i + 1), popupObject);
            GameObject::Create("glow", tile);
            GameObject::Create("check", tile);
            popup->m_days.push_back(tile);
        }
        popup->m_buttonClaim =
            GameObject::Create("claim", popupObject)->AddComponent<engine::ui::Button>();
        popup->m_buttonClaimX2 =
            GameObject::Create("claimx2", popupObject)->AddComponent<engine::ui::Button>();
    }
    // The scene goes first, while the clock and the fake network its objects may use are still in
    // place.
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::platform::Services::ResetToFakes();
        PopupDailyReward::s_clock = nullptr;
        Settings::DeleteAll();
        MainModel::ResetForTests();
    }
    void Show() { popupObject->SetActive(true); }
    void Hide() { popupObject->SetActive(false); }
    // Per tile: 'G' glow, 'C' check, 'B' both, '.' neither.
    std::string Tiles() const {
        std::string out;
        for (const auto& t : popup->m_days) {
            // activeSelf reads the mark's own flag, so the result is the same whether the popup is
            // open or hidden.
            const bool glow = t->FindChild("glow")->activeSelf();
            const bool check = t->FindChild("check")->activeSelf();
            out += glow && check ? 'B' : glow ? 'G' : check ? 'C' : '.';
        }
        return out;
    }
    bool ButtonsActive() const {
        return popup->m_buttonClaim->interactable() && popup->m_buttonClaimX2->interactable();
    }

    engine::platform::FakeAdsSdk sdk;
    GameObject* popupObject = nullptr;
    PopupDailyReward* popup = nullptr;
    double now = Local(2024, 3, 4);
};

TEST_F(DailyRewardTest, AFirstClaimPaysDayOneAndWaitsForTheNextDate) {
    Show();
    EXPECT_EQ(Tiles(), "G......");
    EXPECT_TRUE(ButtonsActive());
    popup->ClaimOnclick();
    EXPECT_EQ(MainModel::totalCoin, 1000);
    EXPECT_EQ(Tiles(), "B......");
    EXPECT_FALSE(ButtonsActive());
    // The fallback of -9 tells a missing key from a stored 0, the index of the first day.
    EXPECT_EQ(Settings::GetInt(PopupDailyReward::KEY_COUNT, -9), 0);
    EXPECT_EQ(Settings::GetString(PopupDailyReward::KEY_TIME), PopupDailyReward::FormatTime(now));
    popup->ClaimOnclick();  // the same date: only the click
    EXPECT_EQ(MainModel::totalCoin, 1000);
    EXPECT_EQ(Settings::GetInt(PopupDailyReward::KEY_COUNT, -9), 0);
}

// One claim per local date over ten dates: the seven rewards of the table, then claims that
// record the date and the index and pay nothing.
TEST_F(DailyRewardTest, TenDatesPayTheSevenTilesThenNothing) {
    // Coins and hearts are running totals, not single payments: day 4 shows 6000 because 5000
    // joins the 1000 of day 1, and day 7 adds 10000 coins and 10 hearts. Skin 3 is owned before
    // any claim; days 2 and 5 add skins 2 and 6.
    struct Day {
        int coins, hearts;
        std::vector<int> skins;
        const char* tilesAfter;
    } days[] = {
        {1000, 0, {3}, "B......"},         {1000, 0, {3, 2}, "CB....."},
        {1000, 5, {3, 2}, "CCB...."},      {6000, 5, {3, 2}, "CCCB..."},
        {6000, 5, {3, 2, 6}, "CCCCB.."},   {6000, 15, {3, 2, 6}, "CCCCCB."},
        {16000, 25, {3, 2, 6}, "CCCCCCB"}, {16000, 25, {3, 2, 6}, "CCCCCCC"},
        {16000, 25, {3, 2, 6}, "CCCCCCC"}, {16000, 25, {3, 2, 6}, "CCCCCCC"},
    };
    for (int d = 0; d < 10; ++d) {
        // The hour alternates between 22:00 and 08:00, so some claims are about 10 hours apart and
        // others about 38. A rule of 24 elapsed hours would refuse the short gaps; a change of
        // date accepts both.
        now = Local(2024, 3, 4 + d, d % 2 ? 8 : 22);
        Show();
        EXPECT_TRUE(ButtonsActive()) << "day " << d + 1;
        popup->ClaimOnclick();
        popup->ClaimOnclick();
        EXPECT_EQ(MainModel::totalCoin, days[d].coins) << "day " << d + 1;
        EXPECT_EQ(MainModel::totalHeart, days[d].hearts) << "day " << d + 1;
        EXPECT_EQ(MainModel::unlockSkins, days[d].skins) << "day " << d + 1;
        EXPECT_EQ(Tiles(), days[d].tilesAfter) << "day " << d + 1;
        // The index goes on to 7, 8 and 9 after the last tile, while the tiles stay all checked.
        EXPECT_EQ(Settings::GetInt(PopupDailyReward::KEY_COUNT), d);
        Hide();
    }
}

TEST_F(DailyRewardTest, AClaimAtOneMinuteToMidnightMakesTheNextDueAtMidnight) {
    now = Local(2024, 6, 10, 23, 59);
    Show();
    popup->ClaimOnclick();
    Hide();
    now = Local(2024, 6, 10, 23, 59) + 59.0;
    EXPECT_FALSE(popup->HasReward());
    now = Local(2024, 6, 11, 0, 0);
    EXPECT_TRUE(popup->HasReward());
    // Any change of local date counts, a clock set back included.
    now = Local(2024, 6, 9, 15, 0);
    EXPECT_TRUE(popup->HasReward());
}

TEST_F(DailyRewardTest, TheDoubledClaimPaysTwiceOnceForAWatchedVideo) {
    // A stored 2 means the third tile was the last one claimed, so on the next date index 3 is
    // due. That tile pays 5000 coins, or 10000 doubled.
    Settings::SetInt(PopupDailyReward::KEY_COUNT, 2);
    Settings::SetString(PopupDailyReward::KEY_TIME, PopupDailyReward::FormatTime(now));
    now += 86400.0;
    Show();
    EXPECT_EQ(Tiles(), "CCCG...");
    popup->ClaimX2Onclick();
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-coins-daily-x2");
    sdk.WatchRewardedVideo(false);  // closed early
    EXPECT_EQ(MainModel::totalCoin, 0);
    EXPECT_EQ(Settings::GetInt(PopupDailyReward::KEY_COUNT), 2) << "nothing recorded";
    popup->ClaimX2Onclick();
    sdk.WatchRewardedVideo(true);
    EXPECT_EQ(MainModel::totalCoin, 10000);
    EXPECT_EQ(Tiles(), "CCCB...");
    EXPECT_EQ(Settings::GetInt(PopupDailyReward::KEY_COUNT), 3);

    // Day 2 doubled gives its skin once.
    Settings::SetInt(PopupDailyReward::KEY_COUNT, 0);
    Hide();
    now += 86400.0;
    Show();
    popup->ClaimX2Onclick();
    sdk.WatchRewardedVideo(true);
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 2}));
}

// A video closed before its reward, the plain claim, then the late reward: one pay a date.
TEST_F(DailyRewardTest, ALateVideoRewardAfterAPlainClaimPaysNothing) {
    Show();
    popup->ClaimX2Onclick();
    sdk.WatchRewardedVideo(false);
    popup->ClaimOnclick();
    EXPECT_EQ(MainModel::totalCoin, 1000);
    // Raised by hand because the video has already closed: the reward arrives after the plain
    // claim has used up the date. Paying it would change the 1000 coins or the index 0.
    sdk.rewardedVideoRewardedEvent.Raise(
        engine::platform::AdPlacement{sdk.lastPlacement, "reward", 1});
    EXPECT_EQ(MainModel::totalCoin, 1000);
    EXPECT_EQ(Settings::GetInt(PopupDailyReward::KEY_COUNT), 0);
}

// Opened twice on purpose: if opening alone moved the stored index on, the second pass would glow
// one tile further.
TEST_F(DailyRewardTest, LookingWithoutClaimingKeepsTheStoredDay) {
    Settings::SetInt(PopupDailyReward::KEY_COUNT, 4);
    Settings::SetString(PopupDailyReward::KEY_TIME, PopupDailyReward::FormatTime(now));
    now += 86400.0;
    for (int i = 0; i < 2; ++i) {
        Show();
        EXPECT_EQ(Tiles(), "CCCCCG.");
        Hide();
    }
    EXPECT_EQ(Settings::GetInt(PopupDailyReward::KEY_COUNT), 4);
}

TEST_F(DailyRewardTest, DamagedStoredProgressStartsAgainFromDayOne) {
    struct Case {
        const char* what;
        void (*store)();
    } cases[] = {
        {"index as text",
         [] {
             Settings::SetString(PopupDailyReward::KEY_COUNT, "three");
             Settings::SetString(PopupDailyReward::KEY_TIME, "1700000000");
         }},
        {"index below -1",
         [] {
             Settings::SetInt(PopupDailyReward::KEY_COUNT, -40);
             Settings::SetString(PopupDailyReward::KEY_TIME, "1700000000");
         }},
        {"time not a number",
         [] {
             Settings::SetInt(PopupDailyReward::KEY_COUNT, 3);
             Settings::SetString(PopupDailyReward::KEY_TIME, "yesterday");
         }},
        {"time out of range",
         [] {
             Settings::SetInt(PopupDailyReward::KEY_COUNT, 3);
             // This reads as a number but lies far beyond any calendar date.
             Settings::SetString(PopupDailyReward::KEY_TIME, "1e300");
         }},
        {"time as an integer",
         [] {
             Settings::SetInt(PopupDailyReward::KEY_COUNT, 3);
             Settings::SetInt(PopupDailyReward::KEY_TIME, 1700000000);
         }},
    };
    for (const Case& c : cases) {
        Settings::DeleteAll();
        c.store();
        // Made anew in each pass and before Show, so a message from an earlier case cannot satisfy
        // the check.
        engine::LogCapture log;
        Show();
        EXPECT_TRUE(log.Contains("daily reward: stored")) << c.what << ": " << log.text();
        // Holds even where the stored index was a good 3: a bad time discards the index with it.
        EXPECT_EQ(Tiles(), "G......") << c.what;
        EXPECT_TRUE(ButtonsActive()) << c.what;
        Hide();
    }
}

TEST(DailyRewardTime, TheStoredTextReadsBackExactly) {
    for (double t : {0.0, 1.5, 1712345678.123456, -3600.25}) {
        // Starts at a value not in the list, so a parse that wrote nothing could not pass, not
        // even for 0.0.
        double back = -1.0;
        ASSERT_TRUE(PopupDailyReward::ParseTime(PopupDailyReward::FormatTime(t), &back)) << t;
        EXPECT_EQ(back, t);
    }
    double ignored = 0.0;
    // The whole text must be a finite number. strtod alone would take several of these: it skips
    // the leading space, accepts nan and inf, and stops quietly at the letters of 12abc.
    for (const char* bad : {"", "12abc", "nan", "inf", " 12", "1,5"})
        EXPECT_FALSE(PopupDailyReward::ParseTime(bad, &ignored)) << bad;
}

}  // namespace
