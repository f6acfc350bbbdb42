#pragma once
// The latest boss of this run as the headless summary reports it: kept here because the boss
// itself is gone once its death sequence has ended. Written by ObjectBoss only.

#include <cstdint>
#include <string>
#include <vector>

namespace ballrun {

struct BossStats {
    static inline bool present = false;
    static inline std::string name;
    static inline int health = 0;
    static inline int maxHealth = 0;
    static inline bool dead = false;
    static inline int hits = 0;
    static inline std::vector<std::string> boosts;  // "damage" / "health", in the order taken
    static inline int64_t deathFrame = -1;          // frame of the killing hit
    static void Reset() {
        present = dead = false;
        name.clear();
        health = maxHealth = hits = 0;
        boosts.clear();
        deathFrame = -1;
    }
};

}  // namespace ballrun
