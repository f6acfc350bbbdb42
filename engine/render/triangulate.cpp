#include "engine/render/triangulate.h"

#include "engine/core/outline.h"

namespace engine {
namespace {

std::vector<Vec2> ToVec2(std::span<const Point2> points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Point2& p : points)
        out.emplace_back(p.x, p.y);
    return out;
}

}  // namespace

double SignedArea2(std::span<const Point2> points) {
    return Outline::SignedArea2(ToVec2(points));
}

std::vector<std::uint32_t> TriangulatePolygon(std::span<const Point2> points) {
    return Outline::Triangulate(ToVec2(points)).indices;
}

}  // namespace engine
