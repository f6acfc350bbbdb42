#pragma once
// The hinge of a lever's plank: the plank (a kinematic body) turns about its own position under
// the weight of what rests on it, between two stops. Each physics step, the bodies that touched
// the plank in the step before weigh on it at their centres; the plank's turn speed grows by
// that torque over `m_inertia`, fades by `m_damping`, and drops to nothing at a stop. Balanced
// on its hinge, the plank stays where it is when nothing rests on it. A turn given to the plank
// from outside (a mirrored lever) is taken as the new angle.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/rigidbody2d.h"

namespace ballrun {

class SeesawHinge : public engine::Component {
  public:
    float m_inertia = 0.35f;    // kg·units²: how hard the plank is to turn
    float m_damping = 0.5f;     // 1/s
    float m_minAngle = -42.6f;  // degrees, local rotation of the stops
    float m_maxAngle = 42.6f;
    float m_angularVelocity = 0;  // degrees per second (runtime)

    static void Reflect(engine::ComponentType<SeesawHinge>& t);
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

  private:
    void Weigh(const engine::Collision2D& collision);
    std::vector<engine::Handle<engine::Rigidbody2D>> m_riders;
};

}  // namespace ballrun
