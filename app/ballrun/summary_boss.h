#pragma once
// The summary's "boss" section of a level: null when no boss took part.

#include <nlohmann/json.hpp>

namespace ballrun {

nlohmann::json BossSummary();

}  // namespace ballrun
