#pragma once
// What the three store tabs share: the row template, the list container, and building the
// rows of one catalogue list from scratch. A record is left out, with a log line naming it,
// when it repeats a skin of its list, when its kind rejects it, or when the ball has no skin
// for it; the other rows are built as usual.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/skins/store_skin_item.h"

namespace ballrun {

class StoreTab : public engine::Component {
  public:
    engine::PrefabRef m_item;
    engine::Handle<engine::GameObject> m_content;

    // The rows of the last build still alive, in list order.
    std::vector<StoreSkinItem*> items() const;

    template <class T>
    static void ReflectCommon(engine::ComponentType<T>& t) {
        t.Field("m_item", &T::m_item).Field("m_content", &T::m_content);
    }

  protected:
    // `init(row, record)` draws a row; `problem(record)` names what makes a record unusable.
    template <class Item, class Config, class InitRow, class Problem>
    void Build(const std::vector<Config>& list, const char* listName, InitRow init,
               Problem problem) {
        Clear();
        std::set<int> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const Config& record = list[i];
            const std::string where = std::string(listName) + "[" + std::to_string(i) + "]";
            if (!Accept(record.skin, seen, where, problem(record))) continue;
            Item* row = NewRow<Item>(where);
            if (!row) continue;
            if (!row->CanWear(record.skin, where)) {
                DropRow(row);
                continue;
            }
            init(*row, record);
            m_items.emplace_back(row);
        }
    }

  private:
    void Clear();
    bool Accept(int skin, std::set<int>& seen, const std::string& where,
                const std::optional<std::string>& problem);
    // A copy of the template under the list, active; null (logged) when it holds no `Item`.
    template <class Item>
    Item* NewRow(const std::string& where) {
        engine::GameObject* o = Instantiate(where);
        Item* row = o ? o->GetComponent<Item>() : nullptr;
        if (o && !row) DropRow(o, where);
        return row;
    }
    engine::GameObject* Instantiate(const std::string& where);
    void DropRow(StoreSkinItem* row);
    void DropRow(engine::GameObject* row, const std::string& where);

    std::vector<engine::Handle<StoreSkinItem>> m_items;
};

}  // namespace ballrun
