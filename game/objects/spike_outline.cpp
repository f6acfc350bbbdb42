#include "game/objects/spike_outline.h"

#include <algorithm>
#include <cmath>

namespace ballrun {
namespace {

// Teeth from `from` to `to` (the end point left to the caller), pointing `height` out to the
// right of the way along.
void Teeth(std::vector<engine::Vec2>& out, engine::Vec2 from, engine::Vec2 to, float tooth,
           float height) {
    const engine::Vec2 along = to - from;
    const float length = along.Length();
    const int n = std::max(1, static_cast<int>(std::lround(length / std::max(tooth, 0.01f))));
    const engine::Vec2 dir = length > 0.0f ? along * (1.0f / length) : engine::Vec2{1, 0};
    const engine::Vec2 outward{dir.y, -dir.x};
    const float step = length / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        out.push_back(from + dir * (step * static_cast<float>(i)));
        out.push_back(from + dir * (step * (static_cast<float>(i) + 0.5f)) + outward * height);
    }
}

}  // namespace

std::vector<engine::Vec2> SpikeOutline::Row(float width, float tooth, float height) {
    std::vector<engine::Vec2> points;
    const float half = width * 0.5f;
    // Over the teeth from right to left, then back along the base.
    Teeth(points, {half, 0.0f}, {-half, 0.0f}, tooth, height);
    points.push_back({-half, 0.0f});
    return points;
}

std::vector<engine::Vec2> SpikeOutline::Sides(engine::Vec2 size, float tooth, float height) {
    std::vector<engine::Vec2> points;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    if (size.y >= size.x) {
        Teeth(points, {hx, -hy}, {hx, hy}, tooth, height);
        points.push_back({hx, hy});
        Teeth(points, {-hx, hy}, {-hx, -hy}, tooth, height);
        points.push_back({-hx, -hy});
    } else {
        Teeth(points, {-hx, -hy}, {hx, -hy}, tooth, height);
        points.push_back({hx, -hy});
        Teeth(points, {hx, hy}, {-hx, hy}, tooth, height);
        points.push_back({-hx, hy});
    }
    return points;
}

}  // namespace ballrun
