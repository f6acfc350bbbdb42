/*
 * Turns the ball's first touch into one award: the sound and burst play, the subclass's Award
 * runs, then the object is destroyed.
 */
#include "game/objects/star_pickup.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/objects/pickup_effect.h"

namespace ballrun {

void StarPickup::Start() {
    // Reported on the first frame, when the HUD and the exit are listening.
    GameController::UpdateTarget(TargetType::Star);
}

void StarPickup::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_stop || !other || !other->gameObject() ||
        !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER))
        return;
    SoundManager::PlaySound(GameConstant::AUDIO_EAT_ITEM);
    // Set before Award, so another contact raised while the award runs stops at the guard above.
    m_stop = true;
    PickupEffect::Play(m_effect.get(), gameObject());
    Award();
    engine::GameObject::Destroy(gameObject());
}

}  // namespace ballrun
