#pragma once
// The walking monster's damaging trigger.

#include "game/enemies/monster_part.h"
#include "game/enemies/object_monster_move_flat.h"

namespace ballrun {

class ObjectMonsterMoveFlatChild
    : public MonsterPart<ObjectMonsterMoveFlat, &ObjectMonsterMoveFlat::OnBodyTouched> {};

}  // namespace ballrun
