#pragma once
// The content fields every boss shares, for the boss classes' Reflect.

#include "engine/content/component_registry.h"
#include "game/core/boost_item_field.h"
#include "game/enemies/object_boss.h"

namespace ballrun {

template <class T>
void ObjectBoss::ReflectBoss(engine::ComponentType<T>& t) {
    t.Field("m_healthPoint", &ObjectBoss::m_healthPoint)
        .Field("m_damage", &ObjectBoss::m_damage)
        .Field("m_hitDamage", &ObjectBoss::m_hitDamage)
        .Field("m_timeStun", &ObjectBoss::m_timeStun)
        .Field("m_itemDamage", &ObjectBoss::m_itemDamage)
        .Field("m_itemHealth", &ObjectBoss::m_itemHealth)
        .Field("m_avatar", &ObjectBoss::m_avatar)
        .Field("m_collider", &ObjectBoss::m_collider)
        .Field("m_effectStun", &ObjectBoss::m_effectStun)
        .Field("m_effectDead", &ObjectBoss::m_effectDead)
        .Field("m_animation", &ObjectBoss::m_animation);
}

}  // namespace ballrun
