#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/paint_cache.h"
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

namespace engine {
namespace {

void ExpectSameList(const DrawList& a, const DrawList& b, const std::string& what) {
    ASSERT_EQ(a.vertices().size(), b.vertices().size()) << what;
    for (std::size_t i = 0; i < a.vertices().size(); ++i) {
        const DrawVertex &p = a.vertices()[i], &q = b.vertices()[i];
        ASSERT_TRUE(p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.color == q.color &&
                    p.rgba == q.rgba)
            << what << ": vertex " << i;
    }
    EXPECT_EQ(a.indices(), b.indices()) << what;
    ASSERT_EQ(a.commands().size(), b.commands().size()) << what;
    for (std::size_t i = 0; i < a.commands().size(); ++i) {
        EXPECT_EQ(a.commands()[i].first_index, b.commands()[i].first_index) << what;
        EXPECT_EQ(a.commands()[i].index_count, b.commands()[i].index_count) << what;
    }
}

// A kept drawing is what painting gives, bit for bit, under whatever transform it is drawn;
// it is painted again only for another key, or when its curves need other segments.
TEST(PaintCacheTest, DrawsWhatPaintingDrawsAndRepaintsOnlyWhenItMust) {
    const std::vector<Point2> star = {{0, 1},  {0.2f, 0.2f},   {1, 0},  {0.2f, -0.2f},
                                      {0, -1}, {-0.2f, -0.2f}, {-1, 0}, {-0.2f, 0.2f}};
    std::vector<ShapeDef> shapes(4);
    shapes[0].kind = ShapeKind::Circle;
    shapes[0].outlineWidth = 0.1f;
    shapes[1].kind = ShapeKind::Polygon;
    shapes[1].points = star;
    shapes[1].outlineWidth = 0.05f;
    shapes[2].kind = ShapeKind::Line;
    shapes[2].points = star;
    shapes[2].lineWidth = 0.2f;
    shapes[3].kind = ShapeKind::RoundedRect;
    shapes[3].cornerRadius = 0.3f;
    shapes[3].outlineWidth = 0.1f;
    const Transform2D view = Transform2D::Translate(320, 180) * Transform2D::Scale(40, -40);
    for (ShapeDef& s : shapes) {
        s.outline = Color::Black();
        const std::string what = "kind " + std::to_string(static_cast<int>(s.kind));
        PaintCache cache;
        PaintKey key;
        ShapePainter::AddToKey(s, key);
        int paints = 0;
        auto draw = [&](const Transform2D& model) {
            DrawList direct, kept;
            direct.SetView(view);
            kept.SetView(view);
            ShapePainter::Paint(direct, s, model);
            cache.Draw(kept, key, model, [&](DrawList& list, const Transform2D& m) {
                ++paints;
                ShapePainter::Paint(list, s, m);
            });
            ExpectSameList(direct, kept, what);
        };
        draw(Transform2D::Trs({1, 2}, 0.0f, {1, 1}));
        draw(Transform2D::Trs({-3, 0.5f}, 0.0f, {1, 1}));
        draw(Transform2D::Trs({-3, 0.5f}, 0.7f, {1, 1}));
        EXPECT_EQ(paints, 1) << what << ": moved and turned, painted once";
        draw(Transform2D::Trs({0, 0}, 0.0f, {20, 20}));
        const int afterZoom = paints;
        EXPECT_EQ(afterZoom, s.kind == ShapeKind::Polygon ? 1 : 2)
            << what << ": curves need more segments at 20 times the size, a polygon does not";
        s.fill = Color::Rgb(1, 0, 0);
        key.Clear();
        ShapePainter::AddToKey(s, key);
        draw(Transform2D::Trs({0, 0}, 0.0f, {20, 20}));
        EXPECT_EQ(paints, afterZoom + 1) << what << ": another colour is another drawing";
    }
}

}  // namespace
}  // namespace engine
