#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/render/png_io.h"
#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ballrun::testing::RunProcess;
using test_support::TempDir;

// The picture a headless run ends with.
std::optional<engine::Image> Screenshot(const TempDir& tmp, const std::string& args) {
    const fs::path shot = tmp.path() / "shot.png";
    auto r = RunProcess(std::string(BALLRUN_EXE) + " --headless --data-dir " +
                        (tmp.path() / "data").string() + " " + args + " --screenshot " +
                        shot.string() + " 2>/dev/null");
    if (r.exitCode != 0) return std::nullopt;
    return engine::ReadPng(shot.string());
}

bool Near(engine::Rgba8 p, engine::Rgba8 q, int tolerance = 6) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

// The first row from the top in column x with colour c, or -1.
int FirstRow(const engine::Image& image, int x, engine::Rgba8 c) {
    for (int y = 0; y < image.height(); ++y)
        if (Near(image.Get(x, y), c)) return y;
    return -1;
}

// The ball resting on level 0's floor is drawn on the grass, not sunk into it: the lowest
// pixel of its yellow body lies just above the grass line.
TEST(ScreenshotRun, TheBallIsDrawnRestingOnTheGround) {
    TempDir tmp;
    auto shot = Screenshot(tmp, "--level 0 --frames 230");
    ASSERT_TRUE(shot.has_value());
    const engine::Rgba8 grass{108, 194, 74, 255}, body{247, 197, 49, 255};
    const int grassTop = FirstRow(*shot, 60, grass);  // left of the ball: open floor
    ASSERT_GT(grassTop, 0);
    int ballBottom = -1;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 300; x < 900; ++x)
            if (Near(shot->Get(x, y), body)) ballBottom = y;
    ASSERT_GT(ballBottom, 0) << "the ball is in view";
    EXPECT_LE(ballBottom, grassTop);
    EXPECT_GE(ballBottom, grassTop - 10) << "and not floating above it";
}

// Paused over the revive panel of level 0's pit: the revive panel, larger than the pause
// panel, no longer shows around it. Just above the pause panel's top edge, where the revive
// panel's frame and its close button stood out, the picture is the dimmed level seen a little
// further left, outside both panels.
TEST(ScreenshotRun, NothingOfTheRevivePanelShowsAroundThePausePanel) {
    TempDir tmp;
    const fs::path replay = tmp.path() / "pause.replay";
    std::ofstream(replay) << "# ballrun input v1\ntarget 1280 720\nafter Level\n"
                             "520 tap GamePlayScene.ShowPanelPauseOnclick\n";
    auto shot = Screenshot(tmp, "--level 0 --replay " + replay.string() + " --frames 800");
    ASSERT_TRUE(shot.has_value());
    for (int y : {117, 121})
        for (int x : {400, 640, 880})
            EXPECT_TRUE(Near(shot->Get(x, y), shot->Get(330, y), 3)) << x << ", " << y;
}

// The home screen's result texts stay readable on the light walls of the room: the caption of
// a failed level and the coins of a completed one sit on a dark plate, so a pixel beside the
// text but inside its plate is dark whatever the wall behind.
TEST(ScreenshotRun, ResultTextsSitOnADarkPlateOverALightWall) {
    struct Case {
        const char* wall;
        const char* replay;  // the first launch plays level 0 with it, then home
        int x, y;            // beside the text, inside its plate
    } cases[] = {
        {"Tuong1", "0.countdown.replay", 500, 194},  // "Try again!"
        {"Tuong2", "0.replay", 545, 194},            // the level's coins
    };
    for (const Case& c : cases) {
        TempDir tmp;
        fs::create_directories(tmp.path() / "data");
        std::ofstream(tmp.path() / "data" / "settings.json")
            << R"({"format": "ballrun-settings", "version": 1, "values": {"theme-wall": {"s": ")"
            << c.wall << R"("}, "theme-unlock-wall": {"s": "Tuong0,)" << c.wall << R"("}}})";
        const fs::path replay = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels" / c.replay;
        auto shot = Screenshot(tmp, "--replay " + replay.string() + " --frames 1300");
        ASSERT_TRUE(shot.has_value()) << c.replay;
        const engine::Rgba8 p = shot->Get(c.x, c.y);
        EXPECT_LT(p.r + p.g + p.b, 3 * 70) << c.replay << " on " << c.wall << ": " << int(p.r)
                                           << ", " << int(p.g) << ", " << int(p.b);
    }
}

}  // namespace
