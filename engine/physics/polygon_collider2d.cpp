#include "engine/physics/polygon_collider2d.h"

#include <cmath>

#include "engine/physics/convex_decomposition.h"

namespace engine {

PolygonCollider2D::PolygonCollider2D(const Def& def) : m_points(def.points) {
    SetOffset(def.offset);
    SetIsTrigger(def.isTrigger);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    m_points = std::move(points);
    MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
    std::vector<Vec2> placed;
    placed.reserve(m_points.size());
    for (Vec2 p : m_points)
        placed.push_back(frame.Point(p + offset()));
    // Scaled down to nothing (tweened in from 0): no shape until it grows, as for boxes.
    if (!(std::fabs(frame.pose.scale.x) > 1e-4f) || !(std::fabs(frame.pose.scale.y) > 1e-4f))
        return;
    ConvexDecomposition d = ConvexDecomposition::Of(placed);
    if (!d.problem.empty()) sink.Refuse(d.problem);
    for (auto& piece : d.pieces) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i)
            v[i].Set(piece[i].x, piece[i].y);
        b2PolygonShape poly;
        poly.Set(v, static_cast<int32>(piece.size()));
        sink.Add(poly);
    }
}

}  // namespace engine
