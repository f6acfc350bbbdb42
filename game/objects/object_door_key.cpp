#include "game/objects/object_door_key.h"

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectDoorKey::Reflect(engine::ComponentType<ObjectDoorKey>& t) {
    t.Field("m_key", &ObjectDoorKey::m_key)
        .Field("m_top", &ObjectDoorKey::m_top)
        .Field("m_bot", &ObjectDoorKey::m_bot)
        .Field("m_topCollider", &ObjectDoorKey::m_topCollider)
        .Field("m_botCollider", &ObjectDoorKey::m_botCollider);
}

void ObjectDoorKey::Start() {
    m_stop = false;
    m_trigger = false;
    m_collider = gameObject()->GetComponent<engine::BoxCollider2D>();
    m_sub = GameController::triggerEvent.Subscribe(
        [this](const std::string& key, bool state) { OnOpen(key, state); });
    m_started = true;
}

void ObjectDoorKey::OnDestroy() {
    m_sub.reset();
    for (engine::GameObject* half : {m_top.get(), m_bot.get()})
        if (half) engine::Tweens::Kill(half);
    m_sound.Stop();
}

void ObjectDoorKey::OnTriggerStay2D(engine::Collider2D* other) {
    if (!m_started || m_stop || m_trigger || !other ||
        !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER) || !MainModel::HasKey(m_key))
        return;
    m_trigger = true;
    GameController::ActiveKey(m_key, gameObject()->position());
}

void ObjectDoorKey::OnOpen(const std::string& key, bool) {
    if (key != m_key || m_stop) return;
    m_sound.Play(GameConstant::AUDIO_OBJECT_DOOR_SWITCH, 10.0f, gameObject()->position());
    m_stop = true;
    if (engine::GameObject* top = m_top.get())
        engine::Tweens::LocalMoveYTo(top, kOpenY, kOpenTime).OnComplete([this] {
            if (auto* c = m_topCollider.get()) c->SetEnabled(false);
            m_sound.Stop();
        });
    if (engine::GameObject* bot = m_bot.get())
        engine::Tweens::LocalMoveYTo(bot, -kOpenY, kOpenTime).OnComplete([this] {
            if (auto* c = m_botCollider.get()) c->SetEnabled(false);
            if (auto* c = m_collider.get()) c->SetEnabled(false);
        });
}

}  // namespace ballrun
