#pragma once
// A cart on a rail: the ball that lands on it becomes its child until it rolls off, when the
// ball is handed back to its usual parent upright and at scale 1. Each frame the ball is on it,
// the cart's body eases a twentieth of the way to its target and its wheels turn with the
// distance made; the target never leaves the cart's starting place, so the cart rests and
// carries the ball as a platform would.
//
// Content: a kinematic body on this object, whose solid collider sits on the child `m_truckle`
// (the cart's body, with the wheels `m_wheelLeft` and `m_wheelRight`); `m_line` is the rail's
// line.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/render/shape_renderer.h"

namespace ballrun {

class ObjectCarTruckle : public engine::Component {
  public:
    engine::Handle<engine::GameObject> m_truckle;
    engine::Handle<engine::ShapeRenderer> m_line;
    engine::Handle<engine::GameObject> m_wheelLeft;
    engine::Handle<engine::GameObject> m_wheelRight;

    engine::Vec3 m_target;  // where the body is heading, local
    bool m_start = false;   // the ball is on the cart

    static void Reflect(engine::ComponentType<ObjectCarTruckle>& t);
    void Start() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
};

}  // namespace ballrun
