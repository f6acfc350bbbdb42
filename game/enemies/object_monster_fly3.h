#pragma once
// A bomber: a flying monster that travels its route back and forth like the other flyers and
// drops a bullet straight down at the rhythm of its "attack" animation (ShootingRhythm). Its
// own trigger hurts the ball on each entry; its weak spot (ObjectMonsterFly3Child) kills it at
// once: it stops, its contacts go, `m_body` hides and its death effect is left where it was
// (its "dead" animation is not waited for). Bullets in the air fall on.
//
// m_path: way points in the parent's space (a polyline drawn for it in the level editor fills
// it); with an empty route it hovers where it is and still bombs. Bullets come from the prefab
// `m_bullet` at the muzzle `m_shootPoint`.

#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/tween_handle.h"
#include "engine/content/field_reader.h"
#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "game/enemies/shooting_rhythm.h"

namespace ballrun {

class ObjectMonsterFly3 : public engine::Component, public engine::LevelShapeReceiver {
  public:
    std::vector<engine::Vec3> m_path;
    float m_moveTime = 4.0f;  // seconds per pass
    int m_healthReduce = 20;
    float m_bulletSpeed = 5.0f;
    float m_timeShoot = 2.0f;
    int m_damage = 20;
    engine::Handle<engine::GameObject> m_body;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    engine::PrefabRef m_effectDead;
    engine::PrefabRef m_bullet;
    engine::Handle<engine::GameObject> m_shootPoint;
    bool m_dead = false;

    static void Reflect(engine::ComponentType<ObjectMonsterFly3>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    bool IsDead() const { return m_dead; }
    const std::vector<engine::Vec3>& GetPath() const { return m_path; }
    void UpdatePath(engine::Vec3 value, int index);
    void OnWeakSpotTouched(engine::Collider2D* other);

  private:
    ShootingRhythm m_rhythm;
    engine::TweenHandle m_tween;
};

}  // namespace ballrun
