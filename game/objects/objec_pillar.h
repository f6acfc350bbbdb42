#pragma once
// A pillar: a spiny column whose trigger hurts the ball by `m_healthReduce` on each entry.
// Drawn in the level editor as a rectangle, it takes the rectangle's size: its trigger box and
// its drawing (a body `m_body` and spines `m_spines`, both shapes on this object's children)
// are sized to it when it wakes.

#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/render/shape_renderer.h"

namespace ballrun {

class ObjecPillar : public engine::Component, public engine::LevelShapeReceiver {
  public:
    int m_healthReduce = 20;
    engine::Vec2 m_size{1.0f, 3.0f};  // world units
    engine::Handle<engine::ShapeRenderer> m_body;
    engine::Handle<engine::ShapeRenderer> m_spines;

    static void Reflect(engine::ComponentType<ObjecPillar>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace ballrun
