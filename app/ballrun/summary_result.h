#pragma once
// The run summary's view of the level result and the popups on the home screen.

#include <nlohmann/json_fwd.hpp>

namespace ballrun {

// While the home screen is up, adds to summary["home"]: "result" ({"caption", "complete",
// "coins", "x2Offered", "x2Video", "x2Taken"}, or null on a return without a result),
// "popups" (every popup opened this visit, in order, by PopupType name) and "popupQueue"
// (the requests waiting, oldest first), and "popupsOpen" (those open now).
void AddResultSummary(nlohmann::json& summary);

}  // namespace ballrun
