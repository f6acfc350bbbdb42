/*
 * Ties the string names used by the store's content to the C++ classes and member functions behind
 * them. Component types come first, then the handlers that controls call by name.
 */
#include "game/skins/skins_components.h"

#include "engine/content/component_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/skins/popup_store.h"
#include "game/skins/store_coin_skin_item.h"
#include "game/skins/store_premium_skin_item.h"
#include "game/skins/store_rescue_skin_item.h"
#include "game/skins/tab_store_coin_skins.h"
#include "game/skins/tab_store_premium_skins.h"
#include "game/skins/tab_store_rescue_skins.h"

namespace ballrun {

void RegisterSkinsComponents() {
    using engine::ComponentRegistry;
    using engine::ui::UiActions;
    // StoreSkinItem has no entry of its own: it is abstract, so content can only name one of the
    // three concrete rows.
    ComponentRegistry::Add<PopupStore>("PopupStore");
    ComponentRegistry::Add<TabStorePremiumSkins>("TabStorePremiumSkins");
    ComponentRegistry::Add<TabStoreCoinSkins>("TabStoreCoinSkins");
    ComponentRegistry::Add<TabStoreRescueSkins>("TabStoreRescueSkins");
    ComponentRegistry::Add<StorePremiumSkinItem>("StorePremiumSkinItem");
    ComponentRegistry::Add<StoreCoinSkinItem>("StoreCoinSkinItem");
    ComponentRegistry::Add<StoreRescueSkinItem>("StoreRescueSkinItem");

    UiActions::Register<PopupStore>("TabPremiumSkinOnclick", &PopupStore::TabPremiumSkinOnclick);
    UiActions::Register<PopupStore>("TabCoinSkinOnclick", &PopupStore::TabCoinSkinOnclick);
    UiActions::Register<PopupStore>("TabRescueSkinOnclick", &PopupStore::TabRescueSkinOnclick);
    UiActions::Register<PopupStore>("CloseOnclick", &PopupStore::CloseOnclick);
    // These three are registered once, on the base class, and serve every row kind; they reach the
    // right skin through the virtual skin().
    UiActions::Register<StoreSkinItem>("OnclickSelect", &StoreSkinItem::OnclickSelect);
    UiActions::Register<StoreSkinItem>("OnclickTry", &StoreSkinItem::OnclickTry);
    UiActions::Register<StoreSkinItem>("OnclickAds", &StoreSkinItem::OnclickAds);
    // One handler name, two effects: the coin row asks the hub to buy at its price, the premium
    // row opens the subscription popup.
    UiActions::Register<StoreCoinSkinItem>("OnClickBuy", &StoreCoinSkinItem::OnClickBuy);
    UiActions::Register<StorePremiumSkinItem>("OnClickBuy", &StorePremiumSkinItem::OnClickBuy);
    UiActions::Register<StoreRescueSkinItem>("OnClickGetFree",
                                             &StoreRescueSkinItem::OnClickGetFree);
}

}  // namespace ballrun
