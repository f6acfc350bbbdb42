#include "engine/physics/shape_rules.h"

#include <box2d/b2_common.h>
#include <box2d/b2_math.h>
#include <box2d/b2_settings.h>

#include <cmath>

namespace engine {
namespace {

static_assert(ShapeRules::kMaxPolygonVertices == b2_maxPolygonVertices);

// Box2D asserts an area above b2_epsilon; ask for a little more so that no rounding
// difference can ever tip a shape over.
constexpr float kAreaMargin = 4.0f;

bool Finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

std::string ShapeRules::PolygonProblem(std::span<const Vec2> vertices) {
    const int count = static_cast<int>(vertices.size());
    if (count < 3 || count > b2_maxPolygonVertices)
        return "a convex piece of " + std::to_string(count) + " points (Box2D takes 3 to " +
               std::to_string(b2_maxPolygonVertices) + ")";
    // As b2PolygonShape::Set: weld points closer than half the slop.
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    for (const Vec2& p : vertices) {
        b2Vec2 v(p.x, p.y);
        if (!Finite(v)) return "a point that is not a number";
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique =
                !(b2DistanceSquared(v, ps[j]) < ((0.5f * b2_linearSlop) * (0.5f * b2_linearSlop)));
        if (unique) ps[n++] = v;
    }
    if (n < 3) return "points closer together than Box2D tells apart";
    // The same gift-wrapping hull.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices) return "a hull Box2D cannot build";
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return "points on one line";
    b2Vec2 hv[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i)
        hv[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i) {
        b2Vec2 edge = hv[i + 1 < m ? i + 1 : 0] - hv[i];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon * kAreaMargin))
            return "an edge of no length";
    }
    // The centroid's (and the mass's) area, summed from the first point as Box2D does.
    float area = 0.0f;
    b2Vec2 s = hv[0];
    for (int i = 0; i < m; ++i) {
        b2Vec2 e1 = hv[i] - s;
        b2Vec2 e2 = (i + 1 < m ? hv[i + 1] : hv[0]) - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    if (!(area > kAreaMargin * b2_epsilon)) return "a sliver of no area";
    return {};
}

std::string ShapeRules::ChainProblem(std::span<const Vec2> points, bool loop) {
    const size_t need = loop ? 3 : 2;
    if (points.size() < need)
        return std::string(loop ? "a closed" : "an open") + " line of " +
               std::to_string(points.size()) + " points (at least " + std::to_string(need) +
               " are needed)";
    const float minSquared = b2_linearSlop * b2_linearSlop;
    for (size_t i = 0; i < points.size(); ++i) {
        b2Vec2 v(points[i].x, points[i].y);
        if (!Finite(v)) return "a point that is not a number";
        if (i == 0 && !loop) continue;
        const Vec2& prev = points[i == 0 ? points.size() - 1 : i - 1];
        if (!(b2DistanceSquared(b2Vec2(prev.x, prev.y), v) > minSquared))
            return "two points closer together than Box2D's slop (" +
                   std::to_string(b2_linearSlop) + " units)";
    }
    return {};
}

bool ShapeRules::RayAccepted(Vec2 p1, Vec2 p2) {
    b2Vec2 a(p1.x, p1.y), b(p2.x, p2.y);
    return Finite(a) && Finite(b) && (b - a).LengthSquared() > 0.0f;
}

bool ShapeRules::InWorld(Vec2 p) {
    return std::fabs(p.x) <= kMaxWorldCoordinate && std::fabs(p.y) <= kMaxWorldCoordinate;
}

}  // namespace engine
