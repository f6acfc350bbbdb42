#pragma once
// The first boss's weak spot; the content puts it on the boss's stun effect, so it can be
// reached only while the boss is stunned.

#include "game/enemies/boss_weak_spot.h"

namespace ballrun {

class ObjectBoss1Child : public BossWeakSpot {};

}  // namespace ballrun
