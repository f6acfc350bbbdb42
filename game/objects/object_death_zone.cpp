#include "game/objects/object_death_zone.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectDeathZone::Reflect(engine::ComponentType<ObjectDeathZone>& t) {
    t.Field("m_size", &ObjectDeathZone::m_size)
        .Field("m_healthReduce", &ObjectDeathZone::m_healthReduce);
}

void ObjectDeathZone::Awake() {
    AddTrigger(*gameObject());
}

void ObjectDeathZone::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(GameConstant::TAG_PLAYER))
        GameController::UpdateHealth(-m_healthReduce);
}

}  // namespace ballrun
