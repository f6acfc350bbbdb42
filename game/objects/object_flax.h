#pragma once
// A spike strip: a row of spikes `m_width` wide whose trigger (ObjectFlaxChild) hurts the ball
// by `m_healthReduce` on each entry, and two force areas, its left and right halves, that throw
// the ball off it (their directions are content; `m_forceMagnitude` is their strength). Drawn
// in the level editor as a rectangle, its width is the strip's. The strip is sized and its
// forces set when it wakes (ResizeWidth, UpdateForce), so a width or strength given in the
// level takes effect.

#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/shape_renderer.h"

namespace ballrun {

class ObjectFlax : public engine::Component, public engine::LevelShapeReceiver {
  public:
    static constexpr float kToothWidth = 0.4f;
    static constexpr float kToothHeight = 0.45f;

    int m_healthReduce = 20;
    float m_width = 5.0f;
    int m_forceMagnitude = 10000;
    engine::Handle<engine::BoxCollider2D> m_left;
    engine::Handle<engine::BoxCollider2D> m_right;
    // The spikes: a polygon redrawn to the width, on the object of the damaging trigger.
    engine::Handle<engine::ShapeRenderer> m_item;

    static void Reflect(engine::ComponentType<ObjectFlax>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Awake() override;

    int GetDamage() const { return m_healthReduce; }
    void ResizeWidth();
    void UpdateForce();
};

}  // namespace ballrun
