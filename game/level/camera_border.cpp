#include "game/level/camera_border.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"

namespace ballrun {

void CameraBorder::Reflect(engine::ComponentType<CameraBorder>& t) {
    t.Field("m_size", &CameraBorder::m_size);
}

void CameraBorder::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.size.x > 0 && shape.size.y > 0) m_size = shape.size;
}

void CameraBorder::Awake() {
    gameObject()->SetLayer(kLayer);
    auto* c = gameObject()->AddComponent<engine::BoxCollider2D>();
    c->SetSize(m_size);
    c->SetIsTrigger(true);
}

}  // namespace ballrun
