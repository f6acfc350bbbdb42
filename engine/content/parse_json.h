#pragma once
// The one way JSON from outside the program is parsed: files in the data directory, caches,
// content (scenes, prefabs, skeletons, Tiled maps and the JSON in their properties), the
// catalogue and remote payloads. The parser itself keeps no stack, but copying, comparing,
// printing and every walk over a value recurse once per level, so a document nested deeper
// than kMaxJsonDepth is refused as a whole. Our own content nests about a dozen levels.
//
// Never throws; any thread.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 100;

// The parsed value, or a discarded value (is_discarded()) when `text` is not JSON or nests
// deeper than `maxDepth` arrays and objects. `error`, when given, says which ("not valid
// JSON: syntax error at byte 7 ..." or "nested deeper than 100 levels").
nlohmann::json ParseJson(std::string_view text, std::string* error = nullptr,
                         int maxDepth = kMaxJsonDepth);

}  // namespace engine
