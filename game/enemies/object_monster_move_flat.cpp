#include "game/enemies/object_monster_move_flat.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/platform_effector2d.h"
#include "game/core/game_constant.h"
#include "game/enemies/monster_death.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectMonsterMoveFlat::Reflect(engine::ComponentType<ObjectMonsterMoveFlat>& t) {
    t.Field("m_healthReduce", &ObjectMonsterMoveFlat::m_healthReduce)
        .Field("m_forceTopMagnitude", &ObjectMonsterMoveFlat::m_forceTopMagnitude)
        .Field("m_speed", &ObjectMonsterMoveFlat::m_speed)
        .Field("m_wallLayer", &ObjectMonsterMoveFlat::m_wallLayer)
        .Field("m_rigidbody", &ObjectMonsterMoveFlat::m_rigidbody)
        .Field("m_collider", &ObjectMonsterMoveFlat::m_collider)
        .Field("m_body", &ObjectMonsterMoveFlat::m_body)
        .Field("m_skeleton", &ObjectMonsterMoveFlat::m_skeleton)
        .Field("m_effectDead", &ObjectMonsterMoveFlat::m_effectDead);
}

void ObjectMonsterMoveFlat::Start() {
    m_dead = false;
    m_direction = 1;
}

void ObjectMonsterMoveFlat::FixedUpdate() {
    if (m_dead) return;
    engine::BoxCollider2D* collider = m_collider.get();
    engine::Rigidbody2D* body = m_rigidbody.get();
    if (!collider || !body) return;
    engine::Bounds2D b = collider->bounds();
    float reach = b.size.x * 0.5f + 0.5f;
    if (engine::Physics2D::RaycastAny(b.center, {-1, 0}, reach, m_wallLayer)) m_direction = 1;
    if (engine::Physics2D::RaycastAny(b.center, {1, 0}, reach, m_wallLayer)) m_direction = -1;
    body->SetVelocity({m_speed * static_cast<float>(m_direction), 0.0f});
}

void ObjectMonsterMoveFlat::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (m_dead || !collision.gameObject ||
        !collision.gameObject->CompareTag(GameConstant::TAG_PLAYER))
        return;
    if (collision.otherCollider && collision.otherCollider != m_collider.get()) return;
    // A one-way body lets a ball that runs into its face or its back pass through into the
    // damaging trigger; such a contact still reports a collision, and only a landing kills.
    if (auto* oneWay = gameObject()->GetComponent<engine::PlatformEffector2D>();
        oneWay && collision.contactCount() > 0 && !oneWay->Accepts(-collision.GetContact(0).normal))
        return;
    MonsterDeath::PlaySound(*gameObject());
    m_dead = true;
    if (collision.rigidbody)
        collision.rigidbody->AddForce({0.0f, static_cast<float>(m_forceTopMagnitude)});
    if (auto* c = m_collider.get()) c->SetEnabled(false);
    if (auto* b = m_rigidbody.get()) b->SetSimulated(false);
    if (auto* o = m_body.get()) o->SetActive(false);
    MonsterDeath::PlayDead(m_skeleton.get(), m_subs,
                           [this] { MonsterDeath::Finish(*gameObject(), m_effectDead); });
}

void ObjectMonsterMoveFlat::OnBodyTouched(engine::Collider2D* other) {
    if (m_dead || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    GameController::UpdateHealth(-m_healthReduce);
}

void ObjectMonsterMoveFlat::OnDestroy() {
    m_subs.clear();
}

}  // namespace ballrun
