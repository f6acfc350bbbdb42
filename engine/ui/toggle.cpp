#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_actions.h"

namespace engine::ui {

void Toggle::Awake() {
    Selectable::Awake();
    SetGroup(m_group.get());
    // Content may start two members of a group on; the first one keeps it.
    ToggleGroup* group = m_registeredGroup.get();
    if (m_isOn && group && !group->m_allowSwitchOff) {
        for (Toggle* t : group->toggles())
            if (t != this && t->m_isOn) {
                m_isOn = false;
                break;
            }
    }
    ShowGraphic();
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

void Toggle::SetGroup(ToggleGroup* group) {
    ToggleGroup* old = m_registeredGroup.get();
    if (old == group && group) return;
    if (old) old->Unregister(this);
    m_registeredGroup = group;
    m_group = group;
    if (group) group->Register(this);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (m_isOn == on) return;
    ToggleGroup* group = m_registeredGroup.get();
    if (!on && group && !group->m_allowSwitchOff) {
        // The last one on stays on, unless the group turns it off for another member.
        bool another = false;
        for (Toggle* t : group->toggles())
            if (t != this && t->m_isOn) another = true;
        if (!another) return;
    }
    m_isOn = on;
    ShowGraphic();
    if (on && group) group->NotifyToggleOn(this);
    if (!notify) return;
    UiActions::InvokeAll(m_onValueChanged, on ? 1.0 : 0.0);
    onValueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = m_graphic.get()) g->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!m_isOn);
}

}  // namespace engine::ui
