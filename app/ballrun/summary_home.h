#pragma once
// The run summary's view of the shell: the active scene, what the home screen shows, and
// what the services were sent in this run.

#include <nlohmann/json_fwd.hpp>

namespace engine::platform {
class DesktopServices;
}
namespace engine::ui {
class EventSystem;
}

namespace ballrun {

// Adds "scene", "home" (null unless the home screen is up) and "services". The home screen's
// buttons are those a press would reach now, as `events` finds them.
void AddHomeSummary(nlohmann::json& summary, const engine::platform::DesktopServices& services,
                    const engine::ui::EventSystem* events);

}  // namespace ballrun
