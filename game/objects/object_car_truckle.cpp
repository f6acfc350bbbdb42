#include "game/objects/object_car_truckle.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "game/core/game_constant.h"
#include "game/level/player.h"

namespace ballrun {

namespace {

Player* Ball(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(GameConstant::TAG_PLAYER)) return nullptr;
    return other->GetComponent<Player>();
}

engine::Vec3 LocalOf(const engine::GameObject& o) {
    return {o.localPosition(), o.localZ()};
}

}  // namespace

void ObjectCarTruckle::Reflect(engine::ComponentType<ObjectCarTruckle>& t) {
    t.Field("m_truckle", &ObjectCarTruckle::m_truckle)
        .Field("m_line", &ObjectCarTruckle::m_line)
        .Field("m_wheelLeft", &ObjectCarTruckle::m_wheelLeft)
        .Field("m_wheelRight", &ObjectCarTruckle::m_wheelRight);
}

void ObjectCarTruckle::Start() {
    if (engine::GameObject* body = m_truckle.get()) m_target = LocalOf(*body);
    m_start = false;
}

void ObjectCarTruckle::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Player* player = Ball(collision);
    if (!player) return;
    collision.gameObject->SetParent(gameObject(), true);
    player->LockMove();
    m_start = true;
}

void ObjectCarTruckle::OnCollisionExit2D(const engine::Collision2D& collision) {
    Player* player = Ball(collision);
    if (!player) return;
    player->Reset();
    m_start = false;
}

void ObjectCarTruckle::LateUpdate() {
    engine::GameObject* body = m_truckle.get();
    if (!m_start || !body) return;
    const float lastPosX = body->localPosition().x;
    engine::Vec3 p = LocalOf(*body);
    p = p + (m_target - p) * 0.05f;
    body->SetLocalPosition(p);
    const float dx = p.x - lastPosX;
    // A twentieth of the way to a turn of −2000 × dx: −100 degrees per unit made.
    for (engine::GameObject* wheel : {m_wheelLeft.get(), m_wheelRight.get()})
        if (wheel) wheel->SetLocalRotation(wheel->localRotation() - dx * 2000.0f * 0.05f);
}

}  // namespace ballrun
