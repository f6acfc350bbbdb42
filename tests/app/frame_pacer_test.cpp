#include "app/ballrun/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ballrun {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

// A clock that moves only when told: frames take `work` each and every sleep overshoots its
// target by `oversleep`, as a real sleep does.
struct FakeTime {
    Clock::time_point now{};
    microseconds oversleep{300};
    int sleeps = 0;
    FramePacer Pacer() {
        return FramePacer([this] { return now; },
                          [this](Clock::time_point t) {
                              ++sleeps;
                              if (t > now) now = t + oversleep;
                          });
    }
};

constexpr microseconds kFrame{16667};

TEST(FramePacerTest, HoldsTheRateWhateverEachWakeUpOversleeps) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    const Clock::time_point start = time.now;
    for (int frame = 0; frame < 600; ++frame) {
        pacer.Wait(kFrame);
        time.now += microseconds(frame % 3 == 0 ? 9000 : 4000);  // the frame's work
    }
    const double seconds = std::chrono::duration<double>(time.now - start).count();
    // 600 frames at 60 a second: ten seconds, not 600 oversleeps more.
    EXPECT_NEAR(seconds, 10.0, 0.02);
    EXPECT_EQ(time.sleeps, 599) << "the first frame does not wait";
}

TEST(FramePacerTest, AFrameLateByMuchStartsANewScheduleInsteadOfCatchingUp) {
    FakeTime time;
    time.oversleep = microseconds(0);
    FramePacer pacer = time.Pacer();
    pacer.Wait(kFrame);
    time.now += microseconds(500000);  // a stall of half a second
    const double stalled = pacer.Wait(kFrame);
    EXPECT_NEAR(stalled, 0.5, 1e-6) << "the real length of the frame that stalled";
    // The next frames are paced from now: each waits, none runs at once to make up.
    for (int frame = 0; frame < 3; ++frame) {
        const int before = time.sleeps;
        EXPECT_NEAR(pacer.Wait(kFrame), 0.016667, 1e-4);
        EXPECT_EQ(time.sleeps, before + 1);
    }
    // A little late (less than two frames): the schedule keeps its beat.
    const Clock::time_point due = time.now + kFrame;
    time.now += microseconds(20000);
    pacer.Wait(kFrame);
    pacer.Wait(kFrame);
    EXPECT_EQ(time.now, due + kFrame) << "back on the old beat after one frame";
}

// Live play without a rate of its own leaves the pace to the display: no waiting, the real
// frame lengths measured; a rate set later starts its schedule from then.
TEST(FramePacerTest, NoPeriodWaitsForNothingAndANewPeriodStartsAfresh) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    pacer.Wait(microseconds(0));
    time.now += microseconds(7000);
    EXPECT_NEAR(pacer.Wait(microseconds(0)), 0.007, 1e-9);
    EXPECT_EQ(time.sleeps, 0);
    time.now += microseconds(7000);
    const Clock::time_point switched = time.now;
    pacer.Wait(microseconds(33333));  // 30 a second from now on: due at once
    EXPECT_EQ(time.sleeps, 0);
    pacer.Wait(microseconds(33333));
    EXPECT_EQ(time.sleeps, 1);
    EXPECT_EQ(time.now, switched + microseconds(33333) + time.oversleep);
}

}  // namespace
}  // namespace ballrun
