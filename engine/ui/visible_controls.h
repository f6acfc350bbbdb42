#pragma once
// The interface controls a player can press right now, as replays and summaries name them:
// by the handler their content-bound action runs, "Component.Handler" (the component's
// registered type name and the method, "PanelPause.HomeOnclick").
//
//   for (const auto& c : engine::ui::VisibleControls(events)) ...
//   std::optional<Point2> at = engine::ui::FindControl(events, "PanelRivive.RiviveOnclick", 0);
//
// A control is a Button (m_onClick) or a Toggle (m_onValueChanged). It counts when it is
// interactable and active, its rect has an area on the target, and a press at its centre
// reaches it (nothing drawn over it takes the press). The list is in drawing order: canvases
// bottom first, then the order the canvas draws its graphics in; a control comes in where
// its first graphic (its own or a child's) is drawn. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/point2.h"

namespace engine::ui {

class EventSystem;
class Selectable;

struct VisibleControl {
    Selectable* control = nullptr;
    std::vector<std::string> handlers;  // "Component.Handler" of each action it runs
    Point2 centre;                      // target pixels
};

std::vector<VisibleControl> VisibleControls(const EventSystem& events);
// The centre of the `index`-th (0-based) visible control that runs `handler`.
std::optional<Point2> FindControl(const EventSystem& events, std::string_view handler, int index);

}  // namespace engine::ui
