#include "game/enemies/boss_weak_spot.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/game_constant.h"
#include "game/enemies/object_boss.h"

namespace ballrun {

void BossWeakSpot::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Touch(collision.gameObject, collision.rigidbody);
}

void BossWeakSpot::Touch(engine::GameObject* other, engine::Rigidbody2D* ballBody) {
    ObjectBoss* boss = m_boss.get();
    if (!boss || boss->IsDead() || !other || !other->CompareTag(GameConstant::TAG_PLAYER)) return;
    if (ballBody) ballBody->AddForce({0.0f, m_bounceForce});
    boss->Hurt();
    gameObject()->SetActive(false);
}

}  // namespace ballrun
