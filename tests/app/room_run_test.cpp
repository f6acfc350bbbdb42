#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/settings_store.h"
#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A headless run of the home screen in `dir`/data playing `replay`.
json RunHome(const fs::path& dir, const std::string& replay, int frames) {
    std::ofstream(dir / "remote.json") << R"({"FORCE_PLAY_BEGIN": false})";
    std::ofstream(dir / "home.replay") << "# ballrun input v1\ntarget 1280 720\nafter Home\n"
                                       << replay;
    const std::string command =
        std::string(BALLRUN_EXE) + " --headless --data-dir " + (dir / "data").string() +
        " --remote-config " + (dir / "remote.json").string() + " --replay " +
        (dir / "home.replay").string() + " --frames " + std::to_string(frames) + " --summary - 2>" +
        (dir / "stderr.txt").string();
    auto r = ballrun::testing::RunProcess(command);
    EXPECT_EQ(r.exitCode, 0) << test_support::ReadText(dir / "stderr.txt");
    return json::parse(r.output, nullptr, false);
}

TEST(RoomRun, AFurnishedSlotIsKeptAndAnUnselectedPreviewIsThrownAway) {
    test_support::TempDir tmp;
    fs::create_directories(tmp.path() / "data");
    {
        engine::SettingsStore store(tmp.path() / "data" / "settings.json");
        store.SetInt("user-coin", 2000);
        ASSERT_TRUE(store.Flush());
    }
    // Into the editor, the bed slot, the second bed bought and chosen, then a wall previewed
    // and left unchosen.
    json s = RunHome(tmp.path(),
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
    json next = RunHome(tmp.path(), "", 60);
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(next["home"]["room"]["slots"]["bed"]["choice"], "Giuong1");
    EXPECT_EQ(next["home"]["room"]["slots"]["wall"]["choice"], "Tuong0");
    EXPECT_EQ(next["model"]["totalCoin"], 800);
}

}  // namespace
