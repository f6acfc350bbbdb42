#pragma once
// The hanging monster's damaging trigger.

#include "game/enemies/monster_part.h"
#include "game/enemies/object_monster_move_up_down.h"

namespace ballrun {

class ObjectMonsterMoveUpDownChild
    : public MonsterPart<ObjectMonsterMoveUpDown, &ObjectMonsterMoveUpDown::OnBodyTouched> {};

}  // namespace ballrun
