#pragma once
// Base of the effectors. An effector acts through the colliders on its own object that have
// usedByEffector set, on the dynamic bodies touching them (for a trigger collider: inside it).
// With useColliderMask, only colliders on the masked layers are affected.
// Forces are applied by the PhysicsWorld just before each step.

#include <cstdint>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;
class Collider2D;
class Rigidbody2D;

class Effector2D : public Component {
  public:
    bool useColliderMask = false;
    uint32_t colliderMask = 0xFFFFFFFFu;

    void OnEnable() override;
    void OnDisable() override;

    bool Affects(const Collider2D& other) const;

  protected:
    friend class PhysicsWorld;
    // Once per step before the world steps: read transforms, cache what callbacks need.
    virtual void PrepareStep() {}
    virtual bool AppliesForces() const { return true; }
    // Once per touching dynamic body and effector collider, before the step.
    virtual void ApplyTo(Rigidbody2D& /*body*/, const Collider2D& /*effectorCollider*/,
                         const Collider2D& /*other*/, float /*dt*/) {}

  private:
    PhysicsWorld* m_world = nullptr;
};

}  // namespace engine
