#pragma once
// The geometry of a level object as drawn in the level editor, in world units relative to
// the object's position (rotation already applied to the object, not to the points). A
// component that implements LevelShapeReceiver gets it before Awake, so terrain, zones and
// platforms can size their colliders and drawings from the level.

#include <vector>

#include "engine/core/vec2.h"

namespace engine {

struct LevelShape {
    enum class Kind { Point, Rectangle, Ellipse, Polygon, Polyline };
    static constexpr unsigned Bit(Kind k) { return 1u << static_cast<unsigned>(k); }
    Kind kind = Kind::Point;
    Vec2 size;                 // rectangle and ellipse: full width and height
    std::vector<Vec2> points;  // polygon and polyline, counter-clockwise as drawn in the world
};

class LevelShapeReceiver {
  public:
    virtual ~LevelShapeReceiver() = default;
    virtual void SetLevelShape(const LevelShape& shape) = 0;
    // The kinds of shape (LevelShape::Bit masks) an object sizes itself from; the level builder
    // refuses one drawn otherwise, so a click with the point tool does not leave a default size
    // nobody drew. 0: any kind will do.
    virtual unsigned LevelShapeKinds() const { return 0; }
};

}  // namespace engine
