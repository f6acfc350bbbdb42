#include "game/objects/object_island.h"

#include "engine/anim/set_skin.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/enemies/monster_path.h"
#include "game/objects/platform_ride.h"

namespace ballrun {

void ObjectIsland::Reflect(engine::ComponentType<ObjectIsland>& t) {
    t.Field("m_path", &ObjectIsland::m_path)
        .Field("m_moveTime", &ObjectIsland::m_moveTime)
        .Field("m_spriteType", &ObjectIsland::m_spriteType)
        .Field("m_sprites", &ObjectIsland::m_sprites);
}

void ObjectIsland::SetLevelShape(const engine::LevelShape& shape) {
    if (auto path = MonsterPath::FromLevelShape(shape, *gameObject()); !path.empty())
        m_path = std::move(path);
}

void ObjectIsland::Start() {
    UpdateSprite();
    m_tween = MonsterPath::Fly(*gameObject(), m_path, m_moveTime);
}

void ObjectIsland::OnDestroy() {
    m_tween.Kill();
}

void ObjectIsland::UpdatePath(engine::Vec3 value, int index) {
    MonsterPath::Update(m_path, value, index);
}

void ObjectIsland::UpdateSprite() {
    const auto type = static_cast<size_t>(m_spriteType);
    if (type >= m_sprites.size()) return;
    if (auto* view = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true))
        engine::SetSkin(*view, m_sprites[type]);
}

void ObjectIsland::OnTriggerStay2D(engine::Collider2D* other) {
    if (other) PlatformRide::Stay(*gameObject(), other->gameObject());
}

void ObjectIsland::OnTriggerExit2D(engine::Collider2D* other) {
    if (other) PlatformRide::Leave(*gameObject(), other->gameObject());
}

}  // namespace ballrun
