#include "game/level/player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/set_skin.h"
#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/content/object_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/objects/object_home.h"

namespace ballrun {

using engine::Vec2;
using GC = GameConstant;

void Player::Reflect(engine::ComponentType<Player>& t) {
    t.Field("m_controller", &Player::m_controller)
        .Field("m_skeleton", &Player::m_skeleton)
        .Field("m_effectDead", &Player::m_effectDead)
        .Field("m_effectJum", &Player::m_effectJum)
        .Field("m_magnet", &Player::m_magnet)
        .Field("m_effectBoostDamage", &Player::m_effectBoostDamage)
        .Field("m_effectBoostHealth", &Player::m_effectBoostHealth)
        .Field("m_effectSmoke", &Player::m_effectSmoke)
        .Field("m_effectTrail", &Player::m_effectTrail);
}

void Player::Awake() {
    m_direction = 0;
    m_readyReverse = false;
    m_isWall = false;
    parent = gameObject()->parent();
    m_animsWin = {GC::PLAYER_ANIMATION_WIN};
    m_animsJump = {GC::PLAYER_ANIMATION_JUMP_1, GC::PLAYER_ANIMATION_JUMP_2,
                   GC::PLAYER_ANIMATION_JUMP_3};
    m_animsWall = {GC::PLAYER_ANIMATION_IDLE_WALL_1, GC::PLAYER_ANIMATION_IDLE_WALL_2};
    m_subs += GameController::finishEvent.Subscribe([this](Vec2 p) { OnFinish(p); });
    m_subs += GameController::loadSavePointEvent.Subscribe(
        [this](const auto& p) { OnResetSavePoint(p); });
    m_subs += GameController::ballHurtEvent.Subscribe([this](bool d) { OnHurt(d); });
    m_subs += GameController::activeMagnetEvent.Subscribe([this] { OnActiveMagnet(); });
    m_subs += GameController::useBoostItemEvent.Subscribe(
        [this](const AnyBoostItem& i) { OnUseBoostItem(i); });
    m_subs += GameController::boostItemEvent.Subscribe([this] { OnBoostItem(); });
    m_subs +=
        MainController::changeSkinEvent.Subscribe([this](int o, int n) { OnChangeSkin(o, n); });
    if (CharacterController2D* c = m_controller.get()) {
        m_subs += c->jumpEvent.Subscribe([this] { Jump(); });
        m_subs += c->groundEvent.Subscribe([this](bool g) { OnGround(g); });
        m_subs += c->moveEvent.Subscribe(
            [this](int d, const std::string& tag, engine::GameObject*) { Move(d, tag); });
        m_subs += c->fallEvent.Subscribe([this] { Fall(); });
    }
}

void Player::Start() {
    if (engine::SkeletonAnimation* s = m_skeleton.get())
        m_subs += s->instance().onComplete.Subscribe(
            [this](engine::TrackEntry& e) { OnAnimComplete(e); });
    if (auto* magnet = m_magnet.get()) magnet->SetActive(false);
    if (auto* s = m_skeleton.get()) engine::SetSkin(*s, std::to_string(MainModel::currentSkin));
    if (auto* home = gameObject()->scene()->FindObjectOfType<ObjectHome>()) {
        if (CharacterController2D* c = m_controller.get()) {
            c->Move(home->gameObject()->position().x > gameObject()->position().x ? 1 : -1);
            c->StopMove();
        }
    }
    Idle(false);
}

void Player::OnDestroy() {
    m_subs.clear();
    m_deadSub.reset();
}

engine::Collider2D* Player::GetCollider() const {
    return m_controller ? m_controller->GetColidder() : nullptr;
}

void Player::Lock() {
    if (auto* c = m_controller.get()) c->Lock();
}
void Player::UnLock() {
    if (auto* c = m_controller.get()) c->UnLock();
}
void Player::LockMove() {
    if (auto* c = m_controller.get()) c->LockMove();
}

void Player::Reset() {
    engine::GameObject* first = parent.get();
    if (gameObject()->parent() == first) return;
    gameObject()->SetParent(first, true);
    gameObject()->SetLocalScale({1, 1});
    gameObject()->SetLocalRotation(0);
}

void Player::Play(const std::string& animation, bool loop) {
    if (auto* s = m_skeleton.get())
        if (auto* state = s->state()) state->SetAnimation(0, animation, loop);
}

void Player::PlaySound3D(const char* clip) {
    Vec2 p = gameObject()->position();
    SoundManager::PlaySound3D(clip, 5.0f, false, p.x, p.y);
}

const std::string& Player::Pick(const std::vector<std::string>& list) const {
    static const std::string none;
    if (list.empty()) return none;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void Player::Jump() {
    if (auto* smoke = m_effectSmoke.get()) smoke->SetActive(false);
    if (m_animState == AnimState::Hurt) return;
    SoundManager::PlaySound(GC::AUDIO_BALL_JUMP, false, false);
    Play(Pick(m_animsJump), false);
    m_animState = AnimState::Jump;
    m_bodyState = BodyState::Air;
}

void Player::OnGround(bool grounded) {
    if (grounded)
        Ground();
    else
        m_bodyState = BodyState::Air;
}

void Player::Ground() {
    if (auto* smoke = m_effectSmoke.get()) smoke->SetActive(true);
    if (m_bodyState == BodyState::Ground) return;
    m_bodyState = BodyState::Ground;
    if (m_animState == AnimState::Hurt) return;
    if (m_isWall) {
        Idle(false);
    } else {
        m_animState = AnimState::AirOff;
        Play(GC::PLAYER_ANIMATION_AIR_OFF_GROUND, false);
    }
}

void Player::Fall() {
    if (m_bodyState != BodyState::Air) return;
    if (m_animState == AnimState::MoveOff || m_animState == AnimState::Fall ||
        m_animState == AnimState::Hurt)
        return;
    m_animState = AnimState::Fall;
    if (m_isWall)
        Play(Pick(m_animsWall), true);
    else
        Play(GC::PLAYER_ANIMATION_AIR_ON, false);
}

void Player::Move(int direction, const std::string& tag) {
    bool wasWall = m_isWall;
    m_isWall = tag == GC::TAG_GROUND;
    if (m_animState == AnimState::MoveOff || m_animState == AnimState::Hurt) return;
    if (tag != GC::TAG_GROUND) m_readyReverse = true;
    if (m_direction == 0) {
        m_direction = direction;
    } else if (m_readyReverse && tag == GC::TAG_GROUND) {
        m_readyReverse = false;
        m_direction = -m_direction;
    } else if (tag != GC::TAG_GROUND) {
        m_direction = direction;
    }
    // The mirror follows one step late: only in steps where the wall contact held.
    if (wasWall == m_isWall)
        if (auto* s = m_skeleton.get())
            s->gameObject()->SetLocalScale({static_cast<float>(m_direction), 1.0f});
    std::string wallAnimation;
    if (m_bodyState == BodyState::Ground) {
        if (m_animState != AnimState::Move) {
            if (m_animState != AnimState::AirOff && !m_isWall) {
                m_animState = AnimState::Move;
                Play(GC::PLAYER_ANIMATION_MOVE, true);
            }
            return;
        }
        wallAnimation = GC::PLAYER_ANIMATION_MOVE_OFF;
    } else {
        wallAnimation = GC::PLAYER_ANIMATION_AIR_OFF_WALL;
    }
    if (!wasWall && m_isWall) {
        m_animState = AnimState::MoveOff;
        Play(wallAnimation, false);
    }
}

void Player::Idle(bool fromHurt) {
    if (m_animState == AnimState::Idle) return;
    if (m_animState == AnimState::Hurt && !fromHurt) return;
    m_animState = AnimState::Idle;
    std::string animation = GC::PLAYER_ANIMATION_IDLE_GROUND;
    if (m_isWall)
        animation = m_bodyState == BodyState::Air ? Pick(m_animsWall)
                                                  : GC::PLAYER_ANIMATION_IDLE_WALL_GROUND;
    Play(animation, true);
}

void Player::OnAnimComplete(engine::TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == GC::PLAYER_ANIMATION_AIR_OFF_WALL) {
        m_animState = AnimState::Idle;
    } else if (name == GC::PLAYER_ANIMATION_AIR_OFF_GROUND) {
        if (!m_isWall)
            m_animState = AnimState::Idle;
        else
            Idle(false);
    } else if (name == GC::PLAYER_ANIMATION_MOVE_OFF) {
        Idle(false);
    } else if (name == GC::PLAYER_ANIMATION_OPEN_DOOR) {
        UnLock();
        Idle(false);
    } else if (name == GC::PLAYER_ANIMATION_HURT) {
        if (auto* c = m_controller.get()) {
            c->UnLock();
            c->FreezeX();
        }
        Idle(true);
    } else if (std::find(m_animsWin.begin(), m_animsWin.end(), name) != m_animsWin.end()) {
        Play(GC::PLAYER_ANIMATION_FINISH, false);
        float duration = 0.0f;
        if (auto* s = m_skeleton.get())
            if (auto* state = s->state())
                if (auto* current = state->GetCurrent(0)) duration = current->Duration();
        engine::Tweens::MoveTo(gameObject(), m_finishPoint.xy(), duration)
            .SetEase(engine::Ease::InExpo);
    } else if (name == GC::PLAYER_ANIMATION_FINISH) {
        RequestComplete();
    }
}

void Player::OnChangeSkin(int, int skin) {
    if (auto* s = m_skeleton.get()) engine::SetSkin(*s, std::to_string(skin));
}

void Player::OnCollisionEnter2D(const engine::Collision2D& collision) {
    SpawnPuff(collision);
}
void Player::OnCollisionExit2D(const engine::Collision2D& collision) {
    SpawnPuff(collision);
}

void Player::SpawnPuff(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(GC::TAG_GROUND)) return;
    if (collision.contactCount() < 1 || m_effectJum.empty()) return;
    Vec2 at = collision.GetContact(0).point;
    if (auto* puff =
            engine::ObjectBuilder::InstantiatePrefab(m_effectJum, gameObject()->parent(), at))
        puff->SetLocalZ(0.0f);
}

