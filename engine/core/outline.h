#pragma once
// Geometry of a closed outline (a polygon drawn as a list of points, either winding): its
// triangles, for drawing and for the physics' convex pieces, and whether it crosses itself.
//
// Cost: both run in about O(n log n) for outlines a designer draws (a uniform grid keeps the
// ear test and the crossing test local), so terrain of thousands of points stays cheap; a
// pathological outline (thousands of reflex points under one huge candidate ear) degrades
// towards O(n^2). Arithmetic in double. Pure functions, any thread.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

struct OutlineTriangles {
    // Three indices into the outline per triangle, each triangle counter-clockwise. Points
    // on a straight line with their neighbours and repeated points are left out.
    std::vector<std::uint32_t> indices;
    // False when ear clipping ran out of ears: the outline crosses itself. The triangles
    // then still cover roughly its area, so something can be drawn or collide.
    bool simple = true;
};

class Outline {
  public:
    // Ear clipping. Empty for fewer than 3 points, no area or a point that is not a number.
    static OutlineTriangles Triangulate(std::span<const Vec2> points);
    // True when two edges that are not neighbours meet (cross or touch).
    static bool CrossesItself(std::span<const Vec2> points);
    // Twice the signed area, positive counter-clockwise (y up).
    static double SignedArea2(std::span<const Vec2> points);
};

}  // namespace engine
