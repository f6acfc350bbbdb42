#include "game/enemies/object_boss.h"

#include "engine/anim/tweens.h"
#include "engine/content/object_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/game_constant.h"
#include "game/enemies/boss_stats.h"
#include "game/enemies/monster_death.h"

namespace ballrun {

void ObjectBoss::Awake() {
    m_subs += GameController::readyEvent.Subscribe([this] { OnReady(); });
    m_subs += GameController::readyPlayEvent.Subscribe([this] { OnReadyPlay(); });
    m_subs += GameController::useBoostItemEvent.Subscribe(
        [this](const AnyBoostItem& item) { OnUseBoostItem(item); });
    m_subs += GameController::stopPlayerEvent.Subscribe([this](bool f) { OnFinish(f); });
    BossStats::Reset();
    BossStats::present = true;
    BossStats::name = typeName();
    BossStats::health = BossStats::maxHealth = m_healthPoint;
}

void ObjectBoss::Start() {
    GameController::ActiveCoin(false);
    Init();
    GameController::BossDie(false);
}

void ObjectBoss::Init() {
    ShowStun(false);
    if (auto* scene = gameObject()->scene()) m_ball = scene->FindWithTag(GameConstant::TAG_PLAYER);
    if (engine::SkeletonAnimation* s = Skeleton())
        m_subs += s->instance().onComplete.Subscribe(
            [this](engine::TrackEntry& e) { OnAnimComplete(e); });
}

void ObjectBoss::OnDestroy() {
    m_subs.clear();
    engine::Tweens::Kill(gameObject());
}

void ObjectBoss::OnReady() {
    GameController::ActiveBoss(m_avatar, m_itemDamage.active || m_itemHealth.active);
    GameController::ActiveBoostItem(m_itemDamage);
    GameController::ActiveBoostItem(m_itemHealth);
}

void ObjectBoss::OnReadyPlay() {
    // Play is announced once per boss level; a second announcement must not start a second
    // pattern beside the first.
    if (m_ball && m_phase == Phase::Waiting) StartRoutine(StartBoss());
}

void ObjectBoss::OnUseBoostItem(const AnyBoostItem& item) {
    if (std::holds_alternative<BoostDamageItem>(item)) {
        m_hitDamage *= m_itemDamage.ratio;
        BossStats::boosts.push_back("damage");
    } else if (std::holds_alternative<BoostHealthItem>(item)) {
        if (m_itemHealth.ratio != 0) m_damage /= m_itemHealth.ratio;
        BossStats::boosts.push_back("health");
    }
}

void ObjectBoss::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_dead || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    GameController::UpdateHealth(-m_damage);
}

void ObjectBoss::OnFinish(bool) {
    // A dying boss plays its death out: standing up again would keep it from ever going.
    if (m_dead) return;
    StopAllRoutines();
    Play(IdleAnimation(), true);
    m_phase = Phase::Stopped;
}

void ObjectBoss::Hurt() {
    StopAllRoutines();
    m_healthPoint -= m_hitDamage;
    ++BossStats::hits;
    BossStats::health = m_healthPoint;
    GameController::UpdatePoint(m_hitDamage);
    if (m_healthPoint <= 0) {
        Dead();
        return;
    }
    m_phase = Phase::Hit;
    Play(ANIM_HIT, false);
}

void ObjectBoss::Dead() {
    MonsterDeath::PlaySound(*gameObject());
    m_dead = true;
    m_phase = Phase::Dying;
    BossStats::dead = true;
    BossStats::deathFrame = engine::Time::frameCount();
    if (auto* c = m_collider.get()) c->SetEnabled(false);
    engine::SkeletonAnimation* s = Skeleton();
    engine::AnimationState* state = s ? s->state() : nullptr;
    const bool playing = state && state->SetAnimation(0, ANIM_DEAD, false);
    GameController::ActiveCoin(true);
    GameController::BossDie(true);
    if (!playing) OnDead();  // art without "dead" must not keep the boss for ever
}

void ObjectBoss::OnDead() {
    if (m_gone) return;
    m_gone = true;
    GameController::ActiveMagnet();
    engine::GameObject* self = gameObject();
    engine::GameObject* parent = self->parent();
    const engine::Vec2 raised = self->localPosition() + engine::Vec2{0.0f, 0.7f};
    if (!m_effectDead.empty())
        engine::ObjectBuilder::InstantiatePrefab(m_effectDead, parent,
                                                 parent ? parent->TransformPoint(raised) : raised);
    engine::GameObject::Destroy(self);
}

void ObjectBoss::OnAnimComplete(engine::TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == ANIM_DEAD) {
        if (m_dead) OnDead();
        return;
    }
    if (!m_dead) OnAnimationDone(name);
}

void ObjectBoss::Play(const char* animation, bool loop) {
    if (engine::SkeletonAnimation* s = Skeleton())
        if (auto* state = s->state()) state->SetAnimation(0, animation, loop);
}

void ObjectBoss::ShowStun(bool shown) {
    if (auto* stun = m_effectStun.get()) stun->SetActive(shown);
}

float ObjectBoss::BallX() const {
    if (engine::GameObject* ball = m_ball.get()) return ball->position().x;
    return gameObject()->position().x;
}

}  // namespace ballrun
