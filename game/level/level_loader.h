#pragma once
// Reads a level's Tiled map and places it in the level scene, with the rules a playable level
// must follow on top of what the engine's level builder checks (docs/levels.md): the map has
// an object layer, exactly one `ball` and exactly one `Home`. A map read from disk may use
// Tiled templates beside it; a bundled map had its templates written out by the content tool.
//
// A map that breaks a rule is not placed: `error` holds the first problem, naming the file and,
// where there is one, the object (id and name), the property and the reason. Warnings (an
// object far outside the map, the ball below it) go to the log with the same names.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/content/tiled_templates.h"
#include "engine/core/game_object.h"

namespace ballrun {

class LevelLoader {
  public:
    // The largest map file read; a level is a few hundred kilobytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // Whether the map file can be read at all (checked before a run that will play it);
    // false with `error` as LoadFile would give it.
    static bool CanReadFile(const std::string& path, std::string* error);
    // A map file on disk; its templates are read beside it. Null on failure, `error` set.
    static engine::GameObject* LoadFile(const std::string& path, engine::GameObject& parent,
                                        std::string* error);
    // A map's text; `source` names it in messages ("levels/3.tmj"). Without a template loader
    // a map that names a template is refused.
    static engine::GameObject* LoadText(std::string_view text, const std::string& source,
                                        const engine::TiledTemplateLoader& templates,
                                        engine::GameObject& parent, std::string* error);
};

}  // namespace ballrun
