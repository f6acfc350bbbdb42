#include "game/objects/object_flax.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/area_effector2d.h"
#include "game/objects/spike_outline.h"

namespace ballrun {

void ObjectFlax::Reflect(engine::ComponentType<ObjectFlax>& t) {
    t.Field("m_healthReduce", &ObjectFlax::m_healthReduce)
        .Field("m_width", &ObjectFlax::m_width)
        .Field("m_forceMagnitude", &ObjectFlax::m_forceMagnitude)
        .Field("m_left", &ObjectFlax::m_left)
        .Field("m_right", &ObjectFlax::m_right)
        .Field("m_item", &ObjectFlax::m_item);
}

void ObjectFlax::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.kind != engine::LevelShape::Kind::Rectangle) return;
    m_width = shape.size.x;
    // The strip stands on the rectangle's bottom edge.
    engine::GameObject* self = gameObject();
    self->SetPosition(self->position() - self->up() * (shape.size.y * 0.5f));
}

void ObjectFlax::Awake() {
    ResizeWidth();
    UpdateForce();
}

void ObjectFlax::ResizeWidth() {
    engine::BoxCollider2D* left = m_left.get();
    engine::BoxCollider2D* right = m_right.get();
    if (left && right) {
        const float y = left->gameObject()->localPosition().y;
        left->SetSize({m_width * 0.5f, left->size().y});
        right->SetSize({m_width * 0.5f, right->size().y});
        left->gameObject()->SetLocalPosition(engine::Vec3{-m_width * 0.25f, y, 0.0f});
        right->gameObject()->SetLocalPosition(engine::Vec3{m_width * 0.25f, y, 0.0f});
    }
    if (engine::ShapeRenderer* spikes = m_item.get()) {
        spikes->points = SpikeOutline::Row(m_width, kToothWidth, kToothHeight);
        if (auto* trigger = spikes->gameObject()->GetComponent<engine::BoxCollider2D>())
            trigger->SetSize({m_width, trigger->size().y});
    }
}

void ObjectFlax::UpdateForce() {
    for (engine::BoxCollider2D* half : {m_left.get(), m_right.get()})
        if (half)
            if (auto* area = half->gameObject()->GetComponent<engine::AreaEffector2D>())
                area->forceMagnitude = static_cast<float>(m_forceMagnitude);
}

}  // namespace ballrun
