#include "game/objects/object_switch.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectSwitch::Reflect(engine::ComponentType<ObjectSwitch>& t) {
    t.Field("m_keys", &ObjectSwitch::m_keys)
        .Field("m_syncKey", &ObjectSwitch::m_syncKey)
        .Field("m_switchJoin", &ObjectSwitch::m_switchJoin)
        .Field("m_switchIcon", &ObjectSwitch::m_switchIcon);
}

void ObjectSwitch::Start() {
    m_on = false;
    m_subs +=
        s_syncTransformEvent.Subscribe([this](engine::Vec2 p, float r, const std::string& key,
                                              bool state) { OnSyncTransform(p, r, key, state); });
    m_subs += s_masterEvent.Subscribe([this](const engine::GameObject* l) { OnMaster(l); });
}

void ObjectSwitch::OnDestroy() {
    m_subs.clear();
}

void ObjectSwitch::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_master || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    s_masterEvent.Raise(gameObject());
}

void ObjectSwitch::OnMaster(const engine::GameObject* lever) {
    m_master = lever == gameObject();
}

float ObjectSwitch::TiltReading(float localRotation) {
    float a = std::fmod(localRotation, 360.0f);
    if (a < 0.0f) a += 360.0f;
    a += 90.0f;
    if (a > 360.0f) a -= 360.0f;
    return std::clamp(a, 40.0f, kOnAngle);
}

void ObjectSwitch::Update() {
    engine::GameObject* plank = m_switchJoin.get();
    if (!plank) return;
    float a = TiltReading(plank->localRotation());
    if (m_on && a <= kOffAngle)
        Switch(false);
    else if (!m_on && a >= kOnAngle)
        Switch(true);
    if (engine::GameObject* icon = m_switchIcon.get()) icon->SetLocalRotation(a - 90.0f);
    if (m_master)
        s_syncTransformEvent.Raise(plank->localPosition(), plank->localRotation(), m_syncKey, m_on);
}

void ObjectSwitch::Switch(bool on) {
    m_on = on;
    if (!m_master) return;
    engine::Vec2 at = gameObject()->position();
    for (const std::string& key : m_keys) {
        SoundManager::PlaySound3D(GameConstant::AUDIO_OBJECT_SWITCH, 5.0f, false, at.x, at.y);
        GameController::DoTrigger(key, on);
    }
}

void ObjectSwitch::OnSyncTransform(engine::Vec2 position, float rotation, const std::string& key,
                                   bool state) {
    engine::GameObject* plank = m_switchJoin.get();
    if (!plank || m_master || key != m_syncKey) return;
    plank->SetLocalPosition(position);
    plank->SetLocalRotation(rotation);
    m_on = state;
}

}  // namespace ballrun
