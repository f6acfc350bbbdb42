#include "game/objects/objec_pillar.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"
#include "game/objects/spike_outline.h"

namespace ballrun {

namespace {
constexpr float kSpineWidth = 0.45f;
constexpr float kSpineLength = 0.22f;
}  // namespace

void ObjecPillar::Reflect(engine::ComponentType<ObjecPillar>& t) {
    t.Field("m_healthReduce", &ObjecPillar::m_healthReduce)
        .Field("m_size", &ObjecPillar::m_size)
        .Field("m_body", &ObjecPillar::m_body)
        .Field("m_spines", &ObjecPillar::m_spines);
}

void ObjecPillar::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.kind == engine::LevelShape::Kind::Rectangle) m_size = shape.size;
}

void ObjecPillar::Awake() {
    if (auto* trigger = gameObject()->GetComponent<engine::BoxCollider2D>())
        trigger->SetSize(m_size);
    if (engine::ShapeRenderer* body = m_body.get()) body->size = m_size;
    if (engine::ShapeRenderer* spines = m_spines.get())
        spines->points = SpikeOutline::Sides(m_size, kSpineWidth, kSpineLength);
}

void ObjecPillar::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(GameConstant::TAG_PLAYER))
        GameController::UpdateHealth(-m_healthReduce);
}

}  // namespace ballrun
