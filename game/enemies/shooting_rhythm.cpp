#include "game/enemies/shooting_rhythm.h"

#include "engine/anim/animation_state.h"

namespace ballrun {

void ShootingRhythm::Start(engine::Component& owner, engine::SkeletonAnimation* skeleton,
                           std::string rest, std::function<float()> wait,
                           std::function<void()> fire) {
    m_owner = &owner;
    m_skeleton = skeleton;
    m_rest = std::move(rest);
    m_wait = std::move(wait);
    m_fire = std::move(fire);
    m_running = true;
    if (skeleton) {
        m_subs += skeleton->instance().onEvent.Subscribe(
            [this](engine::TrackEntry& entry, const engine::EventData& e) {
                if (m_running && e.name == "attackready" && entry.AnimationName() == "attack")
                    m_fire();
            });
        m_subs += skeleton->instance().onComplete.Subscribe([this](engine::TrackEntry& entry) {
            if (m_running && entry.AnimationName() == "attack")
                m_routine = m_owner->StartRoutine(Rest());
        });
    }
    m_routine = owner.StartRoutine(Rest());
}

void ShootingRhythm::Stop() {
    m_running = false;
    if (m_owner && m_routine) m_owner->StopRoutine(m_routine);
    m_routine = 0;
    m_subs.clear();
}

engine::Routine ShootingRhythm::Rest() {
    Play(m_rest, true);
    co_await engine::WaitSeconds(m_wait());
    Play("attack", false);
}

void ShootingRhythm::Play(const std::string& animation, bool loop) {
    if (engine::SkeletonAnimation* view = m_skeleton.get())
        if (engine::AnimationState* state = view->state()) state->SetAnimation(0, animation, loop);
}

}  // namespace ballrun
