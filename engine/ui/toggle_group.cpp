#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"
#include "engine/ui/ui_actions.h"

namespace engine::ui {

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end())
        m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), toggle), m_toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    const std::vector<Toggle*> members = m_toggles;  // listeners may change the group
    for (Toggle* t : members) {
        if (t == toggle || !t->m_isOn) continue;
        t->m_isOn = false;
        t->ShowGraphic();
        UiActions::InvokeAll(t->m_onValueChanged, 0.0);
        t->onValueChanged.Raise(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return FirstActiveToggle() != nullptr;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : m_toggles)
        if (t->m_isOn) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = m_allowSwitchOff;
    m_allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        t->SetIsOn(false);
    m_allowSwitchOff = allow;
}

void ToggleGroup::Start() {
    if (!m_allowSwitchOff && !m_toggles.empty() && !AnyTogglesOn())
        m_toggles.front()->SetIsOn(true);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        t->m_registeredGroup.reset();
    m_toggles.clear();
}

}  // namespace engine::ui
