#include "game/objects/object_star.h"

#include "engine/content/component_registry.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectStar::Reflect(engine::ComponentType<ObjectStar>& t) {
    t.Field("m_effect", &ObjectStar::m_effect);
}

void ObjectStar::Award() {
    GameController::UpdatePoint(1);
}

}  // namespace ballrun
