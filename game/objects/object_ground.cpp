#include "game/objects/object_ground.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_material_field.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/object_transform.h"
#include "engine/render/shape_painter.h"
#include "engine/render/triangulate.h"

namespace ballrun {

void ObjectGround::Reflect(engine::ComponentType<ObjectGround>& t) {
    t.Field("m_size", &ObjectGround::m_size)
        .Field("m_points", &ObjectGround::m_points)
        .Field("m_color", &ObjectGround::m_color)
        .Field("m_topColor", &ObjectGround::m_topColor)
        .Field("m_topThickness", &ObjectGround::m_topThickness)
        .Field("m_material", &ObjectGround::m_material)
        .Field("m_sortingOrder", &ObjectGround::sortingOrder);
}

void ObjectGround::SetLevelShape(const engine::LevelShape& shape) {
    if (shape.kind == engine::LevelShape::Kind::Polygon && shape.points.size() >= 3) {
        m_points = shape.points;
    } else if (shape.size.x > 0 && shape.size.y > 0) {
        m_size = shape.size;
        m_points.clear();
    }
}

void ObjectGround::Awake() {
    engine::GameObject* o = gameObject();
    if (m_points.size() >= 3) {
        auto* c = o->AddComponent<engine::PolygonCollider2D>();
        c->SetPoints(m_points);
        c->SetSharedMaterial(m_material);
    } else {
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->SetSize(m_size);
        c->SetSharedMaterial(m_material);
    }
}

bool ObjectGround::WorldBounds(engine::RectF* out) {
    engine::RectF local{-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y};
    if (m_points.size() >= 3) {
        local = {m_points[0].x, m_points[0].y, 0.0f, 0.0f};
        for (auto p : m_points)
            local = engine::RectF::Union(local, {p.x, p.y, 0.0f, 0.0f});
        // The grass lines along the top edges, their round ends included.
        local = local.Inflated(3.0f * m_topThickness);
    }
    *out = engine::ObjectToWorld(*gameObject()).ApplyToBox(local);
    return true;
}

void ObjectGround::Draw(const engine::RenderContext& context) {
    // Painted once (the polygon triangulated once) and drawn again while it stays the same.
    static engine::PaintKey key;  // scratch: main thread only, like drawing
    key.Clear();
    key.Add(m_size.x).Add(m_size.y).Add(m_color).Add(m_topColor).Add(m_topThickness);
    for (auto p : m_points)
        key.Add(p.x).Add(p.y);
    m_paint.Draw(
        *context.list, key, engine::ObjectToWorld(*gameObject()),
        [this](engine::DrawList& list, const engine::Transform2D& model) { Paint(list, model); });
}

void ObjectGround::Paint(engine::DrawList& list, const engine::Transform2D& model) {
    engine::ShapeDef def;
    if (m_points.size() >= 3) {
        std::vector<engine::Point2> pts;
        pts.reserve(m_points.size());
        for (auto p : m_points)
            pts.push_back({p.x, p.y});
        def.kind = engine::ShapeKind::Polygon;
        def.points = pts;
        // The outline never changes once made: its triangles are worked out once.
        if (m_triangles.empty()) m_triangles = engine::TriangulatePolygon(pts);
        def.triangles = m_triangles;
        def.fill = m_color;
        def.outline = m_color.WithAlpha(1.0f);
        engine::ShapePainter::Paint(list, def, model);
        // Grass along every edge that faces up.
        std::vector<engine::Point2> edge(2);
        engine::ShapeDef grass;
        grass.kind = engine::ShapeKind::Line;
        grass.lineWidth = m_topThickness;
        grass.fill = m_topColor;
        for (size_t i = 0; i < pts.size(); ++i) {
            engine::Point2 a = pts[i], b = pts[(i + 1) % pts.size()];
            float dx = b.x - a.x, dy = b.y - a.y;
            // With counter-clockwise winding the outside of an upward face lies to the left of
            // a right-to-left edge.
            if (dx < 0 && std::abs(dy) < -dx) {
                edge[0] = {a.x, a.y - m_topThickness * 0.4f};
                edge[1] = {b.x, b.y - m_topThickness * 0.4f};
                grass.points = edge;
                engine::ShapePainter::Paint(list, grass, model);
            }
        }
        return;
    }
    def.kind = engine::ShapeKind::RoundedRect;
    def.width = m_size.x;
    def.height = m_size.y;
    def.cornerRadius = std::min(0.15f, std::min(m_size.x, m_size.y) * 0.25f);
    def.fill = m_color;
    engine::ShapePainter::Paint(list, def, model);
    engine::ShapeDef top;
    top.kind = engine::ShapeKind::RoundedRect;
    float t = std::min(m_topThickness, m_size.y * 0.5f);
    top.center = {0.0f, m_size.y * 0.5f - t * 0.5f};
    top.width = m_size.x;
    top.height = t;
    top.cornerRadius = t * 0.5f;
    top.fill = m_topColor;
    engine::ShapePainter::Paint(list, top, model);
}

}  // namespace ballrun
