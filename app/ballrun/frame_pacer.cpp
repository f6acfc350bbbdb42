/*
 * Each call to Wait reads the clock, sleeps only while the slot is still ahead, then moves the
 * slot on by one period. Clock and sleep are injected callables.
 */
#include "app/ballrun/frame_pacer.h"

#include <thread>

namespace ballrun {

namespace {
// Late by more than this many periods: the frames missed are dropped, not caught up.
constexpr int kMaxLagPeriods = 2;
}  // namespace

FramePacer::FramePacer(Now now, SleepUntil sleepUntil)
    : m_now(std::move(now)), m_sleepUntil(std::move(sleepUntil)) {}

FramePacer::Now FramePacer::DefaultNow() {
    return [] { return Clock::now(); };
}

FramePacer::SleepUntil FramePacer::DefaultSleep() {
    return [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

double FramePacer::Wait(Clock::duration period) {
    Clock::time_point now = m_now();
    if (!m_started) {
        m_started = true;
        m_period = period;
        m_next = now + period;
        m_last = now;
        return std::chrono::duration<double>(period).count();
    }
    // The new schedule's first slot is now, so this call does not sleep.
    if (period != m_period) {
        m_period = period;
        m_next = now;
    }
    if (period > Clock::duration::zero()) {
        if (now < m_next) {
            m_sleepUntil(m_next);
            // Read again because a sleep can overshoot; the returned length must include it.
            now = m_now();
        } else if (now - m_next > kMaxLagPeriods * period) {
            // With a 10 ms period, 15 ms late keeps the old slots; 25 ms late restarts here.
            m_next = now;
        }
        m_next += period;
    }
    const double elapsed = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return elapsed;
}

}  // namespace ballrun
