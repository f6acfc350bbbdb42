#include "game/enemies/object_monster_fire_bullet.h"

#include "engine/anim/animation_state.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"
#include "game/level/camera_border.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectMonsterFireBullet::Reflect(engine::ComponentType<ObjectMonsterFireBullet>& t) {
    t.Field("m_shootPoint", &ObjectMonsterFireBullet::m_shootPoint)
        .Field("m_skeleton", &ObjectMonsterFireBullet::m_skeleton);
}

void ObjectMonsterFireBullet::Init(int damage, float bulletSpeed, int direction) {
    m_dead = false;
    m_startTime = static_cast<float>(engine::Time::time());
    m_damage = damage;
    m_bulletSpeed = bulletSpeed;
    m_direction = direction;
    engine::GameObject* muzzle = m_shootPoint.get();
    if (!muzzle) return;
    m_startPos = {muzzle->position(), 0.0f};
    gameObject()->SetPosition(muzzle->position());
    if (const engine::GameObject* facing = muzzle->parent()) m_scale = facing->localScale();
}

void ObjectMonsterFireBullet::Start() {
    if (engine::SkeletonAnimation* view = m_skeleton.get()) {
        m_complete = view->instance().onComplete.Subscribe([this](engine::TrackEntry& e) {
            if (e.AnimationName() == "fx_enemi") engine::GameObject::Destroy(gameObject());
        });
        if (engine::AnimationState* state = view->state()) state->SetAnimation(0, "bullet", true);
    }
    engine::Vec2 at = gameObject()->position();
    SoundManager::PlaySound3D(GameConstant::AUDIO_OBJECT_ENEMI_SHOOT, 10.0f, false, at.x, at.y);
}

void ObjectMonsterFireBullet::OnDestroy() {
    m_complete.reset();
}

void ObjectMonsterFireBullet::LateUpdate() {
    if (m_dead) return;
    const float t = static_cast<float>(engine::Time::time()) - m_startTime;
    const float travelled = t * m_bulletSpeed;
    engine::Vec2 p = m_direction == 0
                         ? engine::Vec2{m_startPos.x - travelled * m_scale.x, m_startPos.y}
                         : engine::Vec2{m_startPos.x, m_startPos.y - travelled * m_scale.y};
    gameObject()->SetPosition(p);
    if (travelled > kMaxRange) engine::GameObject::Destroy(gameObject());
}

void ObjectMonsterFireBullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (m_dead || !collision.gameObject) return;
    const engine::GameObject& other = *collision.gameObject;
    if (other.CompareTag(GameConstant::TAG_PLAYER)) {
        Burst();
        GameController::UpdateHealth(-m_damage);
    } else if (other.CompareTag(GameConstant::TAG_GROUND) ||
               other.CompareTag(GameConstant::TAG_WALL) ||
               other.CompareTag(GameConstant::TAG_OBJECT_BOX)) {
        Burst();
    }
}

void ObjectMonsterFireBullet::OnTriggerEnter2D(engine::Collider2D* other) {
    // Past the level's border: out of the level, never to meet anything again.
    if (!m_dead && other && other->gameObject()->GetComponent<CameraBorder>())
        engine::GameObject::Destroy(gameObject());
}

void ObjectMonsterFireBullet::Burst() {
    engine::Vec2 at = gameObject()->position();
    SoundManager::PlaySound3D(GameConstant::AUDIO_OBJECT_BULLET, 10.0f, false, at.x, at.y);
    m_dead = true;
    engine::AnimationState* state = m_skeleton ? m_skeleton->state() : nullptr;
    if (!state || !state->SetAnimation(0, "fx_enemi", false))
        engine::GameObject::Destroy(gameObject());
    for (auto* collider : gameObject()->GetComponents<engine::Collider2D>()) {
        collider->SetIsTrigger(true);
        collider->SetEnabled(false);
    }
}

}  // namespace ballrun
