#include "game/objects/object_flax_child.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"
#include "game/objects/object_flax.h"

namespace ballrun {

void ObjectFlaxChild::Awake() {
    if (engine::GameObject* parent = gameObject()->parent())
        m_flax = parent->GetComponent<ObjectFlax>();
}

void ObjectFlaxChild::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    if (ObjectFlax* flax = m_flax.get()) GameController::UpdateHealth(-flax->GetDamage());
}

}  // namespace ballrun
