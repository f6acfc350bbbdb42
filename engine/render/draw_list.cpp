#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/triangulate.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
// Largest distance, in target pixels, between a true curve and its inscribed polygon. The
// polygon is then pushed out to the curve's area, which halves the error to about +-1/8
// pixel: below what 16 coverage levels show.
constexpr float kCurveTolerancePx = 0.25f;
constexpr int kMaxCurveSegments = 512;

float Length(Point2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Point2 a, Point2 b) {
    return a.x * b.x + a.y * b.y;
}
float Cross(Point2 a, Point2 b) {
    return a.x * b.y - a.y * b.x;
}
// Pushing a closed curve's vertices out by this factor gives its polygon the curve's true
// area (an inscribed polygon is always smaller), halving the worst deviation as well.
float AreaPreservingScale(float segment_angle) {
    const float t = std::fabs(segment_angle);
    if (!(t > 1e-4f)) return 1.0f;
    return std::sqrt(t / std::sin(t));
}

Point2 Rotated(Point2 v, float radians) {
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

}  // namespace

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    view_ = Transform2D{};
    recording_ = false;
    segment_log_.clear();
}

void DrawList::StartRecording() {
    Clear();
    recording_ = true;
}

bool DrawList::RecordingHolds(const Transform2D& view_model) const {
    const float scale = view_model.MaxScale();
    for (const SegmentQuery& q : segment_log_) {
        const int n = q.outline ? OutlineSegmentsAt(q.radius, q.sweep, scale)
                                : SegmentsAt(q.radius, q.sweep, scale);
        if (n != q.segments) return false;
    }
    return true;
}

void DrawList::AddRecording(const DrawList& recording, const Transform2D& model) {
    const std::vector<DrawVertex>& verts = recording.vertices_;
    for (const DrawCommand& c : recording.commands_) {
        Begin(c.texture, model);
        const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
        for (std::uint32_t i = c.first_vertex; i < c.first_vertex + c.vertex_count; ++i) {
            DrawVertex v = verts[i];
            const Point2 p = recording_ ? Point2{v.x, v.y} : xf_.Apply({v.x, v.y});
            v.x = p.x;
            v.y = p.y;
            vertices_.push_back(v);
        }
        for (std::uint32_t k = c.first_index; k < c.first_index + c.index_count; ++k)
            indices_.push_back(base + recording.indices_[k] - c.first_vertex);
        End();
    }
    if (recording_)
        segment_log_.insert(segment_log_.end(), recording.segment_log_.begin(),
                            recording.segment_log_.end());
}

void DrawList::PushClipRect(const RectF& rect, bool intersect) {
    RectF r = rect;
    if (!(r.w > 0.0f) || !(r.h > 0.0f)) r.w = r.h = 0.0f;
    if (intersect && !clips_.empty()) r = RectF::Intersect(clips_.back(), r);
    clips_.push_back(r);
}

void DrawList::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

void DrawList::Begin(TextureId texture, const Transform2D& model) {
    xf_ = view_ * model;
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.clipped = !clips_.empty();
    if (cmd.clipped) cmd.clip = clips_.back();
    cmd.first_index = static_cast<std::uint32_t>(indices_.size());
    cmd.first_vertex = static_cast<std::uint32_t>(vertices_.size());
    commands_.push_back(cmd);
    shape_first_vertex_ = static_cast<std::uint32_t>(vertices_.size());
}

void DrawList::End() {
    DrawCommand& cmd = commands_.back();
    cmd.index_count = static_cast<std::uint32_t>(indices_.size()) - cmd.first_index;
    cmd.vertex_count = static_cast<std::uint32_t>(vertices_.size()) - cmd.first_vertex;
    if (cmd.index_count == 0) {
        // Nothing visible (zero size, bad input): leave no trace.
        vertices_.resize(shape_first_vertex_);
        commands_.pop_back();
    }
}

std::uint32_t DrawList::Vertex(Point2 local, Color color, float u, float v) {
    const Point2 p = recording_ ? local : xf_.Apply(local);
    vertices_.push_back(DrawVertex{p.x, p.y, u, v, color, color.ToRGBA8()});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void DrawList::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

int DrawList::SegmentsFor(float radius, float sweep) {
    const int n = SegmentsAt(radius, sweep, xf_.MaxScale());
    if (recording_) segment_log_.push_back({false, radius, sweep, n});
    return n;
}

int DrawList::OutlineSegments(float radius, float sweep, float scale) {
    const int n = OutlineSegmentsAt(radius, sweep, scale);
    if (recording_) segment_log_.push_back({true, radius, sweep, n});
    return n;
}

int DrawList::OutlineSegmentsAt(float radius, float sweep, float scale) {
    const float px = std::fabs(radius) * scale;
    const float turn = std::fabs(sweep) / (2.0f * kPi);
    if (!(px > 0.5f)) return std::max(3, static_cast<int>(std::ceil(8.0f * turn)));
    const float step = 2.0f * std::acos(std::clamp(1.0f - 0.25f / px, -1.0f, 1.0f));
    const int n = static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-3f)));
    return std::clamp(n, std::max(3, static_cast<int>(std::ceil(8.0f * turn))), 512);
}