void Player::OnHurt(bool isDead) {
    Play(GC::PLAYER_ANIMATION_HURT, false);
    m_animState = AnimState::Hurt;
    if (auto* c = m_controller.get()) {
        c->UnFreezeX();
        c->Lock();
    }
    if (!isDead) {
        PlaySound3D(GC::AUDIO_BALL_HURT);
        return;
    }
    if (auto* magnet = m_magnet.get()) magnet->SetActive(false);
    PlaySound3D(GC::AUDIO_OBJECT_BALL_DEAD);
    if (auto* c = m_controller.get()) c->Stop(false);
    if (!m_effectDead.empty()) {
        engine::GameObject* effect = engine::ObjectBuilder::InstantiatePrefab(
            m_effectDead, gameObject()->parent(), gameObject()->position());
        if (auto* dead = effect ? effect->GetComponent<EffectDead>() : nullptr)
            m_deadSub = dead->onComplete.Subscribe([this] { OnDead(); });
        else
            OnDead();  // without an effect the death still runs its course
    } else {
        OnDead();
    }
    if (auto* s = m_skeleton.get()) s->visible = false;
}

void Player::OnDead() {
    GameController::StopPlayer(false);
    StartRoutine(AfterDeath());
}

engine::Routine Player::AfterDeath() {
    co_await engine::WaitSeconds(1.0f);
    GameController::RestartLevel();
}

