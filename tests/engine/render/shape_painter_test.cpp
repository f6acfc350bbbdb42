#include <gtest/gtest.h>

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/shape_painter.h"

namespace engine {
namespace {

// Culling trusts a shape's box: nothing painted may fall outside it, whatever the kind, its
// outline or the number of segments the scale gives its curves.
TEST(ShapePainterTest, BoundsHoldEverythingPainted) {
    const std::vector<Point2> star = {{0, 1},  {0.2f, 0.2f},   {1, 0},  {0.2f, -0.2f},
                                      {0, -1}, {-0.2f, -0.2f}, {-1, 0}, {-0.2f, 0.2f}};
    const std::vector<Point2> zigzag = {{-1, 0}, {-0.5f, 1}, {0, -1}, {0.5f, 1}, {1, 0}};
    std::vector<ShapeDef> shapes;
    for (ShapeKind kind :
         {ShapeKind::Rect, ShapeKind::RoundedRect, ShapeKind::Circle, ShapeKind::Ellipse,
          ShapeKind::Polygon, ShapeKind::Line, ShapeKind::Ring, ShapeKind::Arc}) {
        for (float outline : {0.0f, 0.3f}) {
            ShapeDef s;
            s.kind = kind;
            s.center = {0.5f, -0.25f};
            s.width = 2.0f;
            s.height = 0.6f;
            s.radius = 0.8f;
            s.innerRadius = 0.5f;
            s.cornerRadius = 0.3f;
            s.startAngle = 30.0f;
            s.sweepAngle = 250.0f;
            s.points = kind == ShapeKind::Line ? zigzag : star;
            s.lineWidth = 0.25f;
            s.cap = LineCap::kSquare;
            s.fill = Color::White();
            s.outline = Color::Black();
            s.outlineWidth = outline;
            shapes.push_back(s);
        }
    }
    for (float scale : {0.5f, 3.0f, 200.0f}) {
        for (const ShapeDef& s : shapes) {
            DrawList list;
            list.SetView(Transform2D::Scale(scale, scale));
            ShapePainter::Paint(list, s);
            ASSERT_FALSE(list.empty()) << static_cast<int>(s.kind);
            const RectF box = ShapePainter::Bounds(s);
            for (const DrawVertex& v : list.vertices()) {
                EXPECT_TRUE(RectF::Overlap(box, {v.x / scale, v.y / scale, 0.0f, 0.0f}))
                    << "kind " << static_cast<int>(s.kind) << " outline " << s.outlineWidth
                    << " scale " << scale << ": " << v.x / scale << ", " << v.y / scale;
            }
        }
    }
}

}  // namespace
}  // namespace engine
