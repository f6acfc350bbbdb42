#include "game/enemies/object_monster_fire.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/enemies/monster_bullet.h"
#include "game/enemies/monster_death.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectMonsterFire::Reflect(engine::ComponentType<ObjectMonsterFire>& t) {
    t.Field("m_healthReducee", &ObjectMonsterFire::m_healthReducee)
        .Field("m_damage", &ObjectMonsterFire::m_damage)
        .Field("m_bulletSpeed", &ObjectMonsterFire::m_bulletSpeed)
        .Field("m_timeShoot", &ObjectMonsterFire::m_timeShoot)
        .Field("m_skeleton", &ObjectMonsterFire::m_skeleton)
        .Field("m_bullet", &ObjectMonsterFire::m_bullet)
        .Field("m_effectDead", &ObjectMonsterFire::m_effectDead)
        .Field("m_body", &ObjectMonsterFire::m_body)
        .Field("m_shootPoint", &ObjectMonsterFire::m_shootPoint)
        .Field("m_flip", &ObjectMonsterFire::m_flip);
}

void ObjectMonsterFire::Start() {
    engine::GameObject* muzzle = m_shootPoint.get();
    if (engine::GameObject* facing = muzzle ? muzzle->parent() : nullptr; facing && m_flip) {
        engine::Vec2 s = facing->localScale();
        facing->SetLocalScale({-s.x, s.y});
    }
    m_rhythm.Start(
        *this, m_skeleton.get(), "stand", [this] { return m_timeShoot; },
        [this] {
            MonsterBullet::Fire(*gameObject(), m_bullet, m_shootPoint.get(), m_damage,
                                m_bulletSpeed, 0);
        });
}

void ObjectMonsterFire::OnDestroy() {
    m_rhythm.Stop();
    m_subs.clear();
}

void ObjectMonsterFire::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_dead || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    GameController::UpdateHealth(-m_healthReducee);
}

void ObjectMonsterFire::OnWeakSpotTouched(engine::Collider2D* other) {
    if (m_dead || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    m_rhythm.Stop();
    MonsterDeath::PlaySound(*gameObject());
    m_dead = true;
    MonsterDeath::SwitchOffContacts(*gameObject());
    if (auto* body = m_body.get()) body->SetActive(false);
    MonsterDeath::PlayDead(m_skeleton.get(), m_subs,
                           [this] { MonsterDeath::Finish(*gameObject(), m_effectDead); });
}

}  // namespace ballrun