void Player::OnResetSavePoint(const std::optional<Vec2>& position) {
    gameObject()->SetLocalRotation(0);
    if (position) {
        gameObject()->SetPosition(*position);
        gameObject()->SetLocalZ(0);
    }
    if (auto* s = m_skeleton.get()) s->visible = true;
    Idle(false);
    StartRoutine(AfterRevive());
}

engine::Routine Player::AfterRevive() {
    co_await engine::WaitSeconds(1.0f);
    GameController::ResumePlayer();
}

void Player::OnFinish(Vec2 finishPoint) {
    m_finishPoint = engine::Vec3(finishPoint, 0.0f);
    PlaySound3D(GC::AUDIO_BALL_COMPLETE);
    StartRoutine(WaitingFinish());
}

engine::Routine Player::WaitingFinish() {
    while (m_bodyState == BodyState::Air)
        co_await engine::WaitFrame();
    Vec2 at = gameObject()->position();
    Move(at.x < m_finishPoint.x ? 1 : -1, "");
    float seconds = std::abs(at.x - m_finishPoint.x) * 0.25f;
    engine::Handle<Player> self(this);
    engine::Tweens::MoveTo(gameObject(), {m_finishPoint.x, at.y}, seconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            Player* p = self.get();
            if (!p) return;
            if (auto* c = p->m_controller.get()) c->Stop(false);
            p->Play(p->Pick(p->m_animsWin), false);
            p->m_finishPoint.y -= 0.5f;
            engine::Tweens::MoveTo(p->gameObject(), p->m_finishPoint.xy(), 0.5f)
                .SetEase(engine::Ease::InExpo)
                .OnComplete([self] {
                    if (Player* q = self.get()) q->RequestComplete();
                });
        });
}

