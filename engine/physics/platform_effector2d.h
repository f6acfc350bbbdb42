#pragma once
// One-way platforms. A body meeting the platform's collider(s) from within `surfaceArc`
// (degrees, centred on the object's up turned by rotationalOffset) collides; from anywhere
// else (from below, for the default 180°) it passes through. Once a contact starts passing it
// keeps passing until the two separate, so a body that jumps up through the platform is not
// caught half way. The decision is made in Box2D's pre-solve from the contact normal.
// Collision enter/exit messages are still sent for contacts that pass through.

#include "engine/core/vec2.h"
#include "engine/physics/effector2d.h"

#include <box2d/box2d.h>

namespace engine {

class PlatformEffector2D : public Effector2D {
  public:
    bool useOneWay = true;
    float surfaceArc = 180.0f;
    float rotationalOffset = 0.0f;

    // `normal` points from the platform towards the other body (world space). Valid once the
    // effector has taken part in a step: collision messages may ask whether a contact passes.
    bool Accepts(b2Vec2 normal) const;
    bool Accepts(Vec2 normal) const { return Accepts(b2Vec2(normal.x, normal.y)); }

  protected:
    void PrepareStep() override;
    bool AppliesForces() const override { return false; }

  private:
    b2Vec2 m_up{0.0f, 1.0f};
    float m_cosHalfArc = 0.0f;
    bool m_oneWay = true;
};

}  // namespace engine
