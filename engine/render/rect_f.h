#pragma once

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates, w and h
// extend along +x and +y. In target space (y down) that is the top-left corner. A rectangle
// with w <= 0 or h <= 0 is empty.

#include <algorithm>

namespace engine {

struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr bool Empty() const { return !(w > 0.0f && h > 0.0f); }
    constexpr bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }

    // The overlap of two rectangles; empty (w = h = 0) when they do not overlap.
    static constexpr RectF Intersect(const RectF& a, const RectF& b) {
        const float left = std::max(a.x, b.x);
        const float top = std::max(a.y, b.y);
        const float right = std::min(a.Right(), b.Right());
        const float bottom = std::min(a.Bottom(), b.Bottom());
        if (!(right > left && bottom > top)) return RectF{left, top, 0.0f, 0.0f};
        return RectF{left, top, right - left, bottom - top};
    }

    // The smallest rectangle holding both (a rectangle of no size still counts as a point).
    static constexpr RectF Union(const RectF& a, const RectF& b) {
        const float left = std::min(a.x, b.x);
        const float top = std::min(a.y, b.y);
        const float right = std::max(a.Right(), b.Right());
        const float bottom = std::max(a.Bottom(), b.Bottom());
        return RectF{left, top, right - left, bottom - top};
    }
    // Grown by `margin` on every side.
    constexpr RectF Inflated(float margin) const {
        return RectF{x - margin, y - margin, w + 2.0f * margin, h + 2.0f * margin};
    }
    // Whether the two share any point, edges included.
    static constexpr bool Overlap(const RectF& a, const RectF& b) {
        return a.x <= b.Right() && b.x <= a.Right() && a.y <= b.Bottom() && b.y <= a.Bottom();
    }

    friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace engine
