#pragma once
// Counts of the level's decisive moments in this run, for headless runs and their summary.

#include <cstdint>
#include <string>
#include <vector>

namespace ballrun {

struct LevelStats {
    static inline int completes = 0;
    static inline int fails = 0;
    static inline int quits = 0;
    static inline int deaths = 0;
    static inline int stars = 0;                    // star targets the level started with
    static inline std::vector<std::string> panels;  // "PanelPause", "PanelRivive", as opened
    static inline int64_t exitOpenFrame = -1;       // frame the exit's door began to open
    static void Reset() {
        completes = fails = quits = deaths = stars = 0;
        panels.clear();
        exitOpenFrame = -1;
    }
};

}  // namespace ballrun
