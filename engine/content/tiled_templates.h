#pragma once
// Tiled's object templates: an object placed from a template stores only the template's
// file ("template": "coin.tj", relative to the map) and what the designer changed on this
// copy; the rest lives in the template. Expand writes every such object out whole, in the
// map's JSON, before the map is read: the template's object first, the copy's own keys on
// top, custom properties merged by name (the copy's win). The templates must be in Tiled's
// JSON template format (.tj: {"type": "template", "object": {...}}); the XML format (.tx) is
// refused by name. A template's tileset (tile object templates) is not read: tiles are not
// drawn in levels.
//
// The game expands maps read from disk (templates beside the map); the content tool expands
// the shipped maps into the level bundle, so a bundled map never names a template.

#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {

// The text of a template file named as the map names it, or nullopt (with a reason in
// `error` when there is one worth telling: too large, unreadable).
using TiledTemplateLoader =
    std::function<std::optional<std::string>(const std::string& path, std::string* error)>;

class TiledTemplates {
  public:
    // True when every templated object was written out (or there was none). On failure
    // `error` names the object and the template ("object 12 'coin': template 'coin.tj':
    // cannot be read"); the map is left half expanded. Without a loader any template is
    // an error.
    static bool Expand(nlohmann::json& map, const TiledTemplateLoader& load, std::string* error);
    // Reads templates as files relative to `dir` (the map's folder, as Tiled writes them).
    static TiledTemplateLoader FilesIn(std::filesystem::path dir);
};

}  // namespace engine
