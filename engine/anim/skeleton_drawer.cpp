/*
 * Turns a posed skeleton into draw-list shapes. Draw walks the slots in index order, builds one
 * matrix for each from the root, the bone and the attachment's offset, and picks Eye, Mouth, Text
 * or the generic Shape by the attachment's kind. With caches given, all but text goes through the
 * slot's PaintCache, under a key of what the painters read; a painter that starts reading another
 * channel needs that channel in the key too. AttachmentBounds reads the same params without a
 * pose, so painters and bounds must change together.
 */
#include "engine/anim/skeleton_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/shape_painter.h"
#include "engine/render/text_renderer.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
constexpr Color kInk{0.13f, 0.13f, 0.16f, 1.0f};
constexpr int kTextRaster = 64;

struct Channels {
    float eyeOpen = 1.0f;
    float look = 0.0f;
    float mouth = 0.0f;
};

// The set is shared by all skeletons and kept for the whole run; insert reports true only for a
// kind not yet in it, so a kind met every frame logs once.
void WarnKind(const std::string& kind) {
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(kind).second) Log::Warn("[anim] no drawing for attachment kind '", kind, "'");
}

// Rounds to the nearest whole number first: 0.4 gives butt, 2 gives square, and everything else,
// such as 1 or 7, falls back to round.
LineCap CapOf(float v) {
    const int i = static_cast<int>(std::lround(v));
    return i == 0 ? LineCap::kButt : (i == 2 ? LineCap::kSquare : LineCap::kRound);
}

void Eye(DrawList& list, const AttachmentData& a, Color tint, const Channels& ch,
         const Transform2D& m) {
    const float r = a.Param("radius", 0.1f);
    // Written as a negated test so that a NaN radius is turned away too. The clamp below needs r
    // to be positive.
    if (!(r > 0.0f)) return;
    const float pupil = std::clamp(a.Param("pupil", r * 0.5f), 0.0f, r);
    // Channel and param multiply: eyeOpen 0.5 with an open param of 0.2 gives 0.1, which takes the
    // closed branch below.
    const float open = std::clamp(ch.eyeOpen * a.Param("open", 1.0f), 0.0f, 1.0f);
    const Color white = a.ColorAt(0, Color::White()) * tint;
    const Color ink = a.ColorAt(1, kInk) * tint;
    if (open < 0.12f) {
        // A closed eye is the lid's line.
        list.Line({-r, 0.0f}, {r, 0.0f}, a.Param("lid", r * 0.35f), ink, LineCap::kRound, m);
        return;
    }
    list.FillEllipse({0.0f, 0.0f}, r, r * open, white, m);
    const float outline = a.Param("outline", 0.0f);
    if (outline > 0.0f) {
        // The ring has a transparent fill so the white under it stays visible, and it is painted
        // before the pupil so the pupil lies on top.
        ShapeDef ring;
        ring.kind = ShapeKind::Ellipse;
        ring.width = 2.0f * r;
        ring.height = 2.0f * r * open;
        ring.fill = Color::Transparent();
        ring.outline = a.ColorAt(2, ink) * tint;
        ring.outlineWidth = outline;
        ShapePainter::Paint(list, ring, m);
    }
    if (pupil > 0.0f) {
        // The look channel moves the pupil by at most r - pupil, so from the centre its edge just
        // reaches the rim: radius 0.1, pupil 0.05 and look 1 give px = 0.05.
        const float px = a.Param("pupilX", 0.0f) + std::clamp(ch.look, -1.0f, 1.0f) * (r - pupil);
        const float py = a.Param("pupilY", 0.0f);
        // The pupil flattens with the lids, staying at 90% of the opening: radius 0.1 and open 0.3
        // cap its vertical radius at 0.027 instead of 0.05.
        const float pr = std::min(pupil, r * open * 0.9f);
        list.FillEllipse({px, py * open}, pupil, pr, ink, m);
        const float shine = a.Param("shine", 0.0f);
        if (shine > 0.0f)
            list.FillCircle({px + pupil * 0.35f, py * open + pr * 0.35f}, shine,
                            Color::White() * tint, m);
    }
}

