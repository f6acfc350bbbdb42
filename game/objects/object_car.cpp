#include "game/objects/object_car.h"

#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"

namespace ballrun {

void ObjectCar::Reflect(engine::ComponentType<ObjectCar>& t) {
    t.Field("m_startPoint", &ObjectCar::m_startPoint)
        .Field("m_endPoint", &ObjectCar::m_endPoint)
        .Field("m_startPointObj", &ObjectCar::m_startPointObj)
        .Field("m_endPointObj", &ObjectCar::m_endPointObj)
        .Field("m_line", &ObjectCar::m_line)
        .Field("m_truckle", &ObjectCar::m_truckle);
}

void ObjectCar::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.kind != engine::LevelShape::Kind::Polyline || shape.points.size() < 2) return;
    m_startPoint = shape.points.front();
    m_endPoint = shape.points.back();
    m_drawn = true;
}

void ObjectCar::Awake() {
    if (!m_drawn) return;
    UpdateLine();
    // The cart keeps its place along the rail from the start point.
    engine::GameObject* cart = m_truckle.get();
    const engine::Vec2 d = m_endPoint - m_startPoint;
    const float length = d.Length();
    if (cart && length > 0.0f)
        cart->SetLocalPosition(m_startPoint + d * (cart->localPosition().x / length));
}

void ObjectCar::InitPoint() {
    if (engine::GameObject* start = m_startPointObj.get()) m_startPoint = start->localPosition();
    if (engine::GameObject* end = m_endPointObj.get()) m_endPoint = end->localPosition();
}

void ObjectCar::UpdatePos(engine::Vec2 startPos, engine::Vec2 endPos) {
    m_startPoint = gameObject()->InverseTransformPoint(startPos);
    m_endPoint = gameObject()->InverseTransformPoint(endPos);
    UpdateLine();
}

void ObjectCar::UpdateLine() {
    if (engine::GameObject* start = m_startPointObj.get()) start->SetLocalPosition(m_startPoint);
    if (engine::GameObject* end = m_endPointObj.get()) end->SetLocalPosition(m_endPoint);
    engine::ShapeRenderer* line = m_line.get();
    if (!line) return;
    const engine::Vec2 d = m_endPoint - m_startPoint;
    const float length = d.Length();
    engine::GameObject* o = line->gameObject();
    o->SetLocalPosition(m_startPoint);
    // The line's shape starts at its object and runs along its x axis.
    line->size.x = length;
    line->offset.x = length * 0.5f;
    o->SetLocalRotation(std::atan2(d.y, d.x) * 57.29578f);
}

engine::Vec2 ObjectCar::GetStartPoint() const {
    const engine::GameObject* start = m_startPointObj.get();
    return start ? start->position() : gameObject()->TransformPoint(m_startPoint);
}

engine::Vec2 ObjectCar::GetEndPoint() const {
    const engine::GameObject* end = m_endPointObj.get();
    return end ? end->position() : gameObject()->TransformPoint(m_endPoint);
}

}  // namespace ballrun
