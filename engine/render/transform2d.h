#pragma once

// A 2D affine transform (a 2x3 matrix):
//
//     | a  c  tx |   x' = a*x + c*y + tx
//     | b  d  ty |   y' = b*x + d*y + ty
//
// Composition reads right to left like the maths: (A * B).Apply(p) == A.Apply(B.Apply(p)),
// so a shape's full transform is `view * model`. Angles are radians; a positive angle turns
// +x towards +y (clockwise on screen, where y points down; counter-clockwise in a y-up world).

#include <cmath>
#include <optional>

#include "engine/render/point2.h"
#include "engine/render/rect_f.h"

namespace engine {

struct Transform2D {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr Transform2D Identity() { return Transform2D{}; }
    static constexpr Transform2D Translate(float x, float y) {
        return Transform2D{1.0f, 0.0f, 0.0f, 1.0f, x, y};
    }
    static constexpr Transform2D Scale(float sx, float sy) {
        return Transform2D{sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
    }
    static Transform2D Rotate(float radians) {
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        return Transform2D{cs, sn, -sn, cs, 0.0f, 0.0f};
    }
    // Scale first, then rotate, then move to `position`: the usual object transform.
    static Transform2D Trs(Point2 position, float radians, Point2 scale) {
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        return Transform2D{cs * scale.x, sn * scale.x, -sn * scale.y,
                           cs * scale.y, position.x,   position.y};
    }

    constexpr Transform2D operator*(const Transform2D& o) const {
        return Transform2D{a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                           b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    constexpr Point2 Apply(Point2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Directions and sizes: the linear part only, no translation.
    constexpr Point2 ApplyVector(Point2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr float Determinant() const { return a * d - b * c; }

    // nullopt when the transform squashes the plane onto a line or a point (zero scale).
    std::optional<Transform2D> Inverse() const {
        const float det = Determinant();
        if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return std::nullopt;
        const float inv = 1.0f / det;
        const float ia = d * inv;
        const float ib = -b * inv;
        const float ic = -c * inv;
        const float id = a * inv;
        return Transform2D{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // The axis-aligned box around the transformed corners of `box`.
    RectF ApplyToBox(const RectF& box) const {
        const Point2 p[4] = {Apply({box.x, box.y}), Apply({box.Right(), box.y}),
                             Apply({box.Right(), box.Bottom()}), Apply({box.x, box.Bottom()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Point2& q : p) {
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        return RectF{x0, y0, x1 - x0, y1 - y0};
    }

    // The largest factor by which the transform stretches a length (approximately: the longer
    // of the two transformed unit axes). Tessellation uses it to pick curve segment counts.
    float MaxScale() const { return std::fmax(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
};

}  // namespace engine
