#include "game/objects/object_flax_fall.h"

#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/core/game_constant.h"

namespace ballrun {

void ObjectFlaxFall::Reflect(engine::ComponentType<ObjectFlaxFall>& t) {
    t.Field("m_healthReduce", &ObjectFlaxFall::m_healthReduce)
        .Field("m_timeDelay", &ObjectFlaxFall::m_timeDelay)
        .Field("m_bodyRigid", &ObjectFlaxFall::m_bodyRigid)
        .Field("m_bodyBox", &ObjectFlaxFall::m_bodyBox)
        .Field("m_layerGround", &ObjectFlaxFall::m_layerGround);
}

void ObjectFlaxFall::Start() {
    m_fall = false;
    engine::GameObject* self = gameObject();
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(
        self->position(), -self->up(), engine::Physics2D::kMaxDistance, m_layerGround);
    engine::BoxCollider2D* box = m_bodyBox.get();
    if (!hit || !box) return;
    // From the spike down to the floor, in the box's own (scaled) units.
    const float d = hit.distance / std::max(std::fabs(box->gameObject()->lossyScale().y), 1e-4f);
    box->SetSize({box->size().x, d});
    box->SetOffset({box->offset().x, -0.5f * d});
}

void ObjectFlaxFall::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_fall || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    if (engine::BoxCollider2D* box = m_bodyBox.get()) box->SetEnabled(false);
    m_fall = true;
    StartRoutine(Drop());
}

engine::Routine ObjectFlaxFall::Drop() {
    co_await engine::WaitSeconds(m_timeDelay);
    if (engine::Rigidbody2D* body = m_bodyRigid.get())
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

}  // namespace ballrun
