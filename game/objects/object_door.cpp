#include "game/objects/object_door.h"

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectDoor::Reflect(engine::ComponentType<ObjectDoor>& t) {
    t.Field("m_key", &ObjectDoor::m_key)
        .Field("m_time", &ObjectDoor::m_time)
        .Field("m_distance", &ObjectDoor::m_distance)
        .Field("m_maskInteraction", &ObjectDoor::m_maskInteraction)
        .Field("m_door", &ObjectDoor::m_door)
        .Field("m_collider", &ObjectDoor::m_collider)
        .Field("m_sprite", &ObjectDoor::m_sprite);
}

void ObjectDoor::Awake() {
    m_state = false;
    m_sub = GameController::triggerEvent.Subscribe(
        [this](const std::string& key, bool state) { OnTrigger(key, state); });
    if (engine::GameObject* panel = m_door.get()) m_starPos = panel->localPosition();
    if (engine::Renderer* sprite = m_sprite.get()) sprite->maskInteraction = m_maskInteraction;
}

void ObjectDoor::OnDestroy() {
    m_sub.reset();
    m_tween.Kill();
    m_sound.Stop();
}

void ObjectDoor::OnTrigger(const std::string& key, bool) {
    if (key != m_key) return;
    if (m_state)
        Close();
    else
        Open();
    m_state = !m_state;
}

void ObjectDoor::PlaySound() {
    m_sound.Play(GameConstant::AUDIO_OBJECT_DOOR_SWITCH, 10.0f, gameObject()->position());
}

void ObjectDoor::Open() {
    PlaySound();
    m_tween.Kill();
    engine::GameObject* panel = m_door.get();
    if (!panel) return;
    m_tween =
        engine::Tweens::LocalMoveYTo(panel, m_starPos.y + m_distance, m_time).OnComplete([this] {
            if (auto* collider = m_collider.get()) collider->SetEnabled(false);
            m_sound.Stop();
        });
}

void ObjectDoor::Close() {
    PlaySound();
    if (auto* collider = m_collider.get()) collider->SetEnabled(true);
    m_tween.Kill();
    engine::GameObject* panel = m_door.get();
    if (!panel) return;
    m_tween = engine::Tweens::LocalMoveYTo(panel, m_starPos.y, m_time).OnComplete([this] {
        m_sound.Stop();
    });
}

}  // namespace ballrun