// Both ends of the win sequence ask for completion; only the first one completes the level.
void Player::RequestComplete() {
    if (m_completed) return;
    m_completed = true;
    GameController::CompleteLevel();
}

void Player::OnActiveMagnet() {
    if (auto* magnet = m_magnet.get()) magnet->SetActive(true);
}

void Player::OnUseBoostItem(const AnyBoostItem& item) {
    if (std::holds_alternative<BoostDamageItem>(item)) m_boostDamage = true;
    if (std::holds_alternative<BoostHealthItem>(item)) m_boostHealth = true;
}

void Player::OnBoostItem() {
    Lock();
    if (m_boostDamage || m_boostHealth) {
        StartRoutine(BoostShow());
        return;
    }
    UnLock();
    GameController::ReadyPlay();
}

engine::Routine Player::BoostShow() {
    engine::Handle<engine::GameObject> effects[2] = {m_effectBoostDamage, m_effectBoostHealth};
    bool taken[2] = {m_boostDamage, m_boostHealth};
    for (int i = 0; i < 2; ++i) {
        if (!taken[i]) continue;
        if (engine::GameObject* e = effects[i].get()) {
            e->SetParent(gameObject()->parent(), true);
            e->SetActive(true);
        }
        co_await engine::WaitSeconds(2.5f);
    }
    UnLock();
    GameController::ReadyPlay();
    m_boostDamage = m_boostHealth = false;
    for (auto& e : effects)
        engine::GameObject::Destroy(e.get());
}

void EffectJump::Reflect(engine::ComponentType<EffectJump>& t) {
    t.Field("m_skeleton", &EffectJump::m_skeleton);
}

void EffectJump::Start() {
    if (!m_skeleton) m_skeleton = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* s = m_skeleton.get();
    if (!s || !s->valid()) {  // nothing to play: nothing to wait for
        engine::GameObject::Destroy(gameObject());
        return;
    }
    m_sub = s->instance().onComplete.Subscribe(
        [this](engine::TrackEntry&) { engine::GameObject::Destroy(gameObject()); });
}

void EffectDead::Reflect(engine::ComponentType<EffectDead>& t) {
    t.Field("m_skeleton", &EffectDead::m_skeleton);
}

void EffectDead::Start() {
    if (!m_skeleton) m_skeleton = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* s = m_skeleton.get();
    if (!s || !s->valid()) {
        m_done = true;
        onComplete.Raise();
        engine::GameObject::Destroy(gameObject());
        return;
    }
    m_sub = s->instance().onComplete.Subscribe([this](engine::TrackEntry&) {
        if (m_done) return;
        m_done = true;
        onComplete.Raise();
        engine::GameObject::Destroy(gameObject());
    });
}

void EffectDead::OnDestroy() {
    m_sub.reset();
}

}  // namespace ballrun
