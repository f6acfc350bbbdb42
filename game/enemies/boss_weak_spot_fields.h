#pragma once
// The weak spot's content fields, for the weak-spot classes' registration.

#include "engine/content/component_registry.h"
#include "game/enemies/boss_weak_spot.h"
#include "game/enemies/object_boss.h"

namespace ballrun {

template <class T>
void BossWeakSpot::Reflect(engine::ComponentType<T>& t) {
    t.Field("m_boss", &BossWeakSpot::m_boss).Field("m_bounceForce", &BossWeakSpot::m_bounceForce);
}

}  // namespace ballrun
