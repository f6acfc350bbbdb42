#include "game/enemies/object_boss1.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "game/enemies/object_boss_fields.h"

namespace ballrun {

void ObjectBoss1::Reflect(engine::ComponentType<ObjectBoss1>& t) {
    ReflectBoss(t);
}

engine::Routine ObjectBoss1::StartBoss() {
    m_phase = Phase::Attacking;
    Play(ANIM_IDLE, true);
    co_await engine::WaitSeconds(2.0f);
    m_countJump = 0;
    StartRoutine(WaitingJump());
}

engine::Routine ObjectBoss1::WaitingJump() {
    m_phase = Phase::Attacking;
    ShowStun(false);
    ++m_countJump;
    Play(ANIM_IDLE, true);
    co_await engine::WaitSeconds(1.0f);
    Play(ANIM_JUMP, false);
    const engine::Vec2 from = gameObject()->position();
    const float dx = std::clamp(BallX() - from.x, -kMaxHopX, kMaxHopX);
    engine::Handle<ObjectBoss1> self(this);
    engine::Tweens::Jump(gameObject(), {from.x + dx, from.y}, kHopHeight, 1, kHopTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (ObjectBoss1* boss = self.get()) boss->OnJumpComplete();
        });
    GameController::ShakeCamera();
}

void ObjectBoss1::OnJumpComplete() {
    GameController::ShakeCamera();
    if (m_dead) return;
    if (m_phase == Phase::Stopped) {
        Play(ANIM_IDLE, true);
        return;
    }
    StartRoutine(m_countJump > 2 ? StartStun() : WaitingJump());
}

engine::Routine ObjectBoss1::StartStun() {
    m_countJump = 0;
    m_phase = Phase::Stunned;
    ShowStun(true);
    Play(ANIM_STUN, true);
    co_await engine::WaitSeconds(m_timeStun);
    StartRoutine(WaitingJump());
}

void ObjectBoss1::OnAnimationDone(const std::string& name) {
    if (name == ANIM_HIT) StartRoutine(WaitingJump());
}

}  // namespace ballrun
