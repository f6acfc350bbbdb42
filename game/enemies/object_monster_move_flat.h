#pragma once
// A monster that walks left and right at a constant speed, turning where a wall is within
// half a body width (plus 0.5 units) of its middle. It keeps its height: the vertical speed
// is held at zero every physics step, so it walks on over the end of a ledge.
//
// Its solid collider is the weak spot: the ball landing on it kills the monster and is
// bounced up. With a one-way effector on the monster (as the shipped walker has) the body is
// solid only from above: a ball that runs into its face or its back passes through and meets
// the damaging trigger on a direct child (ObjectMonsterMoveFlatChild) instead. Walls are
// found with rays against m_wallLayer at every FixedUpdate; if walls are found on both sides
// in the same step it walks left.

#include <cstdint>

#include "engine/anim/skeleton_animation.h"
#include "engine/content/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace ballrun {

class ObjectMonsterMoveFlat : public engine::Component {
  public:
    int m_healthReduce = 20;
    int m_forceTopMagnitude = 1000;  // N, one step's upward push on the ball that killed it
    float m_speed = 5.0f;            // units/s
    uint32_t m_wallLayer = 1u << 9;
    engine::Handle<engine::Rigidbody2D> m_rigidbody;
    engine::Handle<engine::BoxCollider2D> m_collider;
    engine::Handle<engine::GameObject> m_body;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    engine::PrefabRef m_effectDead;
    bool m_dead = false;
    int m_direction = 1;  // +1 right, -1 left

    static void Reflect(engine::ComponentType<ObjectMonsterMoveFlat>& t);
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

    int GetDamage() const { return m_healthReduce; }
    bool IsDead() const { return m_dead; }
    // The body trigger's report of the ball entering it.
    void OnBodyTouched(engine::Collider2D* other);

  private:
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
