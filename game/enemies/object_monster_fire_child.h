#pragma once
// The shooter's weak spot.

#include "game/enemies/monster_part.h"
#include "game/enemies/object_monster_fire.h"

namespace ballrun {

class ObjectMonsterFireChild
    : public MonsterPart<ObjectMonsterFire, &ObjectMonsterFire::OnWeakSpotTouched> {};

}  // namespace ballrun
