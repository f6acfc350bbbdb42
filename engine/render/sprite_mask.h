#pragma once
// A rectangular window in the world that renderers can be told to draw only inside: a renderer
// whose maskInteraction is VisibleInsideMask is clipped to the nearest SpriteMask on its own
// object or one of its parents (so a door panel can slide up into a wall and vanish). The
// rectangle is `size` around the object's position moved by `offset`, in the object's space;
// a rotated mask clips to the box that holds it on screen. An object without a mask above it
// draws unclipped.

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/render/rect_f.h"
#include "engine/render/transform2d.h"

namespace engine {

class Renderer;

enum class SpriteMaskInteraction { None, VisibleInsideMask };

class SpriteMask : public Component {
  public:
    Vec2 size{1.0f, 1.0f};  // world units, in the object's space
    Vec2 offset;

    // The mask's target-space box under the camera's `worldToPixels`.
    RectF PixelRect(const Transform2D& worldToPixels) const;
    // The mask that clips `renderer`, or null when it is not masked or has no mask above it.
    static const SpriteMask* For(const Renderer& renderer);
};

}  // namespace engine
