#pragma once
// Firing a shooting monster's bullet: a copy of the bullet prefab beside the monster (under its
// parent), handed the monster's muzzle and started on its line. Static only; main thread only.

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"

namespace ballrun {

class MonsterBullet {
  public:
    // Returns the bullet, or null when the prefab cannot be made.
    static engine::GameObject* Fire(const engine::GameObject& monster,
                                    const engine::PrefabRef& bullet, engine::GameObject* muzzle,
                                    int damage, float speed, int direction);
};

}  // namespace ballrun
