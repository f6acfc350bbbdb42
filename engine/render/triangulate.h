#pragma once

// Triangles of a polygon for DrawList::FillPolygon, by the ear clipping of engine::Outline
// (see engine/core/outline.h for what it accepts and costs); exposed for tests and for
// callers that want to cache the triangles of a static shape.
//
// Either winding is accepted. Returns indices into `points`, three per triangle; empty when
// the polygon has fewer than 3 points or no area. Self-intersecting input does not crash
// and still yields triangles, but they may not match any sensible fill.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/point2.h"

namespace engine {

std::vector<std::uint32_t> TriangulatePolygon(std::span<const Point2> points);

// Twice the signed area (positive when the points wind from +x towards +y).
double SignedArea2(std::span<const Point2> points);

}  // namespace engine
