/*
 * Does the untemplated half of building a tab, while Build in the header drives it. Clear empties
 * the list, then each record passes Accept, gets a copy of the template from Instantiate, and is
 * either kept in m_items or removed by DropRow.
 */
#include "game/skins/store_tab.h"

#include "engine/content/object_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace ballrun {

std::vector<StoreSkinItem*> StoreTab::items() const {
    std::vector<StoreSkinItem*> out;
    // A handle may be empty, or its object already marked for destruction; both are passed over.
    for (const auto& row : m_items)
        if (StoreSkinItem* item = row.get(); item && !item->gameObject()->destroying())
            out.push_back(item);
    return out;
}

// Everything under the container goes, not just the rows in m_items, so nothing permanent can be
// kept there.
void StoreTab::Clear() {
    m_items.clear();
    if (engine::GameObject* content = m_content.get())
        for (engine::GameObject* child : content->children())
            engine::GameObject::Destroy(child);
}

// The problem is tested before the skin is noted in seen, so a rejected record does not block a
// later good one of the same skin.
bool StoreTab::Accept(int skin, std::set<int>& seen, const std::string& where,
                      const std::optional<std::string>& problem) {
    if (problem) {
        engine::Log::Error("Store catalogue: ", where, " (skin ", skin, ") ", *problem,
                           "; left out");
        return false;
    }
    if (!seen.insert(skin).second) {
        engine::Log::Error("Store catalogue: ", where, " repeats skin ", skin,
                           " of the same list; left out");
        return false;
    }
    return true;
}

engine::GameObject* StoreTab::Instantiate(const std::string& where) {
    engine::GameObject* content = m_content.get();
    if (!content || m_item.empty()) {
        engine::Log::Error("Store tab '", gameObject()->name(), "' has no ",
                           content ? "row template" : "list", " for ", where);
        return nullptr;
    }
    engine::GameObject* o = engine::ObjectBuilder::InstantiatePrefab(m_item, content, {});
    if (!o) return nullptr;
    o->SetLocalPosition(engine::Vec2{});
    o->SetActive(true);
    return o;
}

// Silent because CanWear has already logged the reason. The row is not in m_items yet, as Build
// adds it last.
void StoreTab::DropRow(StoreSkinItem* row) {
    engine::GameObject::Destroy(row->gameObject());
}

void StoreTab::DropRow(engine::GameObject* row, const std::string& where) {
    engine::Log::Error("Store tab '", gameObject()->name(), "': the row template '", m_item.name,
                       "' has no row component for ", where);
    engine::GameObject::Destroy(row);
}

}  // namespace ballrun