int DrawList::SegmentsAt(float radius, float sweep, float scale) {
    const float r_px = std::fabs(radius) * scale;
    const float turn = std::min(std::fabs(sweep), kTwoPi);
    if (!(r_px > 0.0f) || !(turn > 0.0f) || !std::isfinite(r_px)) return 1;
    const float step =
        r_px > kCurveTolerancePx ? 2.0f * std::acos(1.0f - kCurveTolerancePx / r_px) : kPi / 2.0f;
    const int minimum = std::max(1, static_cast<int>(std::ceil(turn / (kPi / 2.0f))));
    const float wanted = std::ceil(turn / std::max(step, 1e-4f));
    return std::clamp(static_cast<int>(std::min(wanted, 1e6f)), minimum, kMaxCurveSegments);
}

void DrawList::EmitArcFan(std::uint32_t pivot, Point2 center, std::uint32_t first,
                          std::uint32_t last, Point2 from, float sweep, Color color) {
    const int segments = SegmentsFor(Length(from), sweep);
    std::uint32_t prev = first;
    for (int i = 1; i < segments; ++i) {
        const float angle = sweep * static_cast<float>(i) / static_cast<float>(segments);
        const std::uint32_t cur = Vertex(center + Rotated(from, angle), color);
        Triangle(pivot, prev, cur);
        prev = cur;
    }
    Triangle(pivot, prev, last);
}

void DrawList::AddMesh(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices,
                       TextureId texture, const Transform2D& model) {
    Begin(texture, model);
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (const DrawVertex& v : vertices)
        Vertex({v.x, v.y}, v.color, v.u, v.v);
    const std::size_t count = vertices.size();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
        Triangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
    End();
}

void DrawList::FillRect(const RectF& rect, Color color, const Transform2D& model) {
    const Color corners[4] = {color, color, color, color};
    FillRectGradient(rect, corners, model);
}

void DrawList::FillRectGradient(const RectF& rect, std::span<const Color, 4> corners,
                                const Transform2D& model) {
    if (rect.Empty()) return;
    Begin(kNoTexture, model);
    const std::uint32_t a = Vertex({rect.x, rect.y}, corners[0]);
    const std::uint32_t b = Vertex({rect.Right(), rect.y}, corners[1]);
    const std::uint32_t c = Vertex({rect.Right(), rect.Bottom()}, corners[2]);
    const std::uint32_t d = Vertex({rect.x, rect.Bottom()}, corners[3]);
    Triangle(a, b, c);
    Triangle(a, c, d);
    End();
}

void DrawList::FillRoundedRect(const RectF& rect, float radius, Color color,
                               const Transform2D& model, int segments_per_corner) {
    if (rect.Empty()) return;
    const float r = std::min({radius, rect.w * 0.5f, rect.h * 0.5f});
    if (!(r > 0.0f)) {
        FillRect(rect, color, model);
        return;
    }
    Begin(kNoTexture, model);
    const int segs = segments_per_corner > 0 ? std::min(segments_per_corner, kMaxCurveSegments)
                                             : SegmentsFor(r, kPi / 2.0f);
    const std::uint32_t center = Vertex({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}, color);
    // Corner centres in the order the outline visits them (angles grow from +x towards +y).
    const Point2 corners[4] = {{rect.Right() - r, rect.Bottom() - r},
                               {rect.x + r, rect.Bottom() - r},
                               {rect.x + r, rect.y + r},
                               {rect.Right() - r, rect.y + r}};
    std::uint32_t first = 0;
    std::uint32_t prev = 0;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= segs; ++i) {
            const float angle =
                kPi / 2.0f *
                (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(segs));
            const std::uint32_t cur =
                Vertex(corners[k] + Point2{std::cos(angle) * r, std::sin(angle) * r}, color);
            if (k == 0 && i == 0) {
                first = cur;
            } else {
                Triangle(center, prev, cur);
            }
            prev = cur;
        }
    }
    Triangle(center, prev, first);
    End();
}

