#include "app/ballrun/frame_timing.h"

#include <gtest/gtest.h>

namespace ballrun {
namespace {

// A recording made in a window plays back headless only if both advanced the game by the same
// step per frame; live play in a window follows the wall clock.
TEST(FrameTimingTest, RecordedAndReplayedRunsStepTheGameByAFixedFrameEverywhere) {
    struct Case {
        const char* run;
        bool headless, recording, replaying;
        int targetRate;
        bool fixedStep;
        double pace;
    } cases[] = {
        {"headless", true, false, false, 0, true, 0.0},
        {"headless recording", true, true, false, 60, true, 0.0},
        {"window recording", false, true, false, 0, true, kFixedFrame},
        {"window recording, game asks 30", false, true, false, 30, true, kFixedFrame},
        {"window replay", false, false, true, 30, true, kFixedFrame},
        {"window live play at 30", false, false, false, 30, false, 1.0 / 30},
        {"window live play, the display's rate", false, false, false, 0, false, 0.0},
    };
    for (const Case& c : cases) {
        const FrameTiming t = ChooseFrameTiming(c.headless, c.recording, c.replaying, c.targetRate);
        EXPECT_EQ(t.fixedStep, c.fixedStep) << c.run;
        EXPECT_DOUBLE_EQ(t.pace, c.pace) << c.run;
    }
}

}  // namespace
}  // namespace ballrun
