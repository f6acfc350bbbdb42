#include "app/ballrun/summary_boss.h"

#include "game/enemies/boss_stats.h"
#include "game/level/level_stats.h"

namespace ballrun {

nlohmann::json BossSummary() {
    if (!BossStats::present) return nullptr;
    return {{"name", BossStats::name},
            {"health", BossStats::health},
            {"maxHealth", BossStats::maxHealth},
            {"dead", BossStats::dead},
            {"hits", BossStats::hits},
            {"boosts", BossStats::boosts},
            // Frames (counted from 1) of the killing hit and of the exit's opening, -1 for never.
            {"deathFrame", BossStats::deathFrame},
            {"exitOpenFrame", LevelStats::exitOpenFrame}};
}

}  // namespace ballrun
