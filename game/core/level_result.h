#pragma once

#include <string>

namespace ballrun {

// How the last level ended; built by the level hub, shown by the home screen.
struct LevelResult {
    bool isComplete = false;
    // On completion the map level after advancing; on failure the one that was played.
    int mapLevel = 0;
    // The position in the level list that was played (the wrapped map level).
    int realMapLevel = 0;
    int oldCoin = 0;
    // Coins picked up, before the coin ratio (0 on failure).
    int coin = 0;
    // Never set.
    int heart = 0;
    // The level's reward was doubled: one double per result, whichever button paid it.
    bool x2Taken = false;
    // The name a level outside the order is shown by (a tested map's file stem); empty for a
    // level of the order, which its number names.
    std::string label{};
};

}  // namespace ballrun