void DrawList::FillCircle(Point2 center, float radius, Color color, const Transform2D& model) {
    FillEllipse(center, radius, radius, color, model);
}

void DrawList::FillEllipse(Point2 center, float radius_x, float radius_y, Color color,
                           const Transform2D& model) {
    if (!(radius_x > 0.0f) || !(radius_y > 0.0f)) return;
    Begin(kNoTexture, model);
    const int segs = std::max(SegmentsFor(std::max(radius_x, radius_y), kTwoPi), 6);
    const float k = AreaPreservingScale(kTwoPi / static_cast<float>(segs));
    radius_x *= k;
    radius_y *= k;
    const std::uint32_t c = Vertex(center, color);
    const std::uint32_t first = Vertex(center + Point2{radius_x, 0.0f}, color);
    std::uint32_t prev = first;
    for (int i = 1; i < segs; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segs);
        const std::uint32_t cur =
            Vertex(center + Point2{std::cos(angle) * radius_x, std::sin(angle) * radius_y}, color);
        Triangle(c, prev, cur);
        prev = cur;
    }
    Triangle(c, prev, first);
    End();
}

void DrawList::FillPolygon(std::span<const Point2> points, Color color, const Transform2D& model) {
    FillPolygon(points, {}, color, model);
}

void DrawList::FillPolygon(std::span<const Point2> points, std::span<const std::uint32_t> triangles,
                           Color color, const Transform2D& model) {
    std::vector<std::uint32_t> worked;
    if (triangles.empty()) {
        worked = TriangulatePolygon(points);
        triangles = worked;
    }
    if (triangles.empty()) return;
    Begin(kNoTexture, model);
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (const Point2& p : points)
        Vertex(p, color);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] >= n || triangles[i + 1] >= n || triangles[i + 2] >= n) continue;
        Triangle(base + triangles[i], base + triangles[i + 1], base + triangles[i + 2]);
    }
    End();
}

void DrawList::FillArc(const ArcDef& arc, Color color, const Transform2D& model) {
    float inner = std::max(arc.inner_radius, 0.0f);
    float outer = std::max(arc.outer_radius, 0.0f);
    if (inner > outer) std::swap(inner, outer);
    if (!(outer > inner) || !std::isfinite(arc.sweep) || arc.sweep == 0.0f) return;
    const bool full = std::fabs(arc.sweep) >= kTwoPi;
    const float sweep = full ? kTwoPi : arc.sweep;
    Begin(kNoTexture, model);
    const int segs = SegmentsFor(outer, sweep);
    const float k = AreaPreservingScale(sweep / static_cast<float>(segs));
    inner *= k;
    outer *= k;
    // A full ring reuses its first vertices as its last so it has no seam.
    const int points = full ? segs : segs + 1;
    auto at = [&](float radius, int i) {
        const float angle =
            arc.start_angle + sweep * static_cast<float>(i) / static_cast<float>(segs);
        return arc.center + Point2{std::cos(angle) * radius, std::sin(angle) * radius};
    };
    if (inner <= 0.0f) {
        const std::uint32_t c = Vertex(arc.center, color);
        const std::uint32_t first = c + 1;
        for (int i = 0; i < points; ++i)
            Vertex(at(outer, i), color);
        for (int i = 0; i < segs; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(i);
            const std::uint32_t b = first + static_cast<std::uint32_t>((i + 1) % points);
            Triangle(c, a, b);
        }
    } else {
        const std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
        for (int i = 0; i < points; ++i) {
            Vertex(at(outer, i), color);
            Vertex(at(inner, i), color);
        }
        for (int i = 0; i < segs; ++i) {
            const std::uint32_t o0 = first + 2 * static_cast<std::uint32_t>(i);
            const std::uint32_t o1 = first + 2 * static_cast<std::uint32_t>((i + 1) % points);
            Triangle(o0, o1, o1 + 1);
            Triangle(o0, o1 + 1, o0 + 1);
        }
    }
    End();
}

void DrawList::Line(Point2 from, Point2 to, float width, Color color, LineCap cap,
                    const Transform2D& model) {
    const Point2 pts[2] = {from, to};
    StrokeDef stroke;
    stroke.width = width;
    stroke.cap = cap;
    StrokePolyline(pts, stroke, color, model);
}

