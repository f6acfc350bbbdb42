#pragma once
// The run summary's view of what coins buy: the store popup, the lucky spin and the room.

#include <nlohmann/json_fwd.hpp>

namespace ballrun {

// Adds "store" (null unless the store is open: the open tab and each of its rows), "spin"
// (free spins, the last prize, whether its double-up paid) and "room" (each slot's choice and
// owned items, and whether the editor is open) to the summary's "home", when there is one.
void AddStoreSummary(nlohmann::json& summary);

}  // namespace ballrun
