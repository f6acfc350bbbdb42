#include "game/enemies/object_monster_fly1.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/game_constant.h"
#include "game/enemies/monster_death.h"
#include "game/enemies/monster_path.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectMonsterFly1::Reflect(engine::ComponentType<ObjectMonsterFly1>& t) {
    t.Field("m_path", &ObjectMonsterFly1::m_path)
        .Field("m_moveTime", &ObjectMonsterFly1::m_moveTime)
        .Field("m_healthReduce", &ObjectMonsterFly1::m_healthReduce)
        .Field("m_body", &ObjectMonsterFly1::m_body)
        .Field("m_skeleton", &ObjectMonsterFly1::m_skeleton)
        .Field("m_effectDead", &ObjectMonsterFly1::m_effectDead);
}

void ObjectMonsterFly1::SetLevelShape(const engine::LevelShape& shape) {
    if (auto path = MonsterPath::FromLevelShape(shape, *gameObject()); !path.empty())
        m_path = std::move(path);
}

void ObjectMonsterFly1::Start() {
    m_tween = MonsterPath::Fly(*gameObject(), m_path, m_moveTime);
}

void ObjectMonsterFly1::UpdatePath(engine::Vec3 value, int index) {
    MonsterPath::Update(m_path, value, index);
}

void ObjectMonsterFly1::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_dead || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    m_ballInBody = true;
    GameController::UpdateHealth(-m_healthReduce);
}

void ObjectMonsterFly1::OnTriggerExit2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) m_ballInBody = false;
}

void ObjectMonsterFly1::OnWeakSpotTouched(engine::Collider2D* other) {
    if (m_dead || m_ballInBody || !other ||
        !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER))
        return;
    MonsterDeath::PlaySound(*gameObject());
    m_dead = true;
    m_tween.Kill();
    MonsterDeath::SwitchOffContacts(*gameObject());
    if (auto* body = m_body.get()) body->SetActive(false);
    MonsterDeath::PlayDead(m_skeleton.get(), m_subs,
                           [this] { MonsterDeath::Finish(*gameObject(), m_effectDead); });
}

void ObjectMonsterFly1::OnDestroy() {
    m_tween.Kill();
    m_subs.clear();
}

}  // namespace ballrun
