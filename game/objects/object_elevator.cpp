#include "game/objects/object_elevator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectElevator::Reflect(engine::ComponentType<ObjectElevator>& t) {
    t.Field("m_key", &ObjectElevator::m_key)
        .Field("m_time", &ObjectElevator::m_time)
        .Field("m_height", &ObjectElevator::m_height)
        .Field("m_topToBot", &ObjectElevator::m_topToBot)
        .Field("m_floor", &ObjectElevator::m_floor)
        .Field("m_gear", &ObjectElevator::m_gear)
        .Field("m_shaft", &ObjectElevator::m_shaft);
}

void ObjectElevator::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.kind != engine::LevelShape::Kind::Rectangle) return;
    m_height = shape.size.y;
    engine::GameObject* self = gameObject();
    self->SetPosition(self->position() - self->up() * (shape.size.y * 0.5f));
}

void ObjectElevator::Awake() {
    m_state = false;
    m_sub = GameController::triggerEvent.Subscribe(
        [this](const std::string& key, bool state) { OnTrigger(key, state); });
    if (engine::ShapeRenderer* shaft = m_shaft.get()) {
        shaft->size.y = m_height;
        shaft->offset.y = m_height * 0.5f;
    }
    if (engine::GameObject* gear = m_gear.get())
        gear->SetLocalPosition(engine::Vec2{gear->localPosition().x, m_height});
    if (engine::GameObject* floor = m_floor.get())
        floor->SetLocalPosition(m_topToBot ? GetTopPos() : GetBotPos());
}

void ObjectElevator::OnDestroy() {
    m_sub.reset();
    KillTweens();
    m_sound.Stop();
}

engine::Vec2 ObjectElevator::GetTopPos() const {
    const engine::GameObject* floor = m_floor.get();
    return {floor ? floor->localPosition().x : 0.0f, GetDistanceMove() + MIN_Y};
}

engine::Vec2 ObjectElevator::GetBotPos() const {
    const engine::GameObject* floor = m_floor.get();
    return {floor ? floor->localPosition().x : 0.0f, MIN_Y};
}

void ObjectElevator::OnTrigger(const std::string& key, bool state) {
    if (key != m_key || state == m_state) return;
    m_state = state;
    Move(m_topToBot ? state : !state);
}

void ObjectElevator::KillTweens() {
    m_floorTween.Kill();
    m_gearTween.Kill();
}

void ObjectElevator::Move(bool down) {
    engine::GameObject* floor = m_floor.get();
    if (!floor) return;
    m_sound.Play(GameConstant::AUDIO_OBJECT_ELEVATOR, 10.0f, floor->position());
    KillTweens();
    const float d = GetDistanceMove();
    const float speed = m_time > 0.0f ? d / m_time : 0.0f;
    const float y = floor->localPosition().y;
    const float target = down ? MIN_Y : d + MIN_Y;
    // The time a whole trip leaves for the part still to go.
    const float away = std::fabs(y - (down ? d + MIN_Y : MIN_Y));
    const float time = speed > 0.0f ? std::max(0.0f, m_time - away / speed) : 0.0f;
    m_floorTween = engine::Tweens::LocalMoveYTo(floor, target, time)
                       .SetEase(engine::Ease::Linear)
                       .OnComplete([this] {
                           m_sound.Stop();
                           m_gearTween.Kill();
                       });
    if (engine::GameObject* gear = m_gear.get())
        m_gearTween = engine::Tweens::LocalRotateTo(
                          gear, gear->localRotation() + (down ? 360.0f : -360.0f), m_time / 3.0f)
                          .SetEase(engine::Ease::Linear)
                          .SetLoops(-1, engine::LoopType::Incremental);
}

void ObjectElevator::Update() {
    if (engine::GameObject* sound = m_sound.object())
        if (engine::GameObject* floor = m_floor.get()) sound->SetPosition(floor->position());
}

}  // namespace ballrun
