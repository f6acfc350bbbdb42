#pragma once
// Box2D's own rules for what it is handed, checked before it is handed anything. The system's
// Box2D is built with its assertions on: a polygon its hull builder cannot use, chain points
// closer than its slop or a ray of no length stops the whole program. Every collider and
// query of the engine asks here first and leaves out what would be refused (logging the
// object), and the level builder refuses a level whose content breaks a rule, so a designer
// gets the file, the object and the reason instead of an abort.
//
// The checks repeat Box2D 2.4's own computations in the same float arithmetic (welding,
// gift-wrapping hull, edge lengths, centroid area) with a safety margin, so "accepted" here
// means accepted there. Pure functions, any thread.

#include <span>
#include <string>

#include "engine/core/vec2.h"

namespace engine {

class ShapeRules {
  public:
    // Farther from the origin than this, a float's step (0.001 at 10,000) nears Box2D's
    // contact slop (0.005) and contacts, rays and continuous collision go wrong.
    static constexpr float kMaxWorldCoordinate = 10000.0f;
    // Box2D's polygon vertex limit (b2_maxPolygonVertices).
    static constexpr int kMaxPolygonVertices = 8;

    // Empty when b2PolygonShape::Set takes these vertices (3 to 8, welded at half the slop,
    // a hull of 3 or more points with edges and an area); otherwise what is wrong.
    static std::string PolygonProblem(std::span<const Vec2> vertices);
    // Empty when b2ChainShape::CreateChain (open) or CreateLoop (closed, the first point not
    // repeated) takes these points: 2 or more (3 for a loop), each farther than the slop
    // from the next, the closing pair included for a loop.
    static std::string ChainProblem(std::span<const Vec2> points, bool loop);
    // A ray from p1 to p2 that b2World::RayCast takes: finite, and of some length in floats
    // (far from the origin a short ray can round to nothing).
    static bool RayAccepted(Vec2 p1, Vec2 p2);
    // Finite and within kMaxWorldCoordinate on both axes.
    static bool InWorld(Vec2 p);
};

}  // namespace engine
