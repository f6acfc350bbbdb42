#pragma once
// The run summary's view of the shell: the active scene, what the home screen shows, and
// what the services were sent in this run.

#include <nlohmann/json_fwd.hpp>

namespace engine::platform {
class DesktopServices;
}

namespace ballrun {

// Adds "scene", "home" (null unless the home screen is up) and "services".
void AddHomeSummary(nlohmann::json& summary, const engine::platform::DesktopServices& services);

}  // namespace ballrun
