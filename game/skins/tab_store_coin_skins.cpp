#include "game/skins/tab_store_coin_skins.h"

#include "game/skins/store_coin_skin_item.h"

namespace ballrun {

void TabStoreCoinSkins::Init(const std::vector<CoinSkinConfig>& list) {
    Build<StoreCoinSkinItem>(
        list, "coin_skins",
        [](StoreCoinSkinItem& row, const CoinSkinConfig& r) {
            row.Init(r, StoreSkinItem::Owned(r.skin), StoreSkinItem::Worn(r.skin));
        },
        [](const CoinSkinConfig& r) {
            // Buying at a negative price would pay the player for the skin.
            return r.price < 0 ? std::optional<std::string>("has a negative price")
                               : std::optional<std::string>();
        });
}

}  // namespace ballrun