void Mouth(DrawList& list, const AttachmentData& a, Color tint, const Channels& ch,
           const Transform2D& m) {
    const float w = a.Param("width", 0.3f);
    const float h = a.Param("height", 0.15f);
    const float t = a.Param("thickness", 0.04f);
    const float curve = a.Param("curve", 1.0f);  // negative frowns
    const float open = std::clamp(ch.mouth + a.Param("open", 0.0f), 0.0f, 1.0f);
    if (!(w > 0.0f)) return;
    const Color ink = a.ColorAt(0, kInk) * tint;
    constexpr int kSegments = 16;
    std::vector<Point2> pts;
    // A nearly shut mouth is only a stroked arc. The angle runs from pi to 2 pi, where the sine is
    // never positive, so the line goes from the left corner down through the middle to the right
    // corner. With height 0.15 and curve 1 the middle point (i = 8) is at y = -0.075; a negative
    // curve puts it above the corners.
    if (open < 0.05f) {
        for (int i = 0; i <= kSegments; ++i) {
            const float ang = kPi + kPi * static_cast<float>(i) / kSegments;
            pts.push_back({0.5f * w * std::cos(ang), 0.5f * h * curve * std::sin(ang)});
        }
        StrokeDef stroke;
        stroke.width = t;
        stroke.cap = LineCap::kRound;
        stroke.join = LineJoin::kRound;
        list.StrokePolyline(pts, stroke, ink, m);
        return;
    }
    // An open mouth uses the same sweep as a filled polygon. The curve param plays no part here,
    // and the depth is the full height times open: height 0.15 at open 1 reaches y = -0.15.
    for (int i = 0; i <= kSegments; ++i) {
        const float ang = kPi + kPi * static_cast<float>(i) / kSegments;
        pts.push_back({0.5f * w * std::cos(ang), h * open * std::sin(ang)});
    }
    ShapeDef shape;
    shape.kind = ShapeKind::Polygon;
    shape.points = pts;
    shape.fill = a.ColorAt(1, ink) * tint;
    shape.outline = ink;
    shape.outlineWidth = t;
    ShapePainter::Paint(list, shape, m);
}

void Text(DrawList& list, const AttachmentData& a, Color tint, TextRenderer* text,
          const Transform2D& m) {
    if (!text || a.text.empty()) return;
    const float size = a.Param("size", 0.3f);
    if (!(size > 0.0f)) return;
    // Text is laid out at one fixed raster size and scaled to the wanted one, so size 0.3 gives k
    // = 0.3 / 64, about 0.0047. The negative y scale in the Draw call turns the glyphs upright in
    // y-up skeleton space.
    const float k = size / static_cast<float>(kTextRaster);
    TextStyle style;
    style.size = kTextRaster;
    style.bold = a.Param("bold", 0.0f) != 0.0f;
    TextDrawDef def;
    def.align = TextAlign::kCenter;
    def.valign = TextVAlign::kMiddle;
    def.tint = a.ColorAt(0, Color::White()) * tint;
    text->Draw(list, a.text, style, def, m * Transform2D::Scale(k, -k));
}

// Fills `s` from the attachment's params. On an unknown kind it returns false before setting the
// rest, and the caller decides what follows: Draw logs the kind, LocalBounds gives an empty box.
// The caller owns `points`, so Draw can reuse one buffer for all slots.
bool Shape(const AttachmentData& a, Color tint, std::vector<Point2>& points, ShapeDef& s) {
    if (!ParseShapeKind(a.kind, &s.kind)) return false;
    s.fill = a.ColorAt(0, Color::White()) * tint;
    s.outline = a.ColorAt(1, kInk) * tint;
    s.outlineWidth = a.Param("outline", 0.0f);
    s.width = a.Param("width", 1.0f);
    s.height = a.Param("height", 1.0f);
    // The radii win over width and height. Without them, half the width is doubled again and the
    // width stays as it was: 1.0 becomes 0.5, then 1.0.
    if (s.kind == ShapeKind::Ellipse) {
        s.width = 2.0f * a.Param("radiusX", s.width * 0.5f);
        s.height = 2.0f * a.Param("radiusY", s.height * 0.5f);
    }
    s.radius = a.Param("radius", 0.5f);
    s.innerRadius = a.Param("inner", 0.0f);
    s.cornerRadius = a.Param("corner", 0.1f);
    s.startAngle = a.Param("start", 0.0f);
    s.sweepAngle = a.Param("sweep", 360.0f);
    s.lineWidth = a.Param("thickness", 0.05f);
    s.closed = a.Param("closed", 0.0f) != 0.0f;
    s.cap = CapOf(a.Param("cap", 1.0f));
    points.clear();
    // Points are stored flat as x, y pairs. Testing i + 1 drops an unpaired last number, so five
    // numbers give two points, and an empty list gives none.
    for (std::size_t i = 0; i + 1 < a.points.size(); i += 2)
        points.push_back({a.points[i], a.points[i + 1]});
    s.points = points;
    return true;
}

