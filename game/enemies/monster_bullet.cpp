#include "game/enemies/monster_bullet.h"

#include "engine/content/object_builder.h"
#include "game/enemies/object_monster_fire_bullet.h"

namespace ballrun {

engine::GameObject* MonsterBullet::Fire(const engine::GameObject& monster,
                                        const engine::PrefabRef& bullet, engine::GameObject* muzzle,
                                        int damage, float speed, int direction) {
    if (bullet.empty()) return nullptr;
    engine::GameObject* copy = engine::ObjectBuilder::InstantiatePrefab(
        bullet, monster.parent(), muzzle ? muzzle->position() : monster.position());
    if (!copy) return nullptr;
    if (auto* b = copy->GetComponent<ObjectMonsterFireBullet>()) {
        b->m_shootPoint = muzzle;
        b->Init(damage, speed, direction);
    }
    return copy;
}

}  // namespace ballrun
