/*
 * Checks the rules of PopupSchedule against tables of plain values: the popups after a level and
 * their order, the interstitial, the double reward and the home caption. The rules are called
 * statically with their inputs passed in, so no engine or scene is set up. Much turns on one
 * offset: map level n follows the level numbered n - 1, so a setting of 5 is met at map level 6.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/home/popup_schedule.h"

namespace {

using ballrun::DoubleRewardOffer;
using ballrun::LevelResult;
using ballrun::PopupSchedule;
using ballrun::PostLevelInput;
using ballrun::PostLevelStep;

// One string holds both the steps and their order; with nothing due it is empty, as the rows with
// "" expect.
std::string Steps(const std::vector<PostLevelStep>& steps) {
    std::string out;
    for (PostLevelStep s : steps)
        out += std::string(out.empty() ? "" : " ") + ballrun::PostLevelStepName(s);
    return out;
}

// A completed level whose result map level is `mapLevel` (the level numbered mapLevel - 1).
PostLevelInput After(int mapLevel) {
    PostLevelInput in;
    in.result = LevelResult{true, mapLevel, mapLevel, 0, 10, 0};
    // The input holds a map level twice, here and in the result. They start equal, so a row must
    // change one to show which a rule reads.
    in.mapLevel = mapLevel;
    return in;
}

struct ScheduleCase {
    const char* what;
    PostLevelInput in;
    const char* steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScheduleCase; without it a failing case is printed as raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.what;
}

class PostLevelScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(PostLevelScheduleTest, RequestsTheDuePopupsInOrder) {
    EXPECT_EQ(Steps(PopupSchedule::AfterLevel(GetParam().in)), GetParam().steps);
}

ScheduleCase Case(const char* what, PostLevelInput in, const char* steps) {
    return {what, std::move(in), steps};
}
// `change` alters a copy, so a row states just what differs from After() and rows share no state.
template <class F>
PostLevelInput With(PostLevelInput in, F change) {
    change(in);
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostLevelScheduleTest,
    ::testing::Values(
        Case("an ordinary level", After(3), ""),
        Case("three keys", With(After(3), [](auto& in) { in.keyQuantity = 3; }), "Treasure"),
        Case("two keys", With(After(3), [](auto& in) { in.keyQuantity = 2; }), ""),
        Case("the level numbered 3", After(4), "DailyReward"),
        Case("a rescue skin", With(After(5), [](auto& in) { in.rescueSkin = 20; }), "UnlockSkin"),
        Case("the rate-us level", With(After(8), [](auto& in) { in.levelShowPopupRateUs = 7; }),
             "RateUs"),
        Case("the lucky-spin level (default 5)", After(6), "LuckySpin"),
        Case("a special-shop position",
             With(After(9),
                  [](auto& in) {
                      in.result.realMapLevel = 2;
                      in.levelsSpecialShop = {"7", "2"};
                  }),
             "Shop"),
        Case("a special-shop list naming another position",
             With(After(9), [](auto& in) { in.levelsSpecialShop = {"90"}; }), ""),
        Case("all at once, in the table's order",
             With(After(4),
                  [](auto& in) {
                      // The values fit After(4), the level numbered 3: rate-us and lucky spin are
                      // 3, the shop list names position 4, and five keys are past the three
                      // needed.
                      in.rescueSkin = 20;
                      in.keyQuantity = 5;
                      in.levelShowPopupRateUs = 3;
                      in.levelShowLuckySpin = 3;
                      in.levelsSpecialShop = {"4"};
                  }),
             "UnlockSkin Treasure DailyReward RateUs LuckySpin Shop"),
        Case("the decoration level with nothing else",
             With(After(10), [](auto& in) { in.levelShowDecor = 9; }), "EditTheme"),
        Case("the decoration level after the editor was used this visit",
             With(After(10),
                  [](auto& in) {
                      in.levelShowDecor = 9;
                      in.decorShown = true;
                  }),
             ""),
        Case("the decoration level with a popup due",
             With(After(10),
                  [](auto& in) {
                      // The decoration is due here too, but the three keys already queue Treasure,
                      // and EditTheme comes only when nothing else is queued.
                      in.levelShowDecor = 9;
                      in.keyQuantity = 3;
                  }),
             "Treasure"),
        Case("the lucky-spin row counts for the decoration",
             With(After(6), [](auto& in) { in.levelShowDecor = 5; }), "LuckySpin"),
        Case("the default decoration level never comes", After(1), ""),
        // The decoration compares the current map level, the others the result's.
        Case("decoration by the current map level",
             With(After(10),
                  [](auto& in) {
                      // 12 - 1 = 11 meets the setting, while the result still says 10 and would
                      // give 9.
                      in.mapLevel = 12;
                      in.levelShowDecor = 11;
                  }),
             "EditTheme")),
    [](const auto& param) {
        // GoogleTest allows only letters, digits and underscores here and needs unique names:
        // "three keys" becomes "threekeys", so titles must differ in more than spaces.
        std::string name;
        for (char c : std::string(param.param.what))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// With a result firstTime need not be set; without one it must be, as the fifth and sixth rows
// show. The level has to be strictly past interstitialAt: 6 against 1 passes, 6 against 6 does
// not. A rateUs of 5 blocks map level 6, since 6 - 1 = 5.
TEST(InterstitialRule, OnlyPastItsLevelWithoutRemovedAdsAndNotAtTheRateUsLevel) {
    const std::optional<LevelResult> result = LevelResult{true, 6, 6, 0, 0, 0};
    const std::optional<LevelResult> none;
    struct Row {
        const std::optional<LevelResult>& result;
        int mapLevel;
        bool firstTime, removeAds;
        int64_t rateUs, interstitialAt;
        bool shows;
    } rows[] = {
        {result, 6, false, false, -1, 1, true},
        {result, 6, false, false, -1, 6, false},  // not past the level
        {result, 6, false, true, -1, 1, false},   // ads removed
        {result, 6, false, false, 5, 1, false},   // the rate-us level
        {none, 6, false, false, -1, 1, false},    // the run's first home screen
        {none, 6, true, false, -1, 1, true},
        {none, 1, true, false, -1, 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PopupSchedule::ShowsInterstitial(r.result, r.mapLevel, r.firstTime, r.removeAds,
                                                   r.rateUs, r.interstitialAt),
                  r.shows)
            << "map level " << r.mapLevel << ", result " << r.result.has_value();
}

// The offer is free up to and including x2At: 5 against 5 needs no video, 6 against 5 does. The
// hand belongs to a free offer at map level 1; with x2At at 0 that level takes a video, so the
// hand goes and noThanks returns.
TEST(DoubleRewardOffer, FreeUpToTheConfiguredLevelThenForAVideo) {
    struct Row {
        int resultMapLevel;
        int64_t x2At;
        bool video, hand, noThanks;
    } rows[] = {
        {1, 5, false, true, false},  // right after the tutorial: the hand, no way around it
        {2, 5, false, false, true}, {5, 5, false, false, true},
        {6, 5, true, false, true},  // the level numbered 5
        {1, 0, true, false, true},
    };
    for (const Row& r : rows) {
        const DoubleRewardOffer o = PopupSchedule::DoubleReward(r.resultMapLevel, r.x2At);
        EXPECT_EQ(o.video, r.video) << r.resultMapLevel;
        EXPECT_EQ(o.hand, r.hand) << r.resultMapLevel;
        EXPECT_EQ(o.noThanks, r.noThanks) << r.resultMapLevel;
    }
}

// The caption names the level just left, counted from 0, and never a level below 0.
TEST(HomeCaption, NamesTheLevelJustPlayed) {
    auto result = [](bool complete, int mapLevel, std::string label = "") {
        LevelResult r;
        r.isComplete = complete;
        r.mapLevel = mapLevel;
        r.label = std::move(label);
        return std::optional<LevelResult>(r);
    };
    // A completed result is named by mapLevel - 1, so 6 gives "Level 5"; a failed one by mapLevel
    // itself, so 3 gives "Level 3". A label replaces either number. Without a result the current
    // map level less one is used, and 1 or 0 give no caption.
    struct Row {
        std::optional<LevelResult> result;
        int mapLevel;
        const char* caption;
    } rows[] = {
        {result(true, 1), 1, "Complete Tutorial"},
        {result(true, 6), 6, "Level 5"},
        {result(false, 0), 0, "Tutorial"},               // a new player failed the tutorial
        {result(false, 3), 3, "Level 3"},                // the level failed, not the one before it
        {result(true, 1, "my-map"), 1, "Level my-map"},  // test play of a map from disk
        {result(false, 0, "my-map"), 0, "Level my-map"},
        {std::nullopt, 7, "Level 6"},  // back without a result: the last level completed
        {std::nullopt, 1, ""},         // left level 1 unfinished: no completion is claimed
        {std::nullopt, 0, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PopupSchedule::Caption(r.result, r.mapLevel), r.caption)
            << "map level " << r.mapLevel << ", result " << r.result.has_value();
}

}  // namespace
