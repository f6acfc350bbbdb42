#pragma once
// Splits an outline (either winding) into convex pieces that Box2D accepts: each piece
// counter-clockwise, 3..8 points, passing ShapeRules::PolygonProblem. Points closer than
// twice Box2D's slop are welded and points within half a slop of the line through their
// neighbours dropped first (neither shows at any zoom). A convex outline of up to 8 points
// comes back whole; anything else is ear-clipped (engine::Outline) and the triangles are
// merged greedily into convex pieces of up to 8 points.
//
// `problem` says what keeps the outline from colliding as drawn: too many points, no area,
// crossing itself, or a part too thin for Box2D. Pieces may still be there (a crossing
// outline still gets a best-effort cover, a thin part is left out), so a caller may carry
// on, but a level builder refuses such terrain.
//
// Cost: about O(n log n); outlines over kMaxPoints are refused outright (no pieces).

#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

struct ConvexDecomposition {
    // Far above any terrain a designer draws by hand (the shipped levels use tens); an
    // outline of this size still decomposes in a few milliseconds.
    static constexpr size_t kMaxPoints = 10000;

    std::vector<std::vector<Vec2>> pieces;
    std::string problem;

    static ConvexDecomposition Of(const std::vector<Vec2>& outline);
};

}  // namespace engine
