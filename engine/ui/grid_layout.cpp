#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void GridLayout::Apply() {
    std::vector<GameObject*> cells;
    for (GameObject* child : gameObject()->children())
        if (child->activeSelf() && !child->destroying()) cells.push_back(child);
    if (cells.empty()) return;
    const int count = static_cast<int>(cells.size());
    const int columns = m_columns > 0 ? m_columns : count;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const int inRow = std::min(columns, count - row * columns);
        const float rowWidth =
            static_cast<float>(inRow) * m_cellSize.x + static_cast<float>(inRow - 1) * m_spacing.x;
        GameObject* cell = cells[static_cast<size_t>(i)];
        RectTransform* rt = cell->GetComponent<RectTransform>();
        if (!rt) rt = cell->AddComponent<RectTransform>();
        rt->m_anchorMin = rt->m_anchorMax = {0.5f, 1.0f};
        rt->m_pivot = {0.5f, 0.5f};
        rt->m_sizeDelta = m_cellSize;
        rt->SetAnchoredPosition(
            {-rowWidth * 0.5f + m_cellSize.x * 0.5f +
                 static_cast<float>(column) * (m_cellSize.x + m_spacing.x),
             -(m_cellSize.y * 0.5f + static_cast<float>(row) * (m_cellSize.y + m_spacing.y))});
    }
}

}  // namespace engine::ui
