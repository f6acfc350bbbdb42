#include "engine/physics/box_grid.h"

#include <cmath>

namespace engine {

int32_t BoxGrid::CellOf(float v) {
    const float c = std::floor(v / kCell);
    if (std::isnan(c)) return 0;  // world bounds keep real boxes far inside the clamp
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

void BoxGrid::Clear() {
    m_cells.clear();
    m_large.clear();
}

void BoxGrid::Add(const b2AABB& box, uint32_t id) {
    const Range r = RangeOf(box);
    if (r.count() > kMaxCells) {
        m_large.push_back(id);
        return;
    }
    for (int32_t x = r.x0; x <= r.x1; ++x)
        for (int32_t y = r.y0; y <= r.y1; ++y)
            m_cells.emplace_back(Key(x, y), id);
}

void BoxGrid::Build() {
    std::sort(m_cells.begin(), m_cells.end());
}

}  // namespace engine
