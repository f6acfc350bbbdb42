#include "game/level/camera_border.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"

namespace ballrun {

void CameraBorder::Reflect(engine::ComponentType<CameraBorder>& t) {
    t.Field("m_size", &CameraBorder::m_size);
}

void CameraBorder::Awake() {
    gameObject()->SetLayer(kLayer);
    AddTrigger(*gameObject());
}

}  // namespace ballrun
