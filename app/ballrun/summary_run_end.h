#pragma once
// The summary's account of how the run ended: its exit status and, for --until, whether the
// condition came.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/ballrun/exit_status.h"

namespace ballrun {

// Adds "exitStatus" and, when `until` is set, "until": {"condition", "reached"}.
void AddRunEndSummary(nlohmann::json& summary, ExitStatus status, const std::string& until,
                      bool untilReached);

}  // namespace ballrun
