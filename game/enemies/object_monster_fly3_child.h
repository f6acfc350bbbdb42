#pragma once
// The bomber's weak spot.

#include "game/enemies/monster_part.h"
#include "game/enemies/object_monster_fly3.h"

namespace ballrun {

class ObjectMonsterFly3Child
    : public MonsterPart<ObjectMonsterFly3, &ObjectMonsterFly3::OnWeakSpotTouched> {};

}  // namespace ballrun
