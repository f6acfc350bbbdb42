#include "app/ballrun/summary_boss.h"

#include "engine/core/scene_manager.h"
#include "game/enemies/boss_stats.h"
#include "game/enemies/object_boss.h"
#include "game/level/level_stats.h"

namespace ballrun {

namespace {

const char* PhaseName(ObjectBoss::Phase phase) {
    switch (phase) {
        case ObjectBoss::Phase::Waiting:
            return "waiting";
        case ObjectBoss::Phase::Attacking:
            return "attacking";
        case ObjectBoss::Phase::Stunned:
            return "stunned";
        case ObjectBoss::Phase::Hit:
            return "hit";
        case ObjectBoss::Phase::Dying:
            return "dying";
        case ObjectBoss::Phase::Stopped:
            return "stopped";
    }
    return "";
}

}  // namespace

nlohmann::json BossSummary() {
    if (!BossStats::present) return nullptr;
    // Where the boss is and what it does at the moment of the summary; null once it is gone.
    nlohmann::json position = nullptr, phase = nullptr;
    if (auto* scene = engine::SceneManager::activeScene())
        if (auto* boss = scene->FindObjectOfType<ObjectBoss>()) {
            position = {boss->gameObject()->position().x, boss->gameObject()->position().y};
            phase = PhaseName(boss->phase());
        }
    return {{"name", BossStats::name},
            {"health", BossStats::health},
            {"maxHealth", BossStats::maxHealth},
            {"dead", BossStats::dead},
            {"hits", BossStats::hits},
            {"boosts", BossStats::boosts},
            // Frames (counted from 1) of the killing hit and of the exit's opening, -1 for never.
            {"deathFrame", BossStats::deathFrame},
            {"exitOpenFrame", LevelStats::exitOpenFrame},
            {"position", position},
            {"phase", phase}};
}

}  // namespace ballrun
