#include "engine/render/sprite_mask.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/object_transform.h"
#include "engine/render/renderer.h"

namespace engine {

RectF SpriteMask::PixelRect(const Transform2D& worldToPixels) const {
    const Transform2D m = worldToPixels * ObjectToWorld(*gameObject());
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Point2 corners[] = {{offset.x - hx, offset.y - hy},
                              {offset.x + hx, offset.y - hy},
                              {offset.x + hx, offset.y + hy},
                              {offset.x - hx, offset.y + hy}};
    Point2 lo = m.Apply(corners[0]), hi = lo;
    for (const Point2& c : corners) {
        const Point2 p = m.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

const SpriteMask* SpriteMask::For(const Renderer& renderer) {
    if (renderer.maskInteraction != SpriteMaskInteraction::VisibleInsideMask) return nullptr;
    for (const GameObject* o = renderer.gameObject(); o; o = o->parent())
        if (const auto* mask = o->GetComponent<SpriteMask>(); mask && mask->enabled()) return mask;
    return nullptr;
}

}  // namespace engine
