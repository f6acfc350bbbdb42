#pragma once
// A flat vector shape in the world: the game's main art tool. Rectangles, rounded
// rectangles, circles, ellipses, polygons, lines and polylines, rings and arcs, filled in
// `color` with an optional outline (see shape_painter.h for how each is drawn).
//
// Units: the object's local space (world units, y up), so the object's position, rotation
// and scale move, turn and stretch the shape. `offset` moves the shape's centre (and the
// points) inside that space. Angles in degrees counter-clockwise. Content fields are listed in
// docs/scene-components.md. Draw runs in the render phase only (see renderer.h).

#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/paint_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_painter.h"

namespace engine {

class ShapeRenderer : public Renderer {
  public:
    ShapeKind shape = ShapeKind::Rect;
    Vec2 offset;
    Vec2 size{1.0f, 1.0f};  // rect, rounded rect, ellipse: full width and height
    float radius = 0.5f;    // circle, ring, arc (outer)
    float innerRadius = 0.0f;
    float cornerRadius = 0.1f;
    float startAngle = 0.0f;
    float sweepAngle = 360.0f;
    std::vector<Vec2> points;  // polygon, line
    bool closed = false;       // line
    float lineWidth = 0.1f;
    LineCap lineCap = LineCap::kRound;
    Color color;
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;

    void Draw(const RenderContext& context) override;
    bool WorldBounds(RectF* out) override;
    // The shape as a painter description (points stay valid until the next call).
    ShapeDef Describe();

  private:
    std::vector<Point2> m_points;
    PaintCache m_cache;
};

}  // namespace engine
