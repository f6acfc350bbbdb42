/*
 * Makes ThemeUI and its click handlers known to the engine by name. ThemeUI's own item buttons
 * name "ThemeUI" and "ItemDetailOnclick" as text, so those strings must stay the same in both
 * places.
 */
#include "game/decoration/decoration_components.h"

#include "engine/content/component_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/decoration/theme_ui.h"

namespace ballrun {

void RegisterDecorationComponents() {
    using engine::ui::UiActions;
    engine::ComponentRegistry::Add<ThemeUI>("ThemeUI");
    UiActions::Register<ThemeUI>("ItemOnclick", &ThemeUI::ItemOnclick);
    UiActions::Register<ThemeUI>("ItemDetailOnclick", &ThemeUI::ItemDetailOnclick);
    UiActions::Register<ThemeUI>("ShowItemOnclick", &ThemeUI::ShowItemOnclick);
    // The loop needs one type for all pairs, so it takes the handlers without an argument; those
    // given a GameObject are registered singly above.
    for (auto [name, handler] : {std::pair{"NoneOnclick", &ThemeUI::NoneOnclick},
                                 {"SelectDecoOnclick", &ThemeUI::SelectDecoOnclick},
                                 {"GetDecoOnclick", &ThemeUI::GetDecoOnclick},
                                 {"BuyDecoOnclick", &ThemeUI::BuyDecoOnclick},
                                 {"ShowPanelDetailOnclick", &ThemeUI::ShowPanelDetailOnclick},
                                 {"ExitOnclick", &ThemeUI::ExitOnclick}})
        UiActions::Register<ThemeUI>(name, handler);
}

}  // namespace ballrun
