#include "engine/ui/button.h"

#include "engine/ui/ui_actions.h"

namespace engine::ui {

bool Button::Press() {
    if (!IsInteractable()) return false;
    UiActions::InvokeAll(m_onClick);
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace engine::ui
