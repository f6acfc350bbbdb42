#include "game/level/level_area.h"

#include "engine/physics/box_collider2d.h"

namespace ballrun {

void LevelArea::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.size.x > 0 && shape.size.y > 0) m_size = shape.size;
}

void LevelArea::AddTrigger(engine::GameObject& object) const {
    auto* c = object.AddComponent<engine::BoxCollider2D>();
    c->SetSize(m_size);
    c->SetIsTrigger(true);
}

}  // namespace ballrun
