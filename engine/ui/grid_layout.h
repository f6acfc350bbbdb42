#pragma once
// Lays the active children of its object out in rows, left to right from the top edge of
// its rect, each row centred across: cells of m_cellSize canvas units, m_spacing between
// them, m_columns cells a row (0 or less: one row). Each child's anchors go to the top
// centre, its pivot to the middle and its size to the cell. Done every LateUpdate, so rows
// made or destroyed in a frame sit in place before it is drawn; children being destroyed
// are skipped. Main thread only.

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace engine::ui {

class GridLayout : public Component {
  public:
    Vec2 m_cellSize{100.0f, 100.0f};
    Vec2 m_spacing{0.0f, 0.0f};
    int m_columns = 0;

    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace engine::ui
