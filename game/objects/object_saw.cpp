#include "game/objects/object_saw.h"

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/objects/object_saw_child.h"

namespace ballrun {

void ObjectSaw::Reflect(engine::ComponentType<ObjectSaw>& t) {
    t.Field("m_path", &ObjectSaw::m_path)
        .Field("m_moveTime", &ObjectSaw::m_moveTime)
        .Field("m_healthReduce", &ObjectSaw::m_healthReduce)
        .Field("m_spinSpeed", &ObjectSaw::m_spinSpeed)
        .Field("m_saw", &ObjectSaw::m_saw);
}

void ObjectSaw::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.kind != engine::LevelShape::Kind::Polyline &&
        shape.kind != engine::LevelShape::Kind::Polygon)
        return;
    if (shape.points.empty()) return;
    // The editor's points are relative to the object; the route lives in the world.
    m_path.clear();
    for (engine::Vec2 p : shape.points)
        m_path.emplace_back(gameObject()->TransformPoint(p), 0.0f);
}

void ObjectSaw::Start() {
    engine::GameObject* blade = m_saw.get();
    if (!blade) return;
    if (auto* child = blade->GetComponent<ObjectSawChild>()) child->m_spinSpeed = m_spinSpeed;
    if (m_path.empty()) return;
    blade->SetPosition(m_path.front().xy());
    blade->SetLocalZ(m_path.front().z);
    if (m_path.size() < 2) return;
    std::vector<engine::Vec2> points;
    points.reserve(m_path.size());
    for (const engine::Vec3& p : m_path)
        points.push_back(p.xy());
    m_tween = engine::Tweens::Path(blade, std::move(points), m_moveTime)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(-1, engine::LoopType::Yoyo);
}

void ObjectSaw::OnDestroy() {
    m_tween.Kill();
}

void ObjectSaw::UpdatePath(engine::Vec3 value, int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_path.size()) return;
    m_path[static_cast<size_t>(index)] = value;
}

}  // namespace ballrun
