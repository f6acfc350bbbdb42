#include "game/objects/object_mace.h"

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectMace::Reflect(engine::ComponentType<ObjectMace>& t) {
    t.Field("m_timeWaitStart", &ObjectMace::m_timeWaitStart)
        .Field("m_timeMove", &ObjectMace::m_timeMove)
        .Field("m_timeWaitEnd", &ObjectMace::m_timeWaitEnd)
        .Field("m_healthReduce", &ObjectMace::m_healthReduce)
        .Field("m_body", &ObjectMace::m_body)
        .Field("m_line", &ObjectMace::m_line)
        .Field("m_layer", &ObjectMace::m_layer);
}

void ObjectMace::Start() {
    if (auto* zone = gameObject()->GetComponent<engine::BoxCollider2D>())
        m_range = zone->size().x * gameObject()->lossyScale().x;
    engine::GameObject* head = m_body.get();
    if (head) {
        m_startPos = head->position();
        engine::RaycastHit2D hit = engine::Physics2D::Raycast(
            head->position(), -head->up(), engine::Physics2D::kMaxDistance, m_layer);
        if (hit) {
            m_endPos = hit.point;
            m_hasEnd = true;
        }
    }
    m_stop = true;
}

void ObjectMace::OnDestroy() {
    m_tween.Kill();
    m_sound.Stop();
}

void ObjectMace::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    m_shake = true;
    // Without a floor there is nowhere to land: the mace stays up.
    if (m_stop && m_hasEnd && m_body) StartRoutine(WaitStart());
}

void ObjectMace::OnTriggerExit2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) m_shake = false;
}

engine::Routine ObjectMace::WaitStart() {
    m_stop = false;
    co_await engine::WaitSeconds(m_timeWaitStart);
    Move();
    PlayChainSound();
}

void ObjectMace::Move() {
    if (m_tween) {
        m_tween.PlayForward();
        return;
    }
    engine::GameObject* head = m_body.get();
    if (!head) return;
    m_tween = engine::Tweens::MoveTo(head, m_endPos, m_timeMove)
                  .SetEase(engine::Ease::InQuint)
                  .SetAutoKill(false)
                  .OnUpdate([this] {
                      if (engine::GameObject* h = m_body.get())
                          SetLineHeight(engine::Vec2::Distance(h->position(), m_startPos));
                  })
                  .OnComplete([this] { OnLanded(); })
                  .OnRewind([this] { OnBackAtRest(); });
    head->SetLocalZ(0.0f);
}

void ObjectMace::OnLanded() {
    if (m_shake) GameController::ShakeCamera();
    StartRoutine(WaitEnd());
    m_sound.Stop();
    engine::Vec2 at = gameObject()->position();
    if (engine::GameObject* sound =
            SoundManager::PlaySound3D(GameConstant::AUDIO_OBJECT_MACE, m_range, false, at.x, at.y))
        if (engine::GameObject* head = m_body.get()) sound->SetPosition(head->position());
}

void ObjectMace::OnBackAtRest() {
    if (m_shake)
        StartRoutine(WaitStart());
    else
        m_stop = true;
    m_sound.Stop();
}

engine::Routine ObjectMace::WaitEnd() {
    co_await engine::WaitSeconds(m_timeWaitEnd);
    if (!m_tween) co_return;
    PlayChainSound();
    m_tween.PlayBackwards();
}

void ObjectMace::SetLineHeight(float height) {
    engine::ShapeRenderer* line = m_line.get();
    if (!line) return;
    line->size.y = height;
    line->offset.y = -height * 0.5f;
}

void ObjectMace::PlayChainSound() {
    m_sound.Play(GameConstant::AUDIO_OBJECT_DOOR_SWITCH, m_range, gameObject()->position());
}

}  // namespace ballrun
