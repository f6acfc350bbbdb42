#pragma once
// Makes a level's objects from a Tiled map (see docs/levels.md). Every object of every
// visible object layer names, by its class, a prefab or a component type; its custom
// properties set fields of the made object's components ("m_speed", or "Type.m_speed" for
// one component); "tag", "layer" and "z" set the object itself; an object property links to
// another object of the map. Objects without a class are notes for the designer and skipped.
//
// Errors name the map and the object ("levels/level-2.tmj: object 14 'saw': unknown object
// class 'Sawz'"); the build then fails and destroys what it made.

#include <string>
#include <vector>

#include "engine/content/tiled_map.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

class TiledLevelBuilder {
  public:
    // Builds the map's objects under `parent` (world positions as in the map). Returns the
    // root object made for the level, or null with `error` set.
    static GameObject* Build(const TiledMap& map, const std::string& source, Scene& scene,
                             GameObject* parent, std::string* error);
    // Every problem Build would report that shows without waking anything (classes,
    // properties, shapes, places; not what the physics makes of the colliders). Nothing is
    // left behind.
    static std::vector<std::string> Problems(const TiledMap& map, const std::string& source,
                                             Scene& scene);
    // Parses then builds.
    static GameObject* Build(std::string_view tmjText, const std::string& source, Scene& scene,
                             GameObject* parent, std::string* error);
};

}  // namespace engine
