/*
 * Advances a skeleton by scaled or unscaled time and, when asked, places it in an interface
 * rectangle through a y-flipping model matrix given to SkeletonDrawer.
 */
#include "engine/anim/skeleton_graphic.h"

#include "engine/anim/skeleton_drawer.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

void SkeletonGraphic::Update() {
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::DrawInRect(DrawList& list, const RectF& pixelRect, Color tint,
                                 const Transform2D& model, TextRenderer* text) {
    const SkeletonPose* pose = m_instance.pose();
    if (!pose) return;
    const float ox = pixelRect.x + origin.x * pixelRect.w;
    // Origin counts up from the bottom while pixels count down: for a rectangle at y = 10 and 200
    // high, origin.y = 0 gives oy = 210, the bottom edge.
    const float oy = pixelRect.y + (1.0f - origin.y) * pixelRect.h;
    // Pixels run down, skeleton units up.
    SkeletonDrawDef def;
    def.model = model * Transform2D::Translate(ox, oy) *
                Transform2D::Scale(flipX ? -pixelsPerUnit : pixelsPerUnit, -pixelsPerUnit);
    def.tint = color * tint;
    def.text = text;
    def.caches = &m_paintCaches;
    SkeletonDrawer::Draw(list, *pose, def);
}

}  // namespace engine
