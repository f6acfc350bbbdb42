/*
 * Builds the premium rows with StorePremiumSkinItem::Active as the owned flag, so a subscriber
 * sees every one as owned; no record is rejected for its own contents.
 */
#include "game/skins/tab_store_premium_skins.h"

#include "game/skins/store_premium_skin_item.h"

namespace ballrun {

void TabStorePremiumSkins::Init(const std::vector<PremiumSkinConfig>& list) {
    Build<StorePremiumSkinItem>(
        list, "premium_skins",
        [](StorePremiumSkinItem& row, const PremiumSkinConfig& r) {
            row.Init(r, StorePremiumSkinItem::Active(r.skin), StoreSkinItem::Worn(r.skin));
        },
        [](const PremiumSkinConfig&) { return std::optional<std::string>(); });
}

}  // namespace ballrun
