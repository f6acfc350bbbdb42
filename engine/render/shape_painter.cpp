#include "engine/render/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;

bool Visible(Color c) {
    return c.a > 0.0f;
}

void ArcPoints(std::vector<Point2>& out, Point2 c, float rx, float ry, float start, float sweep,
               int segments, bool includeEnd) {
    const int last = includeEnd ? segments : segments - 1;
    for (int i = 0; i <= last; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
}

void StrokeClosed(DrawList& list, std::span<const Point2> pts, float width, Color color,
                  const Transform2D& model) {
    if (pts.size() < 2) return;
    StrokeDef stroke;
    stroke.width = width;
    stroke.closed = true;
    stroke.join = LineJoin::kMiter;
    list.StrokePolyline(pts, stroke, color, model);
}

void Ring(DrawList& list, Point2 c, float radius, float width, Color color,
          const Transform2D& model) {
    ArcDef ring;
    ring.center = c;
    ring.inner_radius = std::max(radius - width * 0.5f, 0.0f);
    ring.outer_radius = radius + width * 0.5f;
    list.FillArc(ring, color, model);
}

}  // namespace

bool ParseShapeKind(std::string_view name, ShapeKind* out) {
    struct Entry {
        std::string_view name;
        ShapeKind kind;
    };
    static constexpr Entry kNames[] = {{"rect", ShapeKind::Rect},
                                       {"roundrect", ShapeKind::RoundedRect},
                                       {"roundedrect", ShapeKind::RoundedRect},
                                       {"rounded-rect", ShapeKind::RoundedRect},
                                       {"circle", ShapeKind::Circle},
                                       {"ellipse", ShapeKind::Ellipse},
                                       {"polygon", ShapeKind::Polygon},
                                       {"line", ShapeKind::Line},
                                       {"polyline", ShapeKind::Line},
                                       {"ring", ShapeKind::Ring},
                                       {"arc", ShapeKind::Arc}};
    for (const Entry& e : kNames)
        if (e.name == name) {
            *out = e.kind;
            return true;
        }
    return false;
}

void ShapePainter::AddToKey(const ShapeDef& s, PaintKey& key) {
    key.Add(static_cast<int>(s.kind)).Add(s.center).Add(s.width).Add(s.height).Add(s.radius);
    key.Add(s.innerRadius).Add(s.cornerRadius).Add(s.startAngle).Add(s.sweepAngle);
    key.Add(s.closed ? 1 : 0).Add(s.lineWidth).Add(static_cast<int>(s.cap));
    key.Add(s.fill).Add(s.outline).Add(s.outlineWidth);
    key.Add(static_cast<int>(s.points.size()));
    for (const Point2& p : s.points)
        key.Add(p);
    key.Add(static_cast<int>(s.triangles.size()));
    for (std::uint32_t t : s.triangles)
        key.Add(static_cast<int>(t));
}

RectF ShapePainter::Bounds(const ShapeDef& s) {
    // Mitred joins reach at most twice a stroke's width beyond its line; curves drawn with
    // few segments are pushed out by up to a quarter to keep their area.
    constexpr float kCurve = 1.3f;
    const float outline = std::max(s.outlineWidth, 0.0f) * 2.0f;
    auto around = [](Point2 c, float rx, float ry, float pad) {
        rx = std::fabs(rx) + pad;
        ry = std::fabs(ry) + pad;
        return RectF{c.x - rx, c.y - ry, 2.0f * rx, 2.0f * ry};
    };
    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::RoundedRect:
            return around(s.center, s.width * 0.5f, s.height * 0.5f, outline);
        case ShapeKind::Circle:
            return around(s.center, s.radius * kCurve, s.radius * kCurve, outline);
        case ShapeKind::Ellipse:
            return around(s.center, s.width * 0.5f * kCurve, s.height * 0.5f * kCurve, outline);
        case ShapeKind::Ring:
        case ShapeKind::Arc: {
            const float r = std::max(s.radius, s.innerRadius) * kCurve;
            return around(s.center, r, r, outline);
        }
        case ShapeKind::Polygon:
        case ShapeKind::Line: {
            if (s.points.empty()) return RectF{s.center.x, s.center.y, 0.0f, 0.0f};
            float x0 = s.points[0].x, x1 = x0, y0 = s.points[0].y, y1 = y0;
            for (const Point2& p : s.points) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            const float pad = s.kind == ShapeKind::Line
                                  ? 2.0f * (std::max(s.lineWidth, 0.0f) + outline)
                                  : outline;
            return RectF{x0 - pad, y0 - pad, x1 - x0 + 2.0f * pad, y1 - y0 + 2.0f * pad};
        }
    }
    return {};
}

