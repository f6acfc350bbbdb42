/*
 * Plays scripted taps on the home screen's store and lucky spin, then compares what the popups
 * show with the model and, for a purchase, with the saved settings. Each run starts from values
 * written by home_run::Store into its own directory, and home_run::Run returns the summary as
 * JSON. Replay lines give a frame, a control and sometimes an index, with gaps between the frames
 * so that popups, videos and the wheel can finish before the next tap.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/home/popup_lucky_spin.h"
#include "tests/app/home_run.h"

namespace {

using nlohmann::json;

// The store's row of `skin` in a summary.
json Row(const json& summary, int skin) {
    for (const json& row : summary["home"]["store"]["items"])
        if (row["skin"] == skin) return row;
    // A skin that is not listed gives a JSON null. Looking up a key in the returned null yields
    // null again, so the caller's comparison fails with a message instead of throwing.
    return nullptr;
}

TEST(StoreRun, ACoinSkinIsBoughtThenWornAndBothAreSaved) {
    test_support::TempDir tmp;
    home_run::Store(tmp.path(), {{"user-coin", 2500}});
    // The index counts the rows offering that control, not all rows: OnClickBuy 0 means skin 4 at
    // frame 80, but skin 5 at frame 110, when 4 is already owned.
    json s = home_run::Run(tmp.path(),
                           "20 tap MainScene.ShopOnclick\n"
                           "60 tap PopupStore.TabCoinSkinOnclick\n"
                           "80 tap StoreCoinSkinItem.OnClickBuy 0\n"
                           "100 tap StoreCoinSkinItem.OnclickSelect 0\n"
                           "110 tap StoreCoinSkinItem.OnClickBuy 0\n",
                           130);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["home"]["store"]["tab"], "coin");
    EXPECT_EQ(Row(s, 3)["state"], "owned");
    EXPECT_EQ(Row(s, 4)["state"], "selected");
    // The row was drawn with 2,500 coins: its buy control still takes the press, which buys
    // nothing with 1,500 left for a 2,000-coin skin.
    EXPECT_EQ(Row(s, 5)["canBuy"], true);
    EXPECT_EQ(Row(s, 5)["state"], "price");
    EXPECT_EQ(s["model"]["currentSkin"], 4);
    EXPECT_EQ(s["model"]["unlockSkins"], json::array({3, 4}));
    // 2500 less 1000 for skin 4; the refused second purchase took nothing.
    EXPECT_EQ(home_run::StoredInt(tmp.path(), "user-coin"), 1500);
    EXPECT_EQ(home_run::StoredInt(tmp.path(), "current-skin"), 4) << "saved when the run ends";
}

TEST(StoreRun, ATriedSkinIsWornForAVideoAndEndsWhenAnotherIsChosen) {
    test_support::TempDir tmp;
    home_run::Store(tmp.path(), {{"user-coin", 100}});
    const std::string tryIt =
        "20 tap MainScene.ShopOnclick\n"
        "60 tap PopupStore.TabCoinSkinOnclick\n"
        "80 tap StoreCoinSkinItem.OnclickTry 1\n";  // skin 5: the second not owned
    json tried = home_run::Run(tmp.path(), tryIt, 500);
    ASSERT_TRUE(tried.is_object());
    EXPECT_EQ(tried["model"]["currentSkin"], 5);
    // Trying a skin changes what is worn but not what is owned.
    EXPECT_EQ(tried["model"]["unlockSkins"], json::array({3}));
    EXPECT_EQ(Row(tried, 5)["state"], "tried");
    EXPECT_EQ(Row(tried, 5)["parts"], json::array({"check", "buy", "try"}));
    EXPECT_EQ(Row(tried, 3)["state"], "owned");

    test_support::TempDir again;
    home_run::Store(again.path(), {{"user-coin", 100}});
    // With skin 5 on trial, skin 3 is merely owned, so it is the first row that can be selected.
    // Choosing it puts skin 5 back to its price.
    json ended =
        home_run::Run(again.path(), tryIt + "480 tap StoreCoinSkinItem.OnclickSelect 0\n", 500);
    ASSERT_TRUE(ended.is_object());
    EXPECT_EQ(ended["model"]["currentSkin"], 3);
    EXPECT_EQ(Row(ended, 5)["state"], "price");
}

TEST(StoreRun, ASeededSpinIsRepeatableAndGrantsThePrizeUnderThePointerOnceThenTwice) {
    const std::string spin =
        "20 tap MainScene.LuckySpinOnclick\n"
        "60 tap PopupLuckySpin.SpinOnclick\n";
    // Every call gets a new directory with the same coins, one spin and the same seed, so two
    // calls differ only in the replay and the frame count.
    auto run = [&](const std::string& replay, int frames) {
        test_support::TempDir tmp;
        home_run::Store(tmp.path(), {{"user-coin", 1000}, {"spin-quantity", 1}});
        json s = home_run::Run(tmp.path(), replay, frames, "--seed 3");
        EXPECT_EQ(s["home"]["spin"]["free"], 0);
        return s;
    };
    json first = run(spin, 480);
    json second = run(spin, 480);
    ASSERT_TRUE(first.is_object());
    // This refers into first, which therefore has to outlive it.
    const json& prizeName = first["home"]["spin"]["lastPrize"];
    ASSERT_TRUE(prizeName.is_string()) << first["home"].dump(2);
    EXPECT_EQ(second["home"]["spin"]["lastPrize"], prizeName) << "the same seed, the same turn";
    const auto* prize = ballrun::PopupLuckySpin::FindPrize(prizeName.get<std::string>());
    ASSERT_NE(prize, nullptr);
    ASSERT_NE(prize->x2Placement, nullptr) << "pick a seed that does not land on the skin";
    EXPECT_EQ(first["model"]["totalCoin"], 1000 + prize->coin);
    // No hearts were stored beforehand, so the total is the prize alone.
    EXPECT_EQ(first["model"]["totalHeart"], prize->heart);
    EXPECT_EQ(first["model"]["spinQuatity"], 0);

    json doubled = run(spin +
                           "450 tap PopupLuckySpin.X2RewardOnclick\n"
                           "850 tap PopupLuckySpin.CloseOnclick\n",
                       900);
    EXPECT_EQ(doubled["home"]["spin"]["doubled"], true);
    // Doubling adds the prize once more to the first grant: a prize of 50 coins would end at 1100,
    // not 1150.
    EXPECT_EQ(doubled["model"]["totalCoin"], 1000 + 2 * prize->coin);
    EXPECT_EQ(doubled["model"]["totalHeart"], 2 * prize->heart);
    EXPECT_EQ(doubled["home"]["spinCountdown"].is_string(), true)
        << "the last free spin starts the countdown, shown once the popup has closed";
}

}  // namespace
