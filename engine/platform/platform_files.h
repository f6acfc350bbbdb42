#pragma once
// Small file helpers shared by the desktop service implementations. Main thread or worker,
// no shared state; every function reports failure through its return value and `error`,
// never by throwing.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"

namespace engine::platform {

// The desktop services read and write their files through the engine's file helpers.
using engine::ReadSmallFile;
using engine::WriteFileAtomically;

// Seconds since 1970-01-01 UTC on the system clock.
double UnixTimeNow();

// Compact JSON text; text that is not valid UTF-8 is repaired (U+FFFD) instead of throwing.
std::string DumpJson(const nlohmann::json& value, int indent = -1);

}  // namespace engine::platform
