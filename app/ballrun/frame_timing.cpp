#include "app/ballrun/frame_timing.h"

namespace ballrun {

FrameTiming ChooseFrameTiming(bool headless, bool recording, bool replaying, int targetRate) {
    if (headless) return {true, 0.0};
    // In a window, fixed frames are paced to 60 a second, so the game still runs in real time.
    if (recording || replaying) return {true, kFixedFrame};
    return {false, targetRate > 0 ? 1.0 / targetRate : 0.0};
}

}  // namespace ballrun
