#pragma once
// How the run's frames are timed. A run whose input is recorded or replayed must advance the
// game by the same fixed step every frame, wherever it runs, or the frame numbers of a
// recording made in a window would not line up with the game's motion headless.

namespace ballrun {

struct FrameTiming {
    bool fixedStep = true;  // every frame is exactly `kFixedFrame` of game time
    double pace = 0.0;      // seconds a window waits between frames (0: the display's pace)
};

inline constexpr double kFixedFrame = 1.0 / 60.0;

// `targetRate`: the frame rate the game asked for (0 or less: none).
FrameTiming ChooseFrameTiming(bool headless, bool recording, bool replaying, int targetRate);

}  // namespace ballrun
