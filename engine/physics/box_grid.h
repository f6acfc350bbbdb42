#pragma once
// Boxes bucketed by the cells of a uniform grid, for finding the few that may touch a small
// box among many without walking a tree. A box over too many cells is kept aside and offered
// to every query. Offers may repeat a box (it lies in several cells); callers test each.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <box2d/b2_collision.h>

namespace engine {

class BoxGrid {
  public:
    void Clear();
    void Add(const b2AABB& box, uint32_t id);
    // After the last Add, before the first Query.
    void Build();
    // Calls visit(id) for every box that may touch `box` (its cells meet the box's cells).
    template <class Visit>
    void Query(const b2AABB& box, Visit&& visit) const {
        for (uint32_t id : m_large)
            visit(id);
        const Range r = RangeOf(box);
        if (r.count() > kMaxCells) {
            for (const auto& [key, id] : m_cells)
                visit(id);
            return;
        }
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (int32_t y = r.y0; y <= r.y1; ++y) {
                const uint64_t key = Key(x, y);
                auto it = std::lower_bound(m_cells.begin(), m_cells.end(),
                                           std::pair<uint64_t, uint32_t>{key, 0});
                for (; it != m_cells.end() && it->first == key; ++it)
                    visit(it->second);
            }
        }
    }

  private:
    static constexpr float kCell = 4.0f;
    static constexpr int64_t kMaxCells = 64;
    struct Range {
        int32_t x0, y0, x1, y1;
        int64_t count() const {
            return (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
        }
    };
    static int32_t CellOf(float v);
    static uint64_t Key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    static Range RangeOf(const b2AABB& box) {
        return {CellOf(box.lowerBound.x), CellOf(box.lowerBound.y), CellOf(box.upperBound.x),
                CellOf(box.upperBound.y)};
    }

    std::vector<std::pair<uint64_t, uint32_t>> m_cells;  // (cell, id), sorted by Build
    std::vector<uint32_t> m_large;
};

}  // namespace engine
