#pragma once
// A skeleton in the interface: the same runtime as SkeletonAnimation, but drawn by whoever
// owns the interface layout rather than by the render system. It is a plain Component (not a
// Renderer), so the render system never draws it on its own.
//
// Drawing: the interface canvas (a screen-space Renderer) calls DrawInRect during its Draw
// with the element's rectangle in target pixels (y down) and the canvas's RenderContext
// parts. The skeleton's origin goes to `origin` inside that rectangle ((0, 0) bottom-left,
// (1, 1) top-right; default the centre), `pixelsPerUnit` pixels per skeleton unit (times the
// optional `model`, which maps rectangle pixels into the list's space for scaled or turned
// elements), y up as in the skeleton. The rectangle does not clip; push a clip rect first if
// the element masks.
//
// Set-up, per-frame update and notifications are as for SkeletonAnimation (see
// skeleton_animation.h), except that `unscaledTime` advances it by Time::unscaledDeltaTime()
// so a preview keeps moving while the game's time scale is 0. Main thread only; DrawInRect
// only in the render phase.

#include "engine/anim/skeleton_component.h"
#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/paint_cache.h"
#include "engine/render/rect_f.h"
#include "engine/render/transform2d.h"

namespace engine {

class TextRenderer;

class SkeletonGraphic : public SkeletonComponent<Component> {
  public:
    float pixelsPerUnit = 100.0f;
    Vec2 origin{0.5f, 0.5f};
    bool unscaledTime = false;

    SkeletonGraphic() : SkeletonComponent("SkeletonGraphic") {}

    void Update() override;

    // `tint` multiplies `color`; `text` draws "text" attachments (skipped when null).
    void DrawInRect(DrawList& list, const RectF& pixelRect, Color tint = Color::White(),
                    const Transform2D& model = {}, TextRenderer* text = nullptr);

  private:
    std::vector<PaintCache> m_paintCaches;  // one per slot
};

}  // namespace engine
