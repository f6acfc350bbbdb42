#include "app/ballrun/summary_bullets.h"

#include "engine/core/scene_manager.h"
#include "game/enemies/object_monster_fire_bullet.h"

namespace ballrun {

int LiveBulletCount() {
    auto* scene = engine::SceneManager::activeScene();
    return scene ? static_cast<int>(scene->FindObjectsOfType<ObjectMonsterFireBullet>().size()) : 0;
}

}  // namespace ballrun
