#pragma once

// DrawList: the triangles of one frame (or one layer of it), ready for any RenderBackend.
//
// Coordinates. Every helper takes its geometry in a local space plus a `model` transform; the
// list multiplies that with the current view transform (SetView) and stores the result in
// target space: pixels of the frame passed to RenderBackend::BeginFrame, origin at the
// top-left corner, x right, y down, pixel (i, j) covering [i, i+1) x [j, j+1). A y-up world
// camera is simply a view transform with a negative y scale. Lengths (radii, line widths,
// nine-slice borders) are in local units and scale with the transforms.
//
// Commands. Each helper call becomes one DrawCommand: a mesh of triangles that do not
// overlap, sharing one texture and one clip rectangle. Backends that anti-alias edges
// accumulate coverage per command, so the inner seams of a shape never show; custom meshes
// passed to AddMesh should keep that property. Commands are drawn in order, later on top.
//
// Clipping. PushClipRect/PopClipRect keep a stack of target-space rectangles (UI masks); a
// command remembers the clip that was on top when it was added.
//
// Recording. A list in recording mode keeps every vertex in the local units it was given
// (the view and the model still decide how many segments curves get), so what was painted
// into it can be drawn again into another list under any model with AddRecording, exactly as
// painting it there would have drawn it, for as long as RecordingHolds says the curves would
// get the same segments: shapes are built once and reused (see PaintCache).
//
// Use from one thread. Clear() between frames empties the list, resets the view and the clip
// stack, and keeps the allocated memory.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/point2.h"
#include "engine/render/rect_f.h"
#include "engine/render/texture_id.h"
#include "engine/render/transform2d.h"

namespace engine {

struct DrawVertex {
    float x = 0.0f;  // Target pixels once in a DrawList; local units when passed to AddMesh.
    float y = 0.0f;
    float u = 0.0f;  // Texture coordinates, 0..1 across the whole texture, (0,0) top-left.
    float v = 0.0f;
    Color color;  // Straight alpha; multiplies the texture sample.
    // `color` in 8 bits, as GPU backends take it; the list fills it in (and copies it with
    // kept recordings, so a vertex is converted once, not every frame).
    Rgba8 rgba = {};
};

struct DrawCommand {
    TextureId texture = kNoTexture;
    bool clipped = false;
    RectF clip;  // Target pixels; meaningful only when `clipped`.
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;   // A multiple of 3.
    std::uint32_t first_vertex = 0;  // The vertices its indices use: [first, first + count).
    std::uint32_t vertex_count = 0;
};

enum class LineCap { kButt, kRound, kSquare };
enum class LineJoin { kMiter, kBevel, kRound };

struct StrokeDef {
    float width = 1.0f;  // Local units.
    LineCap cap = LineCap::kButt;
    LineJoin join = LineJoin::kMiter;
    float miter_limit = 4.0f;  // Miter length over half the width, beyond which we bevel.
    bool closed = false;       // Joins the last point back to the first (caps unused).
};

// An annulus sector: with inner_radius 0 it is a pie slice, with |sweep| >= 2*pi a full ring.
struct ArcDef {
    Point2 center;
    float inner_radius = 0.0f;
    float outer_radius = 1.0f;
    float start_angle = 0.0f;  // Radians from +x towards +y.
    float sweep = 6.2831853f;  // Radians; negative sweeps go the other way.
};

struct SpriteDef {
    TextureId texture = kNoTexture;
    RectF rect{0.0f, 0.0f, 1.0f, 1.0f};  // Local units; {-w/2, -h/2, w, h} centres it.
    RectF uv{0.0f, 0.0f, 1.0f, 1.0f};    // The texture region, in 0..1 texture coordinates.
    bool flip_x = false;
    bool flip_y = false;
    Color tint;
};

// A sprite whose borders keep their size while the middle stretches (panels, buttons).
struct NineSliceDef {
    struct Edges {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };
    TextureId texture = kNoTexture;
    RectF rect{0.0f, 0.0f, 1.0f, 1.0f};  // Local units.
    RectF uv{0.0f, 0.0f, 1.0f, 1.0f};    // The whole source region.
    Edges border_uv;                     // Border thickness inside `uv`, in texture coordinates.
    Edges border;  // Border thickness on screen, in local units; shrunk if rect is smaller.
    Color tint;
    bool fill_center = true;
};

class DrawList {
  public:
    void Clear();
    bool empty() const { return commands_.empty(); }

