#include "game/objects/platform_ride.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/game_constant.h"
#include "game/level/player.h"

namespace ballrun {
namespace {

Player* Ball(engine::GameObject* other) {
    if (!other || !other->CompareTag(GameConstant::TAG_PLAYER)) return nullptr;
    return other->GetComponent<Player>();
}

void SetInterpolation(engine::GameObject& ball, engine::RigidbodyInterpolation2D mode) {
    if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetInterpolation(mode);
}

}  // namespace

void PlatformRide::Stay(engine::GameObject& platform, engine::GameObject* other) {
    Player* player = Ball(other);
    if (!player || other->parent() != player->parent.get()) return;
    other->SetParent(&platform, true);
    SetInterpolation(*other, engine::RigidbodyInterpolation2D::None);
}

void PlatformRide::Leave(engine::GameObject& platform, engine::GameObject* other) {
    Player* player = Ball(other);
    if (!player || other->parent() != &platform) return;
    other->SetParent(player->parent.get(), true);
    SetInterpolation(*other, engine::RigidbodyInterpolation2D::Interpolate);
}

}  // namespace ballrun
