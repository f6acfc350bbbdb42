#pragma once
// Flat vector shapes described by value (ShapeDef) and painted into a DrawList: the art of
// ShapeRenderer and of skeleton attachments.
//
// Units: the local space of `model`, y up like the world (a shape is centred on `center`;
// polygon and line points are absolute in that space). Angles in degrees counter-clockwise
// from +x. Outlines are centred on the shape's edge, so an outline of width w reaches w/2
// beyond it; they are drawn after (on top of) the fill. A line's outline is a wider line
// underneath it. Shapes with nothing to draw (zero size, fewer points than needed, fully
// transparent colours) add nothing. Main thread only, like DrawList.

#include <span>
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/paint_cache.h"
#include "engine/render/point2.h"
#include "engine/render/transform2d.h"

namespace engine {

enum class ShapeKind { Rect, RoundedRect, Circle, Ellipse, Polygon, Line, Ring, Arc };

// "rect", "roundrect" ("roundedrect", "rounded-rect"), "circle", "ellipse", "polygon",
// "line" ("polyline"), "ring", "arc" (case-sensitive); false for anything else.
bool ParseShapeKind(std::string_view name, ShapeKind* out);

struct ShapeDef {
    ShapeKind kind = ShapeKind::Rect;
    Point2 center;                   // rect, rounded rect, circle, ellipse, ring, arc
    float width = 1.0f;              // rect, rounded rect; ellipse diameter along x
    float height = 1.0f;             // rect, rounded rect; ellipse diameter along y
    float radius = 0.5f;             // circle; outer radius of ring and arc
    float innerRadius = 0.0f;        // ring, arc (0: a disc or a pie slice)
    float cornerRadius = 0.1f;       // rounded rect
    float startAngle = 0.0f;         // arc, degrees
    float sweepAngle = 360.0f;       // arc, degrees
    std::span<const Point2> points;  // polygon (simple, any winding) and line
    // A polygon's triangles (TriangulatePolygon of `points`), kept by a caller that draws the
    // same outline every frame; empty: worked out on each paint.
    std::span<const std::uint32_t> triangles;
    bool closed = false;            // line: joins the last point to the first
    float lineWidth = 0.1f;         // line
    LineCap cap = LineCap::kRound;  // line ends
    Color fill;
    Color outline = Color::Black();
    float outlineWidth = 0.0f;  // 0: no outline
};

class ShapePainter {
  public:
    // Curves get as many segments as their on-screen size (under list.view() * model) needs.
    static void Paint(DrawList& list, const ShapeDef& shape, const Transform2D& model = {});
    // A box in the shape's own units holding everything Paint draws of it, outlines, mitred
    // corners and the slightly pushed-out vertices of curves included; never smaller.
    static RectF Bounds(const ShapeDef& shape);
    // Adds everything Paint reads of `shape` to `key` (for a PaintCache).
    static void AddToKey(const ShapeDef& shape, PaintKey& key);
};

}  // namespace engine
