#include "engine/physics/physics_components.h"

#include "engine/content/component_registry.h"
#include "engine/physics/area_effector2d.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics_material_field.h"
#include "engine/physics/platform_effector2d.h"
#include "engine/physics/point_effector2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads a value with the field's own reader and hands it to a setter.
template <class T, class V, class Setter>
auto Via(Setter setter) {
    return [setter](T& c, const json& v, const FieldContext& ctx, std::string* e) {
        V value{};
        if (!FieldReader<V>::Read(v, value, ctx, e)) return false;
        setter(c, value);
        return true;
    };
}

template <class T>
void ColliderFields(ComponentType<T>& t) {
    t.Custom("m_offset", Via<T, Vec2>([](T& c, Vec2 v) { c.SetOffset(v); }))
        .Custom("m_isTrigger", Via<T, bool>([](T& c, bool v) { c.SetIsTrigger(v); }))
        .Custom("m_usedByEffector", Via<T, bool>([](T& c, bool v) { c.SetUsedByEffector(v); }))
        .Custom("m_material", Via<T, PhysicsMaterial2D>(
                                  [](T& c, PhysicsMaterial2D m) { c.SetSharedMaterial(m); }));
}

}  // namespace

void RegisterPhysicsComponents() {
    using R = Rigidbody2D;
    ComponentRegistry::Add<R>("Rigidbody2D")
        .Custom("m_bodyType", Via<R, int>([](R& r, int v) {
                    r.SetBodyType(v == 1   ? RigidbodyType2D::Kinematic
                                  : v == 2 ? RigidbodyType2D::Static
                                           : RigidbodyType2D::Dynamic);
                }))
        .Custom("m_simulated", Via<R, bool>([](R& r, bool v) { r.SetSimulated(v); }))
        .Custom("m_mass", Via<R, float>([](R& r, float v) { r.SetMass(v); }))
        .Custom("m_gravityScale", Via<R, float>([](R& r, float v) { r.SetGravityScale(v); }))
        .Custom("m_linearDrag", Via<R, float>([](R& r, float v) { r.SetLinearDrag(v); }))
        .Custom("m_angularDrag", Via<R, float>([](R& r, float v) { r.SetAngularDrag(v); }))
        .Custom("m_bullet", Via<R, bool>([](R& r, bool v) { r.SetBullet(v); }))
        .Custom("m_freezeRotation",
                Via<R, bool>([](R& r, bool v) { r.SetConstraints(r.freezeX(), r.freezeY(), v); }))
        .Custom("m_freezeX", Via<R, bool>([](R& r, bool v) {
                    r.SetConstraints(v, r.freezeY(), r.freezeRotation());
                }))
        .Custom("m_freezeY", Via<R, bool>([](R& r, bool v) {
                    r.SetConstraints(r.freezeX(), v, r.freezeRotation());
                }))
        .Custom("m_material", Via<R, PhysicsMaterial2D>(
                                  [](R& r, PhysicsMaterial2D m) { r.SetSharedMaterial(m); }));

    auto box = ComponentRegistry::Add<BoxCollider2D>("BoxCollider2D");
    box.Custom("m_size", Via<BoxCollider2D, Vec2>([](BoxCollider2D& c, Vec2 v) { c.SetSize(v); }));
    ColliderFields(box);
    auto circle = ComponentRegistry::Add<CircleCollider2D>("CircleCollider2D");
    circle.Custom("m_radius", Via<CircleCollider2D, float>(
                                  [](CircleCollider2D& c, float v) { c.SetRadius(v); }));
    ColliderFields(circle);
    auto polygon = ComponentRegistry::Add<PolygonCollider2D>("PolygonCollider2D");
    polygon.Custom("m_points", Via<PolygonCollider2D, std::vector<Vec2>>(
                                   [](PolygonCollider2D& c, std::vector<Vec2> v) {
                                       c.SetPoints(std::move(v));
                                   }));
    ColliderFields(polygon);
    auto edge = ComponentRegistry::Add<EdgeCollider2D>("EdgeCollider2D");
    edge.Custom("m_points",
                Via<EdgeCollider2D, std::vector<Vec2>>(
                    [](EdgeCollider2D& c, std::vector<Vec2> v) { c.SetPoints(std::move(v)); }))
        .Custom("m_edgeRadius",
                Via<EdgeCollider2D, float>([](EdgeCollider2D& c, float v) { c.SetEdgeRadius(v); }));
    ColliderFields(edge);
    auto capsule = ComponentRegistry::Add<CapsuleCollider2D>("CapsuleCollider2D");
    capsule.Custom(
        "m_size", Via<CapsuleCollider2D, Vec2>([](CapsuleCollider2D& c, Vec2 v) { c.SetSize(v); }));
    ColliderFields(capsule);

    ComponentRegistry::Add<AreaEffector2D>("AreaEffector2D")
        .Field("m_forceAngle", &AreaEffector2D::forceAngle)
        .Field("m_useGlobalAngle", &AreaEffector2D::useGlobalAngle)
        .Field("m_forceMagnitude", &AreaEffector2D::forceMagnitude)
        .Field("m_drag", &AreaEffector2D::drag);
    ComponentRegistry::Add<PointEffector2D>("PointEffector2D")
        .Field("m_forceMagnitude", &PointEffector2D::forceMagnitude)
        .Field("m_distanceScale", &PointEffector2D::distanceScale)
        .Field("m_drag", &PointEffector2D::drag);
    ComponentRegistry::Add<PlatformEffector2D>("PlatformEffector2D")
        .Field("m_useOneWay", &PlatformEffector2D::useOneWay)
        .Field("m_surfaceArc", &PlatformEffector2D::surfaceArc);
}

}  // namespace engine
