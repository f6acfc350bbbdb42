#include "engine/render/shape_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/object_transform.h"

namespace engine {

ShapeDef ShapeRenderer::Describe() {
    m_points.clear();
    for (Vec2 p : points)
        m_points.push_back({p.x + offset.x, p.y + offset.y});
    ShapeDef d;
    d.kind = shape;
    d.center = {offset.x, offset.y};
    d.width = size.x;
    d.height = size.y;
    d.radius = radius;
    d.innerRadius = innerRadius;
    d.cornerRadius = cornerRadius;
    d.startAngle = startAngle;
    d.sweepAngle = sweepAngle;
    d.points = m_points;
    d.closed = closed;
    d.lineWidth = lineWidth;
    d.cap = lineCap;
    d.fill = color;
    d.outline = outlineColor;
    d.outlineWidth = outlineWidth;
    return d;
}

bool ShapeRenderer::WorldBounds(RectF* out) {
    if (!gameObject()) return false;
    *out = ObjectToWorld(*gameObject()).ApplyToBox(ShapePainter::Bounds(Describe()));
    return true;
}

void ShapeRenderer::Draw(const RenderContext& context) {
    if (!context.list || !gameObject()) return;
    const ShapeDef def = Describe();
    static PaintKey key;  // scratch: main thread only, like drawing
    key.Clear();
    ShapePainter::AddToKey(def, key);
    m_cache.Draw(
        *context.list, key, ObjectToWorld(*gameObject()),
        [&](DrawList& list, const Transform2D& model) { ShapePainter::Paint(list, def, model); });
}

}  // namespace engine
