#pragma once
// The ball as the player sees it: turns the motor's events into skeletal animations, faces
// the run, shows ground smoke and landing puffs, wears the player's skin, and reacts to the
// level's decisive moments (hurt, death, revive, the finish walk and win, magnet, boosts).

#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/content/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/level/character_controller2d.h"
#include "game/level/game_controller.h"

namespace ballrun {

class Player : public engine::Component {
  public:
    enum class AnimState {
        None = -1,
        Idle = 0,
        Jump = 1,
        Move = 2,
        MoveOff = 3,
        MovePush = 4,
        Fall = 5,
        Hurt = 6,
        AirOff = 7
    };
    enum class BodyState { Ground = 0, Air = 1 };

    engine::Handle<engine::GameObject> parent;
    engine::Handle<CharacterController2D> m_controller;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    engine::PrefabRef m_effectDead;
    engine::PrefabRef m_effectJum;
    engine::Handle<engine::GameObject> m_magnet;
    engine::Handle<engine::GameObject> m_effectBoostDamage;
    engine::Handle<engine::GameObject> m_effectBoostHealth;
    engine::Handle<engine::GameObject> m_effectSmoke;
    engine::Handle<engine::GameObject> m_effectTrail;
    AnimState m_animState = AnimState::None;
    BodyState m_bodyState = BodyState::Ground;
    bool m_boostDamage = false;
    bool m_boostHealth = false;
    engine::Vec3 m_finishPoint;
    std::vector<std::string> m_animsWin;
    std::vector<std::string> m_animsJump;
    std::vector<std::string> m_animsWall;
    int m_direction = 0;
    bool m_readyReverse = false;
    bool m_isWall = false;

    static void Reflect(engine::ComponentType<Player>& t);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    CharacterController2D* controller() const { return m_controller.get(); }
    engine::Collider2D* GetCollider() const;
    void Lock();
    void UnLock();
    void LockMove();
    void Reset();

    void Jump();
    void OnGround(bool grounded);
    void Ground();
    void Fall();
    void Move(int direction, const std::string& tag);
    void Idle(bool fromHurt);
    void OnAnimComplete(engine::TrackEntry& entry);
    void OnChangeSkin(int oldSkin, int skin);

    void OnHurt(bool isDead);
    void OnDead();
    void OnResetSavePoint(const std::optional<engine::Vec2>& position);
    void OnFinish(engine::Vec2 finishPoint);
    void OnActiveMagnet();
    void OnUseBoostItem(const AnyBoostItem& item);
    void OnBoostItem();

  private:
    void Play(const std::string& animation, bool loop);
    void PlaySound3D(const char* clip);
    const std::string& Pick(const std::vector<std::string>& list) const;
    void SpawnPuff(const engine::Collision2D& collision);
    void RequestComplete();
    engine::Routine WaitingFinish();
    engine::Routine AfterDeath();
    engine::Routine AfterRevive();
    engine::Routine BoostShow();

    engine::Subscriptions m_subs;
    engine::Subscription m_deadSub;  // the death effect of the latest death
    bool m_completed = false;
};

// Landing and leaving puff: removes itself when its animation completes.
class EffectJump : public engine::Component {
  public:
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    static void Reflect(engine::ComponentType<EffectJump>& t);
    void Start() override;

  private:
    engine::Subscription m_sub;
};

// The death effect: raises onComplete once when its animation completes, then goes.
class EffectDead : public engine::Component {
  public:
    engine::Event<> onComplete;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    static void Reflect(engine::ComponentType<EffectDead>& t);
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Subscription m_sub;
    bool m_done = false;
};

}  // namespace ballrun
