#pragma once
// What every boss shares, whatever its attack pattern: it hides the level's coins and tells
// the exit that it lives when it starts, announces itself and its two boost offers when the
// level is ready, starts its pattern (StartBoss) when play is ready, takes boosts, hurts the
// ball through its own body trigger, loses m_hitDamage per weak-spot hit (BossWeakSpot) with
// the level's points following its health, and when its health is gone dies: the coins come
// back, the exit may open, and once "dead" has played the magnet switches on and the boss
// leaves its death effect. The stop-player event stops it for good.
//
// A boss class derives from this, declares its animation constants, calls ReflectBoss from
// its Reflect (object_boss_fields.h), and implements StartBoss and what follows each of its own
// animations. Give the boss no Rigidbody2D: the weak spot's collisions would then reach the boss's
// body handler.

#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/content/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/collider2d.h"
#include "game/core/boost_damage_item.h"
#include "game/core/boost_health_item.h"
#include "game/level/game_controller.h"

namespace ballrun {

class ObjectBoss : public engine::Component {
  public:
    // Every boss's table of states folds into these; a pattern's own steps are Attacking.
    enum class Phase { Waiting, Attacking, Stunned, Hit, Dying, Stopped };

    static constexpr const char* ANIM_HIT = "hit";
    static constexpr const char* ANIM_DEAD = "dead";

    int m_healthPoint = 100;
    int m_damage = 50;        // the ball's loss on touching the body
    int m_hitDamage = 20;     // the boss's loss per weak-spot hit
    float m_timeStun = 5.0f;  // seconds
    BoostDamageItem m_itemDamage;
    BoostHealthItem m_itemHealth;
    std::string m_avatar;                           // texture name of the portrait on the HUD
    engine::Handle<engine::Collider2D> m_collider;  // the body trigger
    engine::Handle<engine::GameObject> m_effectStun;
    engine::PrefabRef m_effectDead;
    engine::Handle<engine::SkeletonAnimation> m_animation;
    engine::Handle<engine::GameObject> m_ball;
    bool m_dead = false;

    // The shared content fields, for each boss class's Reflect (object_boss_fields.h).
    template <class T>
    static void ReflectBoss(engine::ComponentType<T>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    virtual void Init();
    void OnReady();
    void OnReadyPlay();
    void OnUseBoostItem(const AnyBoostItem& item);
    virtual void OnFinish(bool isFinish);
    // A weak-spot hit: the pattern's routines stop, the health and the level's points drop.
    void Hurt();
    virtual void Dead();
    bool IsDead() const { return m_dead; }
    void OnDead();
    void OnAnimComplete(engine::TrackEntry& entry);

    Phase phase() const { return m_phase; }

  protected:
    virtual engine::Routine StartBoss() = 0;
    // Completion of any animation but "dead" (which OnDead follows).
    virtual void OnAnimationDone(const std::string& name) = 0;
    virtual const char* IdleAnimation() const { return "stand"; }
    virtual engine::SkeletonAnimation* Skeleton() const { return m_animation.get(); }

    void Play(const char* animation, bool loop);
    void ShowStun(bool shown);
    float BallX() const;

    Phase m_phase = Phase::Waiting;

  private:
    engine::Subscriptions m_subs;
    bool m_gone = false;
};

}  // namespace ballrun
