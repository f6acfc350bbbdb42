#pragma once
// A falling spike: hangs from a ceiling above a detection column that reaches down to the floor
// (found once, with a ray against `m_layerGround`); the ball entering the column makes it drop
// `m_timeDelay` seconds later, and its tip (ObjectFlaxFallChild) shatters on the first thing it
// meets, hurting the ball if that is the ball. A spike with no floor below keeps its column as
// the content made it.
//
// Content: the detection box `m_bodyBox` (a trigger on this object) and the spike's body
// `m_bodyRigid`, a kinematic body on a child that turns dynamic to fall.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace ballrun {

class ObjectFlaxFall : public engine::Component {
  public:
    int m_healthReduce = 20;
    float m_timeDelay = 0.0f;  // seconds from the ball entering the column to the drop
    engine::Handle<engine::Rigidbody2D> m_bodyRigid;
    engine::Handle<engine::BoxCollider2D> m_bodyBox;
    uint32_t m_layerGround = 1u << 9;
    bool m_fall = false;

    static void Reflect(engine::ComponentType<ObjectFlaxFall>& t);
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    int GetDamage() const { return m_healthReduce; }
    bool IsFall() const { return m_fall; }

  private:
    engine::Routine Drop();
};

}  // namespace ballrun