    // Applies to every shape added afterwards (not to ones already in the list).
    void SetView(const Transform2D& view) { view_ = view; }
    const Transform2D& view() const { return view_; }

    // `rect` is in target pixels. With `intersect` the new clip is the overlap with the one
    // already on top, as nested masks expect. Every push needs a matching pop; an unmatched
    // pop is ignored.
    void PushClipRect(const RectF& rect, bool intersect = true);
    void PopClipRect();
    std::size_t clip_depth() const { return clips_.size(); }

    // Raw triangles: `vertices` in local units, `indices` three per triangle. Triangles with
    // an out-of-range index are dropped.
    void AddMesh(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices,
                 TextureId texture = kNoTexture, const Transform2D& model = {});

    void FillRect(const RectF& rect, Color color, const Transform2D& model = {});
    // Corner colours top-left, top-right, bottom-right, bottom-left (a gradient backdrop).
    void FillRectGradient(const RectF& rect, std::span<const Color, 4> corners,
                          const Transform2D& model = {});
    // `segments_per_corner` 0 picks a count from the on-screen radius.
    void FillRoundedRect(const RectF& rect, float radius, Color color,
                         const Transform2D& model = {}, int segments_per_corner = 0);
    void FillCircle(Point2 center, float radius, Color color, const Transform2D& model = {});
    void FillEllipse(Point2 center, float radius_x, float radius_y, Color color,
                     const Transform2D& model = {});
    // Any simple polygon, convex or concave, either winding.
    void FillPolygon(std::span<const Point2> points, Color color, const Transform2D& model = {});
    // The same with the polygon's triangles worked out once (TriangulatePolygon); empty
    // `triangles` works them out here.
    void FillPolygon(std::span<const Point2> points, std::span<const std::uint32_t> triangles,
                     Color color, const Transform2D& model = {});
    void FillArc(const ArcDef& arc, Color color, const Transform2D& model = {});

    void StrokePolyline(std::span<const Point2> points, const StrokeDef& stroke, Color color,
                        const Transform2D& model = {});
    void Line(Point2 from, Point2 to, float width, Color color, LineCap cap = LineCap::kButt,
              const Transform2D& model = {});

    void DrawSprite(const SpriteDef& sprite, const Transform2D& model = {});
    void DrawNineSlice(const NineSliceDef& slice, const Transform2D& model = {});

    // Clears the list and keeps what is painted into it from now on in local units.
    void StartRecording();
    bool recording() const { return recording_; }
    // Whether painting the recording's shapes under `view * model` would give every curve the
    // segments it got when recorded.
    bool RecordingHolds(const Transform2D& view_model) const;
    // Draws a recording's commands under `model` (and this list's view and clip).
    void AddRecording(const DrawList& recording, const Transform2D& model = {});

    // Segments for a curve of `radius` local units over `sweep` radians under a transform of
    // `scale`, for shape outlines (ShapePainter): a quarter-pixel chord error, at least 3.
    // Recorded like the list's own curve decisions.
    int OutlineSegments(float radius, float sweep, float scale);

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }

  private:
    // Opens a command for one shape; `xf_` becomes view * model.
    void Begin(TextureId texture, const Transform2D& model);
    void End();
    std::uint32_t Vertex(Point2 local, Color color, float u = 0.0f, float v = 0.0f);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Segments for an arc of `radius` local units over `sweep` radians under the open transform.
    int SegmentsFor(float radius, float sweep);
    // Triangles from `pivot` to points on a circle around `center`, from the emitted vertex
    // `first` (at center + from) turning by `sweep` radians to the emitted vertex `last`.
    // Reusing the end vertices keeps the seams with neighbouring triangles exact.
    void EmitArcFan(std::uint32_t pivot, Point2 center, std::uint32_t first, std::uint32_t last,
                    Point2 from, float sweep, Color color);

    // A curve decision made while recording: its inputs and what came out.
    struct SegmentQuery {
        bool outline = false;  // OutlineSegments' rule, else SegmentsFor's
        float radius = 0.0f;
        float sweep = 0.0f;
        int segments = 0;
    };
    static int SegmentsAt(float radius, float sweep, float scale);
    static int OutlineSegmentsAt(float radius, float sweep, float scale);

    Transform2D view_;
    Transform2D xf_;
    bool recording_ = false;
    std::vector<SegmentQuery> segment_log_;
    std::vector<RectF> clips_;
    std::uint32_t shape_first_vertex_ = 0;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