void DrawList::StrokePolyline(std::span<const Point2> points, const StrokeDef& stroke, Color color,
                              const Transform2D& model) {
    const float hw = stroke.width * 0.5f;
    if (!(hw > 0.0f) || !std::isfinite(hw)) return;
    std::vector<Point2> pts;
    pts.reserve(points.size());
    for (const Point2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    }
    if (stroke.closed && pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
    const bool closed = stroke.closed && pts.size() >= 3;
    const std::size_t n = pts.size();
    if (n < 2) return;
    const std::size_t seg_count = closed ? n : n - 1;

    struct Seg {
        Point2 dir, normal;  // Unit direction, and the normal on its left (+90 degrees).
        float length = 0.0f;
        Point2 sl, sr, el, er;  // Corners: start/end, left (+normal) / right.
    };
    std::vector<Seg> segs(seg_count);
    for (std::size_t i = 0; i < seg_count; ++i) {
        const Point2 a = pts[i];
        const Point2 b = pts[(i + 1) % n];
        Seg& s = segs[i];
        s.length = Length(b - a);
        s.dir = (b - a) * (1.0f / s.length);
        s.normal = {-s.dir.y, s.dir.x};
        s.sl = a + s.normal * hw;
        s.sr = a - s.normal * hw;
        s.el = b + s.normal * hw;
        s.er = b - s.normal * hw;
    }

    Begin(kNoTexture, model);
    // Join fills come after the quads in the index buffer; order inside a command is free.
    struct JoinFill {
        Point2 pivot, center, outer_a, outer_b, forward;
        bool pivot_is_center = false;
        bool round = false;
    };
    std::vector<JoinFill> fills;
    const std::size_t first_join = closed ? 0 : 1;
    const std::size_t last_join = closed ? n : n - 1;
    for (std::size_t j = first_join; j < last_join; ++j) {
        Seg& in = segs[(j + seg_count - 1) % seg_count];
        Seg& out = segs[j % seg_count];
        const Point2 p = pts[j];
        const float cross = Cross(in.dir, out.dir);
        const float dot = Dot(in.dir, out.dir);
        if (std::fabs(cross) < 1e-6f && dot > 0.0f) {
            // Straight on: make the shared corners identical so no seam appears.
            out.sl = in.el;
            out.sr = in.er;
            continue;
        }
        const float side = cross > 0.0f ? 1.0f : -1.0f;  // +1: the turn bends to the left.
        const Point2 outer_a = p - in.normal * (hw * side);
        const Point2 outer_b = p - out.normal * (hw * side);
        const Point2 bisector_sum = in.normal + out.normal;
        const float sum_len = Length(bisector_sum);
        bool inner_ok = false;
        Point2 inner{};
        Point2 outer_miter{};
        float miter_len = 0.0f;
        if (sum_len > 1e-4f) {
            const Point2 m = bisector_sum * (1.0f / sum_len);
            const float cos_half = sum_len * 0.5f;
            miter_len = hw / cos_half;
            const float along = std::sqrt(std::max(miter_len * miter_len - hw * hw, 0.0f));
            inner_ok = along <= 0.5f * std::min(in.length, out.length);
            inner = p + m * (miter_len * side);
            outer_miter = p - m * (miter_len * side);
        }
        auto set_inner = [&](Point2 q) {
            (side > 0.0f ? in.el : in.er) = q;
            (side > 0.0f ? out.sl : out.sr) = q;
        };
        if (stroke.join == LineJoin::kMiter && inner_ok && miter_len <= stroke.miter_limit * hw) {
            set_inner(inner);
            (side > 0.0f ? in.er : in.el) = outer_miter;
            (side > 0.0f ? out.sr : out.sl) = outer_miter;
            continue;
        }
        if (inner_ok) set_inner(inner);
        fills.push_back(JoinFill{inner_ok ? inner : p, p, outer_a, outer_b, in.dir, !inner_ok,
                                 stroke.join == LineJoin::kRound});
    }

    for (const Seg& s : segs) {
        const std::uint32_t a = Vertex(s.sl, color);
        const std::uint32_t b = Vertex(s.sr, color);
        const std::uint32_t c = Vertex(s.er, color);
        const std::uint32_t d = Vertex(s.el, color);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    for (const JoinFill& f : fills) {
        const std::uint32_t oa = Vertex(f.outer_a, color);
        const std::uint32_t ob = Vertex(f.outer_b, color);
        const std::uint32_t pivot = Vertex(f.pivot, color);
        if (!f.round) {
            Triangle(pivot, oa, ob);
            continue;
        }
        const Point2 va = f.outer_a - f.center;
        const Point2 vb = f.outer_b - f.center;
        float sweep = std::atan2(Cross(va, vb), Dot(va, vb));
        std::uint32_t center = pivot;
        if (!f.pivot_is_center) {
            center = Vertex(f.center, color);
            Triangle(pivot, oa, center);
            Triangle(pivot, center, ob);
        }
        if (std::fabs(sweep) > kPi - 1e-3f) {
            // A full reversal: bulge forward, the way the line was travelling.
            sweep = Cross(va, f.forward) >= 0.0f ? kPi : -kPi;
        }
        EmitArcFan(center, f.center, oa, ob, va, sweep, color);
    }

    if (!closed && stroke.cap != LineCap::kButt) {
        const Seg& first = segs.front();
        const Seg& last = segs.back();
        if (stroke.cap == LineCap::kSquare) {
            const std::uint32_t a = Vertex(first.sl - first.dir * hw, color);
            const std::uint32_t b = Vertex(first.sr - first.dir * hw, color);
            const std::uint32_t c = Vertex(first.sr, color);
            const std::uint32_t d = Vertex(first.sl, color);
            Triangle(a, b, c);
            Triangle(a, c, d);
            const std::uint32_t e = Vertex(last.el, color);
            const std::uint32_t f = Vertex(last.er, color);
            const std::uint32_t g = Vertex(last.er + last.dir * hw, color);
            const std::uint32_t h = Vertex(last.el + last.dir * hw, color);
            Triangle(e, f, g);
            Triangle(e, g, h);
        } else {
            const Point2 start = pts.front();
            const Point2 end = pts.back();
            const std::uint32_t c0 = Vertex(start, color);
            const std::uint32_t l0 = Vertex(first.sl, color);
            const std::uint32_t r0 = Vertex(first.sr, color);
            // Left normal turned by +pi passes through -dir: the back of the line.
            EmitArcFan(c0, start, l0, r0, first.normal * hw, kPi, color);
            const std::uint32_t c1 = Vertex(end, color);
            const std::uint32_t r1 = Vertex(last.er, color);
            const std::uint32_t l1 = Vertex(last.el, color);
            EmitArcFan(c1, end, r1, l1, last.normal * (-hw), kPi, color);
        }
    }
    End();
}

void DrawList::DrawSprite(const SpriteDef& sprite, const Transform2D& model) {
    if (sprite.rect.Empty()) return;
    float u0 = sprite.uv.x;
    float u1 = sprite.uv.Right();
    float v0 = sprite.uv.y;
    float v1 = sprite.uv.Bottom();
    if (sprite.flip_x) std::swap(u0, u1);
    if (sprite.flip_y) std::swap(v0, v1);
    const RectF& r = sprite.rect;
    Begin(sprite.texture, model);
    const std::uint32_t a = Vertex({r.x, r.y}, sprite.tint, u0, v0);
    const std::uint32_t b = Vertex({r.Right(), r.y}, sprite.tint, u1, v0);
    const std::uint32_t c = Vertex({r.Right(), r.Bottom()}, sprite.tint, u1, v1);
    const std::uint32_t d = Vertex({r.x, r.Bottom()}, sprite.tint, u0, v1);
    Triangle(a, b, c);
    Triangle(a, c, d);
    End();
}

void DrawList::DrawNineSlice(const NineSliceDef& slice, const Transform2D& model) {
    const RectF& r = slice.rect;
    if (r.Empty()) return;
    float left = std::max(slice.border.left, 0.0f);
    float right = std::max(slice.border.right, 0.0f);
    float top = std::max(slice.border.top, 0.0f);
    float bottom = std::max(slice.border.bottom, 0.0f);
    // A panel smaller than its borders shrinks the borders proportionally, never inverts.
    if (left + right > r.w) {
        const float k = r.w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > r.h) {
        const float k = r.h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.Right() - right, r.Right()};
    const float ys[4] = {r.y, r.y + top, r.Bottom() - bottom, r.Bottom()};
    const RectF& uv = slice.uv;
    const float us[4] = {uv.x, uv.x + slice.border_uv.left, uv.Right() - slice.border_uv.right,
                         uv.Right()};
    const float vs[4] = {uv.y, uv.y + slice.border_uv.top, uv.Bottom() - slice.border_uv.bottom,
                         uv.Bottom()};
    Begin(slice.texture, model);
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            Vertex({xs[i], ys[j]}, slice.tint, us[i], vs[j]);
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !slice.fill_center) continue;
            if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j])) continue;
            const std::uint32_t a = base + static_cast<std::uint32_t>(j * 4 + i);
            Triangle(a, a + 1, a + 5);
            Triangle(a, a + 5, a + 4);
        }
    }
    End();
}

}  // namespace engine