// The attachment's own box, before its offset and rotation.
RectF LocalBounds(const AttachmentData& a) {
    auto square = [](float r) { return RectF{-r, -r, 2.0f * r, 2.0f * r}; };
    if (a.kind == "eye") {
        // The pupil looks around inside the white, the lid's line spans it.
        const float r = std::fabs(a.Param("radius", 0.1f));
        // Adds the separate reaches instead of working out where the pupil really is, because no
        // pose is at hand. The defaults give 0.1 + 0.05 + 0.035 = 0.185 for half the side.
        return square(r + std::fabs(a.Param("pupilX", 0.0f)) + std::fabs(a.Param("pupilY", 0.0f)) +
                      std::fabs(a.Param("pupil", r * 0.5f)) +
                      2.0f * std::fabs(a.Param("outline", 0.0f)) +
                      std::fabs(a.Param("lid", r * 0.35f)));
    }
    if (a.kind == "mouth") {
        const float w = std::fabs(a.Param("width", 0.3f)), h = std::fabs(a.Param("height", 0.15f));
        const float t = 2.0f * std::fabs(a.Param("thickness", 0.04f));
        // Never below 1, because an open mouth ignores curve and drops the full height: with curve
        // 0.2 the box must still reach 0.15 down. It extends as far up as down since a negative
        // curve bends upwards.
        const float curve = std::max(1.0f, std::fabs(a.Param("curve", 1.0f)));
        return RectF{-0.5f * w - t, -h * curve - t, w + 2.0f * t, 2.0f * (h * curve + t)};
    }
    if (a.kind == "text") {
        // Centred text: no glyph is wider than its size.
        const float size = std::fabs(a.Param("size", 0.3f));
        // One extra character of room is added: five characters at size 0.3 give half = 0.5 * 0.3
        // * 6 = 0.9.
        const float half = 0.5f * size * static_cast<float>(a.text.size() + 1);
        return RectF{-half, -size, 2.0f * half, 2.0f * size};
    }
    ShapeDef shape;
    std::vector<Point2> points;
    if (!Shape(a, Color::White(), points, shape)) return {};
    return ShapePainter::Bounds(shape);
}

}  // namespace

// Uses the same offset and rotation matrix as Draw; a change to one must be made in the other.
RectF SkeletonDrawer::AttachmentBounds(const AttachmentData& a) {
    return Transform2D::Trs({a.offsetX, a.offsetY}, a.rotation * kDegToRad, {1.0f, 1.0f})
        .ApplyToBox(LocalBounds(a));
}

void SkeletonDrawer::Draw(DrawList& list, const SkeletonPose& pose, const SkeletonDrawDef& def) {
    const SkeletonData& data = pose.Data();
    Channels ch;
    ch.eyeOpen = pose.Channel("eyeOpen", 1.0f);
    ch.look = pose.Channel("look", 0.0f);
    ch.mouth = pose.Channel("mouth", 0.0f);
    // Squash sits between the model and the bones, so it stretches the whole figure about the
    // skeleton's origin, not each bone about its own. The fallback of 1 leaves a skeleton without
    // these channels unchanged.
    const Transform2D root = def.model * Transform2D::Scale(pose.Channel("squashX", 1.0f),
                                                            pose.Channel("squashY", 1.0f));
    const auto& slots = pose.Slots();
    const auto& bones = pose.Bones();
    std::vector<Point2> points;
    if (def.caches && def.caches->size() != slots.size()) def.caches->resize(slots.size());
    static PaintKey key;  // scratch: main thread only, like drawing
    for (std::size_t i = 0; i < slots.size() && i < data.slots.size(); ++i) {
        const AttachmentData* a = pose.GetAttachment(static_cast<int>(i));
        if (!a) continue;
        const int boneIndex = data.slots[i].bone;
        if (boneIndex < 0 || static_cast<std::size_t>(boneIndex) >= bones.size()) continue;
        const BonePose& b = bones[static_cast<std::size_t>(boneIndex)];
        const Color tint = slots[i].color * def.tint;
        // Fully transparent slots are skipped before any painting or key building, which leaves
        // their cache untouched.
        if (!(tint.a > 0.0f)) continue;
        const Transform2D bone{b.a, b.b, b.c, b.d, b.worldX, b.worldY};
        const Transform2D m =
            root * bone *
            Transform2D::Trs({a->offsetX, a->offsetY}, a->rotation * kDegToRad, {1.0f, 1.0f});
        // Text goes straight into the list and never enters the slot's cache, so the key below
        // holds nothing about it.
        if (a->kind == "text") {
            Text(list, *a, tint, def.text, m);
            continue;
        }
        const bool eye = a->kind == "eye", mouth = a->kind == "mouth";
        // The painter must use its own `into` and `model`, not the outer list and m, because
        // PaintCache::Draw receives it as a callback and decides what to pass.
        auto paint = [&](DrawList& into, const Transform2D& model) {
            if (eye) {
                Eye(into, *a, tint, ch, model);
            } else if (mouth) {
                Mouth(into, *a, tint, ch, model);
            } else {
                ShapeDef shape;
                if (Shape(*a, tint, points, shape))
                    ShapePainter::Paint(into, shape, model);
                else
                    WarnKind(a->kind);
            }
        };
        if (!def.caches) {
            paint(list, m);
            continue;
        }
        // What the slot's drawing reads: the attachment (the same object while the pose
        // keeps its serial), the tint and the channels eyes and mouths follow.
        key.Clear();
        key.Add(pose.serial()).Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a)));
        key.Add(tint);
        // Only the channels this kind reads go in, so a blink changes the key of eyes but not of
        // mouths or plain shapes. The matrix is passed to the cache separately, so moving a bone
        // does not change the key.
        if (eye) key.Add(ch.eyeOpen).Add(ch.look);
        if (mouth) key.Add(ch.mouth);
        (*def.caches)[i].Draw(list, key, m, paint);
    }
}

}  // namespace engine
