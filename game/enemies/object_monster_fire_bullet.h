#pragma once
// A shooting monster's bullet: from its muzzle (`m_shootPoint`) it flies in a straight line at
// constant speed in game time (a pause holds it where it is), horizontally away from the way
// the muzzle's parent faces (direction 0) or straight down (direction 1), until it strikes the
// ball (which takes its damage), the ground, a wall or a box; then it bursts and goes. Other
// things it meets only nudge it, and it flies on along its line. A bullet that leaves the level
// (meets a camera border, or gets `kMaxRange` from its muzzle) goes without a burst.
//
// Content: a prefab with a dynamic body, a solid collider and a skeleton (`m_skeleton`) with
// "bullet" and "fx_enemi"; the monster that fires it sets `m_shootPoint` and calls Init.

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace ballrun {

class ObjectMonsterFireBullet : public engine::Component {
  public:
    static constexpr float kMaxRange = 200.0f;  // world units from the muzzle

    engine::Handle<engine::GameObject> m_shootPoint;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;

    bool m_dead = false;  // the burst has started
    float m_startTime = 0.0f;
    int m_damage = 0;
    float m_bulletSpeed = 0.0f;
    int m_direction = 0;  // 0: horizontal, 1: vertical
    engine::Vec3 m_startPos;
    engine::Vec2 m_scale{1.0f, 1.0f};  // the muzzle's parent's local scale at firing

    static void Reflect(engine::ComponentType<ObjectMonsterFireBullet>& t);
    void Init(int damage, float bulletSpeed, int direction);
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    void Burst();
    engine::Subscription m_complete;
};

}  // namespace ballrun