void ShapePainter::Paint(DrawList& list, const ShapeDef& s, const Transform2D& model) {
    const float scale = (list.view() * model).MaxScale();
    const bool outline = s.outlineWidth > 0.0f && Visible(s.outline);
    const bool fill = Visible(s.fill);
    std::vector<Point2> pts;

    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::RoundedRect: {
            const float w = std::max(s.width, 0.0f);
            const float h = std::max(s.height, 0.0f);
            if (!(w > 0.0f && h > 0.0f)) return;
            const RectF rect{s.center.x - w * 0.5f, s.center.y - h * 0.5f, w, h};
            const float r = s.kind == ShapeKind::RoundedRect
                                ? std::clamp(s.cornerRadius, 0.0f, std::min(w, h) * 0.5f)
                                : 0.0f;
            if (fill) {
                if (r > 0.0f)
                    list.FillRoundedRect(rect, r, s.fill, model);
                else
                    list.FillRect(rect, s.fill, model);
            }
            if (!outline) return;
            if (r > 0.0f) {
                const int n = list.OutlineSegments(r, kPi * 0.5f, scale);
                const float x0 = rect.x + r, x1 = rect.Right() - r;
                const float y0 = rect.y + r, y1 = rect.Bottom() - r;
                ArcPoints(pts, {x1, y0}, r, r, -kPi * 0.5f, kPi * 0.5f, n, true);
                ArcPoints(pts, {x1, y1}, r, r, 0.0f, kPi * 0.5f, n, true);
                ArcPoints(pts, {x0, y1}, r, r, kPi * 0.5f, kPi * 0.5f, n, true);
                ArcPoints(pts, {x0, y0}, r, r, kPi, kPi * 0.5f, n, true);
            } else {
                pts = {{rect.x, rect.y},
                       {rect.Right(), rect.y},
                       {rect.Right(), rect.Bottom()},
                       {rect.x, rect.Bottom()}};
            }
            StrokeClosed(list, pts, s.outlineWidth, s.outline, model);
            return;
        }
        case ShapeKind::Circle: {
            if (!(s.radius > 0.0f)) return;
            if (fill) list.FillCircle(s.center, s.radius, s.fill, model);
            if (outline) Ring(list, s.center, s.radius, s.outlineWidth, s.outline, model);
            return;
        }
        case ShapeKind::Ellipse: {
            const float rx = s.width * 0.5f, ry = s.height * 0.5f;
            if (!(rx > 0.0f && ry > 0.0f)) return;
            if (fill) list.FillEllipse(s.center, rx, ry, s.fill, model);
            if (!outline) return;
            ArcPoints(pts, s.center, rx, ry, 0.0f, 2.0f * kPi,
                      list.OutlineSegments(std::max(rx, ry), 2.0f * kPi, scale), false);
            StrokeClosed(list, pts, s.outlineWidth, s.outline, model);
            return;
        }
        case ShapeKind::Polygon: {
            if (s.points.size() < 3) return;
            if (fill) list.FillPolygon(s.points, s.triangles, s.fill, model);
            if (outline) StrokeClosed(list, s.points, s.outlineWidth, s.outline, model);
            return;
        }
        case ShapeKind::Line: {
            if (s.points.size() < 2 || !(s.lineWidth > 0.0f)) return;
            StrokeDef stroke;
            stroke.cap = s.cap;
            stroke.join = s.cap == LineCap::kRound ? LineJoin::kRound : LineJoin::kMiter;
            stroke.closed = s.closed;
            if (outline) {
                stroke.width = s.lineWidth + 2.0f * s.outlineWidth;
                list.StrokePolyline(s.points, stroke, s.outline, model);
            }
            if (fill) {
                stroke.width = s.lineWidth;
                list.StrokePolyline(s.points, stroke, s.fill, model);
            }
            return;
        }
        case ShapeKind::Ring:
        case ShapeKind::Arc: {
            const float outer = s.radius;
            const float inner = std::clamp(s.innerRadius, 0.0f, std::max(outer, 0.0f));
            if (!(outer > 0.0f)) return;
            const bool full = s.kind == ShapeKind::Ring || std::fabs(s.sweepAngle) >= 360.0f;
            const float start = full ? 0.0f : s.startAngle * kDegToRad;
            const float sweep = full ? 2.0f * kPi : s.sweepAngle * kDegToRad;
            if (sweep == 0.0f) return;
            if (fill && outer > inner) {
                ArcDef arc;
                arc.center = s.center;
                arc.inner_radius = inner;
                arc.outer_radius = outer;
                arc.start_angle = start;
                arc.sweep = sweep;
                list.FillArc(arc, s.fill, model);
            }
            if (!outline) return;
            if (full) {
                Ring(list, s.center, outer, s.outlineWidth, s.outline, model);
                if (inner > 0.0f) Ring(list, s.center, inner, s.outlineWidth, s.outline, model);
                return;
            }
            ArcPoints(pts, s.center, outer, outer, start, sweep,
                      list.OutlineSegments(outer, sweep, scale), true);
            if (inner > 0.0f) {
                std::vector<Point2> back;
                ArcPoints(back, s.center, inner, inner, start, sweep,
                          list.OutlineSegments(inner, sweep, scale), true);
                pts.insert(pts.end(), back.rbegin(), back.rend());
            } else {
                pts.push_back(s.center);
            }
            StrokeClosed(list, pts, s.outlineWidth, s.outline, model);
            return;
        }
    }
}

}  // namespace engine
