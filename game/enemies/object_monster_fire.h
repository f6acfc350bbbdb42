#pragma once
// A shooter: a monster that stands still and fires a bullet horizontally at the rhythm of its
// "attack" animation (ShootingRhythm). Its own trigger hurts the ball by `m_healthReducee` on
// each entry; its weak spot on top (ObjectMonsterFireChild) kills it: the rhythm stops (a shot
// not yet fired never leaves; bullets in the air fly on), its contacts go, `m_body` hides, and
// it leaves its death effect when "dead" has played.
//
// Bullets are made from the prefab `m_bullet` beside the monster and start at its muzzle
// `m_shootPoint`; they fly away from the way the muzzle's parent faces (its x scale: positive
// shoots left). `m_flip` turns the muzzle's parent round when the shooter starts, so a level can
// have it shoot to the right.

#include "engine/anim/skeleton_animation.h"
#include "engine/content/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/enemies/shooting_rhythm.h"

namespace ballrun {

class ObjectMonsterFire : public engine::Component {
  public:
    int m_healthReducee = 20;  // contact damage
    int m_damage = 20;         // each bullet's
    static constexpr float kDefaultBulletSpeed = 5.0f;
    float m_bulletSpeed = kDefaultBulletSpeed;
    float m_timeShoot = 2.0f;  // seconds of rest between attacks
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    engine::PrefabRef m_bullet;
    engine::PrefabRef m_effectDead;
    engine::Handle<engine::GameObject> m_body;
    engine::Handle<engine::GameObject> m_shootPoint;
    bool m_flip = false;
    bool m_dead = false;

    static void Reflect(engine::ComponentType<ObjectMonsterFire>& t);
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    bool IsDead() const { return m_dead; }
    // The weak spot's report of the ball touching it.
    void OnWeakSpotTouched(engine::Collider2D* other);

  private:
    ShootingRhythm m_rhythm;
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
