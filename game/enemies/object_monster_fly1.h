#pragma once
// A flying monster that travels its route back and forth and hurts the ball through its own
// trigger. Its weak spot is a trigger on a direct child (ObjectMonsterFly1Child): the ball
// touching it kills the monster, which stops where it is, hides m_body, plays "dead" and
// leaves its death effect; a ball already in the body when it grazes the weak spot only got
// hurt (the ball is bigger than the gap between the two). A dying monster hurts no more. Give it no
// Rigidbody2D: the weak spot's messages would then reach the monster's own trigger handler too.
//
// m_path: way points in the parent's space (a polyline drawn for it in the level editor
// fills it); an empty route leaves it where the content put it.

#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/tween_handle.h"
#include "engine/content/field_reader.h"
#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace ballrun {

class ObjectMonsterFly1 : public engine::Component, public engine::LevelShapeReceiver {
  public:
    std::vector<engine::Vec3> m_path;
    float m_moveTime = 4.0f;  // seconds per pass
    int m_healthReduce = 20;
    engine::Handle<engine::GameObject> m_body;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    engine::PrefabRef m_effectDead;
    bool m_dead = false;

    static void Reflect(engine::ComponentType<ObjectMonsterFly1>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    bool IsDead() const { return m_dead; }
    const std::vector<engine::Vec3>& GetPath() const { return m_path; }
    void UpdatePath(engine::Vec3 value, int index);
    // The weak spot's report of the ball touching it.
    void OnWeakSpotTouched(engine::Collider2D* other);

  private:
    bool m_ballInBody = false;
    engine::TweenHandle m_tween;
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
