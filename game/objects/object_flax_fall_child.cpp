#include "game/objects/object_flax_fall_child.h"

#include "engine/content/component_registry.h"
#include "engine/content/object_builder.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"
#include "game/objects/object_flax_fall.h"

namespace ballrun {

void ObjectFlaxFallChild::Reflect(engine::ComponentType<ObjectFlaxFallChild>& t) {
    t.Field("m_flax", &ObjectFlaxFallChild::m_flax)
        .Field("m_effectDead", &ObjectFlaxFallChild::m_effectDead);
}

void ObjectFlaxFallChild::Awake() {
    if (!m_flax) m_flax = gameObject()->GetComponentInParent<ObjectFlaxFall>();
}

void ObjectFlaxFallChild::OnTriggerEnter2D(engine::Collider2D* other) {
    ObjectFlaxFall* flax = m_flax.get();
    if (m_stop || !other || !flax || !flax->IsFall()) return;
    m_stop = true;
    if (other->gameObject()->CompareTag(GameConstant::TAG_PLAYER))
        GameController::UpdateHealth(-flax->GetDamage());
    engine::GameObject* spike = flax->gameObject();
    if (!m_effectDead.empty())
        engine::ObjectBuilder::InstantiatePrefab(m_effectDead, spike->parent(),
                                                 gameObject()->position());
    engine::GameObject::Destroy(spike);
}

}  // namespace ballrun
