#include "game/objects/object_cloud.h"

#include "engine/anim/animation_state.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"

namespace ballrun {

void ObjectCloud::Reflect(engine::ComponentType<ObjectCloud>& t) {
    t.Field("m_timeShow", &ObjectCloud::m_timeShow).Field("m_timeHide", &ObjectCloud::m_timeHide);
}

void ObjectCloud::Start() {
    m_collider = gameObject()->GetComponent<engine::BoxCollider2D>();
    m_skeleton = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>();
    m_state = State::Idle;
    m_loop = false;
    if (engine::SkeletonAnimation* view = m_skeleton.get())
        m_complete = view->instance().onComplete.Subscribe(
            [this](engine::TrackEntry& e) { OnAnimComplete(e); });
    Play("idle", true);
}

void ObjectCloud::OnDestroy() {
    m_complete.reset();
}

void ObjectCloud::Play(const char* animation, bool loop) {
    if (engine::SkeletonAnimation* view = m_skeleton.get())
        if (engine::AnimationState* state = view->state()) state->SetAnimation(0, animation, loop);
}

void ObjectCloud::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (m_state != State::Idle || !collision.gameObject ||
        !collision.gameObject->CompareTag(GameConstant::TAG_PLAYER))
        return;
    // Jumping up through it from below is no landing.
    if (collision.rigidbody && collision.rigidbody->velocity().y > 0.0f) return;
    m_loop = true;
    Play("hit", false);
    StartRoutine(Crumble());
}

void ObjectCloud::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (m_state == State::Awake && collision.gameObject &&
        collision.gameObject->CompareTag(GameConstant::TAG_PLAYER))
        m_loop = false;
}

engine::Routine ObjectCloud::Crumble() {
    Play("hit", true);
    m_state = State::Awake;
    co_await engine::WaitSeconds(m_timeShow);
    engine::Vec2 at = gameObject()->position();
    SoundManager::PlaySound3D(GameConstant::AUDIO_OBJECT_CLOUD_OUT, 5.0f, false, at.x, at.y);
    // Gone before the collider goes: the ball dropping through is no stepping off.
    m_state = State::Hide;
    if (engine::BoxCollider2D* collider = m_collider.get()) collider->SetEnabled(false);
    Play("off", false);
}

engine::Routine ObjectCloud::Reform() {
    co_await engine::WaitSeconds(m_timeHide);
    engine::Vec2 at = gameObject()->position();
    SoundManager::PlaySound3D(GameConstant::AUDIO_OBJECT_CLOUD_IN, 5.0f, false, at.x, at.y);
    m_state = State::Show;
    if (engine::BoxCollider2D* collider = m_collider.get()) collider->SetEnabled(true);
    Play("on", false);
}

void ObjectCloud::OnAnimComplete(engine::TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == "idle" || name == "hit") return;
    if (m_state == State::Hide) {
        StartRoutine(Reform());
    } else if (m_state == State::Show) {
        if (m_loop) {
            StartRoutine(Crumble());
        } else {
            Play("idle", true);
            m_state = State::Idle;
        }
    } else {
        Play("idle", true);
    }
}

}  // namespace ballrun
