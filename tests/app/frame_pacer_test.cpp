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
        return FramePacer(
            microseconds(16667), [this] { return now; },
            [this](Clock::time_point t) {
                ++sleeps;
                if (t > now) now = t + oversleep;
            });
    }
};

TEST(FramePacerTest, HoldsTheRateWhateverEachWakeUpOversleeps) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    const Clock::time_point start = time.now;
    for (int frame = 0; frame < 600; ++frame) {
        pacer.Wait();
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
    pacer.Wait();
    time.now += microseconds(500000);  // a stall of half a second
    const double stalled = pacer.Wait();
    EXPECT_NEAR(stalled, 0.5, 1e-6) << "the real length of the frame that stalled";
    // The next frames are paced from now: each waits, none runs at once to make up.
    for (int frame = 0; frame < 3; ++frame) {
        const int before = time.sleeps;
        EXPECT_NEAR(pacer.Wait(), 0.016667, 1e-4);
        EXPECT_EQ(time.sleeps, before + 1);
    }
    // A little late (less than two frames): the schedule keeps its beat.
    const Clock::time_point due = time.now + microseconds(16667);
    time.now += microseconds(20000);
    pacer.Wait();
    pacer.Wait();
    EXPECT_EQ(time.now, due + microseconds(16667)) << "back on the old beat after one frame";
}

}  // namespace
}  // namespace ballrun
