#pragma once
// The flying monster's weak spot.

#include "game/enemies/monster_part.h"
#include "game/enemies/object_monster_fly1.h"

namespace ballrun {

class ObjectMonsterFly1Child
    : public MonsterPart<ObjectMonsterFly1, &ObjectMonsterFly1::OnWeakSpotTouched> {};

}  // namespace ballrun
