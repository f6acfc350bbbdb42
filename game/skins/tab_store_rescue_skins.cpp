/*
 * Builds the rescue rows, giving each a third flag for its level; the kind itself rejects no
 * record.
 */
#include "game/skins/tab_store_rescue_skins.h"

#include "game/core/main_model.h"
#include "game/skins/store_rescue_skin_item.h"

namespace ballrun {

void TabStoreRescueSkins::Init(const std::vector<RescueSkinConfig>& list) {
    // Read once, so all rows of one build are judged against the same level.
    const int mapLevel = MainModel::GetMapLevel();
    Build<StoreRescueSkinItem>(
        list, "rescue_skins",
        [mapLevel](StoreRescueSkinItem& row, const RescueSkinConfig& r) {
            row.Init(r, StoreSkinItem::Owned(r.skin), StoreSkinItem::Worn(r.skin),
                     StoreRescueSkinItem::Unlocked(r, mapLevel));
        },
        [](const RescueSkinConfig&) { return std::optional<std::string>(); });
}

}  // namespace ballrun
