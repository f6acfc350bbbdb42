#include "game/objects/object_switch_press.h"

#include <algorithm>

#include "engine/anim/animation_state.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectSwitchPress::Reflect(engine::ComponentType<ObjectSwitchPress>& t) {
    t.Field("m_key", &ObjectSwitchPress::m_key).Field("m_button", &ObjectSwitchPress::m_button);
}

void ObjectSwitchPress::Start() {
    m_on = false;
    m_colliders.clear();
}

bool ObjectSwitchPress::Presses(const engine::Collider2D* other) {
    if (!other) return false;
    const engine::GameObject* o = other->gameObject();
    return o->CompareTag(GameConstant::TAG_PLAYER) || o->CompareTag(GameConstant::TAG_OBJECT_BOX) ||
           o->CompareTag(GameConstant::TAG_MONSTER_MOVE_GROUND);
}

void ObjectSwitchPress::PlayButton(const char* animation) {
    if (engine::SkeletonAnimation* button = m_button.get())
        if (engine::AnimationState* state = button->state())
            state->SetAnimation(0, animation, false);
}

void ObjectSwitchPress::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!Presses(other)) return;
    m_colliders.emplace_back(other);
    if (m_on) return;
    engine::Vec2 at = gameObject()->position();
    SoundManager::PlaySound3D(GameConstant::AUDIO_OBJECT_SWITCH_PRESS, 5.0f, false, at.x, at.y);
    m_on = true;
    PlayButton("down");
    GameController::DoTrigger(m_key, true);
}

void ObjectSwitchPress::OnTriggerExit2D(engine::Collider2D* other) {
    if (!Presses(other)) return;
    auto it = std::find_if(m_colliders.begin(), m_colliders.end(),
                           [other](const auto& h) { return h.get() == other; });
    if (it != m_colliders.end()) m_colliders.erase(it);
    // Pressers destroyed while inside leave no handle behind.
    std::erase_if(m_colliders, [](const auto& h) { return !h; });
    if (!m_on || !m_colliders.empty()) return;
    m_on = false;
    PlayButton("up");
    GameController::DoTrigger(m_key, false);
}

}  // namespace ballrun
