#include "game/enemies/object_monster_fly3.h"

#include "engine/anim/animation_state.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/enemies/monster_bullet.h"
#include "game/enemies/monster_death.h"
#include "game/enemies/monster_path.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectMonsterFly3::Reflect(engine::ComponentType<ObjectMonsterFly3>& t) {
    t.Field("m_path", &ObjectMonsterFly3::m_path)
        .Field("m_moveTime", &ObjectMonsterFly3::m_moveTime)
        .Field("m_healthReduce", &ObjectMonsterFly3::m_healthReduce)
        .Field("m_bulletSpeed", &ObjectMonsterFly3::m_bulletSpeed)
        .Field("m_timeShoot", &ObjectMonsterFly3::m_timeShoot)
        .Field("m_damage", &ObjectMonsterFly3::m_damage)
        .Field("m_body", &ObjectMonsterFly3::m_body)
        .Field("m_skeleton", &ObjectMonsterFly3::m_skeleton)
        .Field("m_effectDead", &ObjectMonsterFly3::m_effectDead)
        .Field("m_bullet", &ObjectMonsterFly3::m_bullet)
        .Field("m_shootPoint", &ObjectMonsterFly3::m_shootPoint);
}

void ObjectMonsterFly3::SetLevelShape(const engine::LevelShape& shape) {
    if (auto path = MonsterPath::FromLevelShape(shape, *gameObject()); !path.empty())
        m_path = std::move(path);
}

void ObjectMonsterFly3::Start() {
    m_rhythm.Start(
        *this, m_skeleton.get(), "idle", [this] { return m_timeShoot; },
        [this] {
            MonsterBullet::Fire(*gameObject(), m_bullet, m_shootPoint.get(), m_damage,
                                m_bulletSpeed, 1);
        });
    m_tween = MonsterPath::Fly(*gameObject(), m_path, m_moveTime);
}

void ObjectMonsterFly3::OnDestroy() {
    m_rhythm.Stop();
    m_tween.Kill();
}

void ObjectMonsterFly3::UpdatePath(engine::Vec3 value, int index) {
    MonsterPath::Update(m_path, value, index);
}

void ObjectMonsterFly3::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_dead || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    GameController::UpdateHealth(-m_healthReduce);
}

void ObjectMonsterFly3::OnWeakSpotTouched(engine::Collider2D* other) {
    if (m_dead || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    m_rhythm.Stop();
    MonsterDeath::PlaySound(*gameObject());
    m_dead = true;
    m_tween.Kill();
    MonsterDeath::SwitchOffContacts(*gameObject());
    if (auto* body = m_body.get()) body->SetActive(false);
    if (engine::SkeletonAnimation* view = m_skeleton.get())
        if (engine::AnimationState* state = view->state()) state->SetAnimation(0, "dead", false);
    MonsterDeath::Finish(*gameObject(), m_effectDead);
}

}  // namespace ballrun
