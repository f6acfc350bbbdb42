#include "engine/ui/visible_controls.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_actions.h"

namespace engine::ui {
namespace {

const std::vector<UiAction>* ActionsOf(Selectable* control) {
    if (auto* b = dynamic_cast<Button*>(control)) return &b->m_onClick;
    if (auto* t = dynamic_cast<Toggle*>(control)) return &t->m_onValueChanged;
    return nullptr;
}

// The control a press on `object` would go to: the first pointer handler on it or above it,
// up to the canvas (as the event system looks for it).
Selectable* ControlAt(GameObject* object, const GameObject* canvasObject) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->destroying() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<PointerHandler*>(c.get())) return dynamic_cast<Selectable*>(c.get());
        }
        if (o == canvasObject) break;
    }
    return nullptr;
}

}  // namespace

std::vector<VisibleControl> VisibleControls(const EventSystem& events) {
    std::vector<VisibleControl> out;
    std::vector<Selectable*> seen;
    std::vector<Canvas::Item> items;
    for (Canvas* canvas : EventSystem::SortedCanvases()) {
        items.clear();
        canvas->Collect(items);
        for (const Canvas::Item& item : items) {
            if (!item.object) continue;
            Selectable* control = ControlAt(item.object, canvas->gameObject());
            if (!control || std::find(seen.begin(), seen.end(), control) != seen.end()) continue;
            seen.push_back(control);
            const std::vector<UiAction>* actions = ActionsOf(control);
            if (!actions || !control->IsInteractable()) continue;
            const std::optional<Point2> centre = events.ReachableCentre(*control);
            if (!centre) continue;
            VisibleControl v{control, {}, *centre};
            for (const UiAction& a : *actions)
                if (Component* c = UiActions::Resolve(a))
                    v.handlers.push_back(c->typeName() + "." + a.method);
            if (!v.handlers.empty()) out.push_back(std::move(v));
        }
    }
    return out;
}

std::optional<Point2> FindControl(const EventSystem& events, std::string_view handler, int index) {
    for (const VisibleControl& v : VisibleControls(events)) {
        if (std::find(v.handlers.begin(), v.handlers.end(), handler) == v.handlers.end()) continue;
        if (index-- == 0) return v.centre;
    }
    return std::nullopt;
}

}  // namespace engine::ui
