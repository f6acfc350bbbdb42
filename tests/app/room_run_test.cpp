/*
 * Drives the home screen's room editor with scripted taps and checks the JSON summary that
 * home_run::Run returns. Two runs share one data directory: the first buys and selects a bed and
 * only previews a wall, the second gets no input. The second must report the same room and
 * balance, which it can know only through what the first run left in that directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/home_run.h"

namespace {

using nlohmann::json;

TEST(RoomRun, AFurnishedSlotIsKeptAndAnUnselectedPreviewIsThrownAway) {
    test_support::TempDir tmp;
    // The first run has to end with 800 of these 2000 coins, so it spends 1200 in all.
    home_run::Store(tmp.path(), {{"user-coin", 2000}});
    // Into the editor, the bed slot, the second bed bought and chosen, then a wall previewed
    // and left unchosen.
    json s = home_run::Run(tmp.path(),
                           "20 tap MainScene.EditThemeOnclick\n"
                           "60 tap ThemeUI.ItemOnclick 1\n"
                           "90 tap ThemeUI.ItemDetailOnclick 1\n"
                           "120 tap ThemeUI.BuyDecoOnclick\n"
                           "150 tap ThemeUI.SelectDecoOnclick\n"
                           "180 tap ThemeUI.ItemOnclick 0\n"
                           "210 tap ThemeUI.ItemDetailOnclick 2\n"
                           "240 tap ThemeUI.ExitOnclick\n",
                           330);
    ASSERT_TRUE(s.is_object());
    const json& room = s["home"]["room"];
    EXPECT_FALSE(room["editing"]);
    EXPECT_EQ(room["slots"]["bed"], json::parse(R"({"choice": "Giuong1",
                                                     "owned": ["Giuong0", "Giuong1"]})"));
    EXPECT_EQ(room["slots"]["wall"]["choice"], "Tuong0") << "the preview was not chosen";
    EXPECT_EQ(s["model"]["totalCoin"], 800);
    EXPECT_NE(std::find(s["home"]["buttons"].begin(), s["home"]["buttons"].end(),
                        "MainScene.PlayOnclick"),
              s["home"]["buttons"].end())
        << "leaving the editor gives the home screen back";

    // The next run finds the room as it was left.
    json next = home_run::Run(tmp.path(), "", 60);
    // With no taps here, a wrong choice or balance points at saving or loading, not at the editor.
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(next["home"]["room"]["slots"]["bed"]["choice"], "Giuong1");
    EXPECT_EQ(next["home"]["room"]["slots"]["wall"]["choice"], "Tuong0");
    EXPECT_EQ(next["model"]["totalCoin"], 800);
}

}  // namespace
