/*
 * Makes the popup classes, and the click handlers of the daily reward and treasure popups,
 * available under text names, first the components and then the handlers.
 */
#include "game/home/popup_components.h"

#include "engine/content/component_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/home/popup_daily_reward.h"
#include "game/home/popup_manager.h"
#include "game/home/popup_treasure.h"
#include "game/home/popup_treasure_item.h"

namespace ballrun {

void RegisterPopupComponents() {
    using engine::ComponentRegistry;
    // The names are plain strings that the compiler does not check against the classes. Renaming a
    // class or a method leaves its string as it is, and a changed string must be changed wherever
    // it is used.
    ComponentRegistry::Add<PopupManager>("PopupManager");
    ComponentRegistry::Add<PopupDailyReward>("PopupDailyReward");
    ComponentRegistry::Add<PopupTreasure>("PopupTreasure");
    ComponentRegistry::Add<PopupTreasureItem>("PopupTreasureItem");

    using engine::ui::UiActions;
    UiActions::Register<PopupDailyReward>("ClaimOnclick", &PopupDailyReward::ClaimOnclick);
    UiActions::Register<PopupDailyReward>("ClaimX2Onclick", &PopupDailyReward::ClaimX2Onclick);
    UiActions::Register<PopupDailyReward>("CloseOnclick", &PopupDailyReward::CloseOnclick);
    UiActions::Register<PopupTreasure>("ItemOnclick", &PopupTreasure::ItemOnclick);
    UiActions::Register<PopupTreasure>("GetKeyOnclick", &PopupTreasure::GetKeyOnclick);
    UiActions::Register<PopupTreasure>("BackOnclick", &PopupTreasure::BackOnclick);
}

}  // namespace ballrun
