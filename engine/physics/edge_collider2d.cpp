#include "engine/physics/edge_collider2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/shape_rules.h"

namespace engine {

namespace {
constexpr float kMerge = 2.0f * b2_linearSlop;
}

EdgeCollider2D::EdgeCollider2D(const Def& def)
    : m_points(def.points), m_edgeRadius(def.edgeRadius), m_twoSided(def.twoSided) {
    SetOffset(def.offset);
    SetIsTrigger(def.isTrigger);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    m_points = std::move(points);
    MarkShapeDirty();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (radius == m_edgeRadius) return;
    m_edgeRadius = radius;
    MarkShapeDirty();
}

void EdgeCollider2D::SetTwoSided(bool twoSided) {
    if (twoSided == m_twoSided) return;
    m_twoSided = twoSided;
    MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
    std::vector<b2Vec2> v;
    v.reserve(m_points.size());
    for (Vec2 p : m_points) {
        Vec2 w = frame.Point(p + offset());
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) return;
        b2Vec2 b(w.x, w.y);
        if (v.empty() || b2DistanceSquared(v.back(), b) > kMerge * kMerge) v.push_back(b);
    }
    bool loop = false;
    if (v.size() >= 4 && b2DistanceSquared(v.front(), v.back()) <= kMerge * kMerge) {
        v.pop_back();
        loop = true;
    } else if (v.size() >= 3 && b2DistanceSquared(v.front(), v.back()) <= kMerge * kMerge) {
        v.pop_back();  // a closed triangle-less line: just the open segment
    }
    if (v.size() < 2) return;  // scaled down to a point: no shape until it grows
    {
        std::vector<Vec2> pts;
        pts.reserve(v.size());
        for (const b2Vec2& p : v)
            pts.emplace_back(p.x, p.y);
        if (std::string why = ShapeRules::ChainProblem(pts, loop); !why.empty()) {
            sink.Refuse(why);
            return;
        }
    }
    float radius = std::max(b2_polygonRadius, m_edgeRadius * frame.RadiusScale());

    auto emit = [&](const std::vector<b2Vec2>& pts) {
        b2ChainShape chain;
        int32 n = static_cast<int32>(pts.size());
        if (loop) {
            chain.CreateLoop(pts.data(), n);
        } else {
            // Ghost vertices continue the end segments straight on.
            b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
            b2Vec2 next = pts[pts.size() - 1] + (pts[pts.size() - 1] - pts[pts.size() - 2]);
            chain.CreateChain(pts.data(), n, prev, next);
        }
        chain.m_radius = radius;
        sink.Add(chain);
    };
    emit(v);
    if (m_twoSided) {
        std::reverse(v.begin(), v.end());
        emit(v);
    }
}

}  // namespace engine
