#pragma once
// Base of every component that draws. The render system collects the active, enabled
// renderers of the loaded scenes each frame and calls Draw: world-space renderers through
// the main camera's view, sorted by (sortingLayer, sortingOrder, z descending — farther
// first — then creation order); screen-space renderers (interface canvases) afterwards in
// target pixels, sorted by (sortingLayer, sortingOrder). Draw runs on the main thread during
// the Render phase; it must not create or destroy objects.

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/render/draw_list.h"
#include "engine/render/rect_f.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/transform2d.h"

namespace engine {

class TextureStore;
class TextRenderer;

enum class RenderSpace { World, Screen };

struct RenderContext {
    DrawList* list = nullptr;
    TextureStore* textures = nullptr;
    TextRenderer* text = nullptr;
    // World units to target pixels (y up in the world, y down on the target).
    Transform2D worldToPixels;
    int width = 0;  // target pixels
    int height = 0;
    float pixelsPerUnit = 1.0f;  // target pixels per world unit at the camera's current size
    Vec2 cameraPosition;
    float cameraSize = 5.0f;  // half-height in world units
};

class Renderer : public Component {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Hidden renderers keep updating (animations run on) but are not drawn.
    bool visible = true;
    // VisibleInsideMask: drawn only inside the nearest SpriteMask on this object or above.
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    virtual RenderSpace space() const { return RenderSpace::World; }
    virtual void Draw(const RenderContext& context) = 0;
    // A box in world units (x right, y up) holding everything Draw would paint now, or false
    // when the renderer cannot tell. The render system does not draw a world renderer whose
    // box lies outside the camera's view, so the box must never be smaller than the drawing.
    virtual bool WorldBounds(RectF* /*out*/) { return false; }
};

}  // namespace engine
