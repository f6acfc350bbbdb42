#pragma once
// The run summary's "ads" section: what the ads did in this run.

#include <nlohmann/json_fwd.hpp>

namespace ballrun {

// {"requests": [{"frame", "placement", "accepted"}...], "granted": [{"frame", "placement"}...],
//  "interstitials": N, "banner": "hidden" | "shown" | "none"}
nlohmann::json AdsSummary();

}  // namespace ballrun
