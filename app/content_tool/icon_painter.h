#pragma once
// Paints an interface picture from a skeleton's setup pose, so HUD icons are drawn from the
// same vector art as the objects they stand for. A recipe (content/icons/NAME.json) reads:
//   { "skeleton": "icon-key", "skin": "default", "size": [64, 64], "pixelsPerUnit": 64,
//     "origin": [0.5, 0.5] }
// skin, pixelsPerUnit (default: the smaller side) and origin (where the skeleton's origin
// sits, (0, 0) bottom-left) are optional. The result is a PNG of `size` pixels.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ballrun::tools {

// Empty on failure, with `error` set (naming the recipe's problem, not the file).
std::vector<uint8_t> PaintIcon(const std::filesystem::path& contentDir, const std::string& recipe,
                               std::string* error);

}  // namespace ballrun::tools
