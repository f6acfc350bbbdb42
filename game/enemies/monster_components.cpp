#include "game/enemies/monster_components.h"

#include "engine/content/component_registry.h"
#include "game/enemies/object_monster_fire.h"
#include "game/enemies/object_monster_fire_bullet.h"
#include "game/enemies/object_monster_fire_child.h"
#include "game/enemies/object_monster_fly1.h"
#include "game/enemies/object_monster_fly1_child.h"
#include "game/enemies/object_monster_fly2.h"
#include "game/enemies/object_monster_fly3.h"
#include "game/enemies/object_monster_fly3_child.h"
#include "game/enemies/object_monster_follow.h"
#include "game/enemies/object_monster_move_flat.h"
#include "game/enemies/object_monster_move_flat_child.h"
#include "game/enemies/object_monster_move_up_down.h"
#include "game/enemies/object_monster_move_up_down_child.h"
#include "game/enemies/object_monster_static.h"

namespace ballrun {

void RegisterMonsterComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Add<ObjectMonsterStatic>("ObjectMonsterStatic");
    ComponentRegistry::Add<ObjectMonsterMoveFlat>("ObjectMonsterMoveFlat");
    ComponentRegistry::Add<ObjectMonsterMoveFlatChild>("ObjectMonsterMoveFlatChild");
    ComponentRegistry::Add<ObjectMonsterMoveUpDown>("ObjectMonsterMoveUpDown");
    ComponentRegistry::Add<ObjectMonsterMoveUpDownChild>("ObjectMonsterMoveUpDownChild");
    ComponentRegistry::Add<ObjectMonsterFly1>("ObjectMonsterFly1");
    ComponentRegistry::Add<ObjectMonsterFly1Child>("ObjectMonsterFly1Child");
    ComponentRegistry::Add<ObjectMonsterFly2>("ObjectMonsterFly2");
    ComponentRegistry::Add<ObjectMonsterFollow>("ObjectMonsterFollow");
    ComponentRegistry::Add<ObjectMonsterFire>("ObjectMonsterFire");
    ComponentRegistry::Add<ObjectMonsterFireChild>("ObjectMonsterFireChild");
    ComponentRegistry::Add<ObjectMonsterFly3>("ObjectMonsterFly3");
    ComponentRegistry::Add<ObjectMonsterFly3Child>("ObjectMonsterFly3Child");
    ComponentRegistry::Add<ObjectMonsterFireBullet>("ObjectMonsterFireBullet");
}

}  // namespace ballrun
