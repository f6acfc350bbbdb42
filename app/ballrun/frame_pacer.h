#pragma once
// Paces the window's frames against a fixed schedule: frame k is due at start + k × period, so
// a late wake-up only shortens the next wait. (Sleeping one period past every wake-up adds
// each oversleep to every later frame: 58 frames a second instead of 60.) A frame more than
// a couple of periods late, or a change of period, starts the schedule again from now instead
// of racing through the frames it missed. The clock and the sleep are given, so it can be
// tested without waiting.

#include <chrono>
#include <functional>

namespace ballrun {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    explicit FramePacer(Now now = DefaultNow(), SleepUntil sleepUntil = DefaultSleep());

    // Waits for the next frame's slot on a schedule of `period` (zero: no schedule, nothing
    // to wait for) and returns the seconds since the previous frame's slot began, the real
    // length of the frame that ended (the period for the very first frame).
    double Wait(Clock::duration period);

  private:
    static Now DefaultNow();
    static SleepUntil DefaultSleep();

    Now m_now;
    SleepUntil m_sleepUntil;
    bool m_started = false;
    Clock::duration m_period{};
    Clock::time_point m_next;  // when the next frame is due
    Clock::time_point m_last;  // when the last one began
};

}  // namespace ballrun
