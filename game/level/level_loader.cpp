#include "game/level/level_loader.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/parse_json.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/content/tiled_map.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "game/objects/mechanism_check.h"

namespace ballrun {
namespace {

// The classes of the two objects every level has once: where the ball starts and its exit.
constexpr const char* kBallClass = "ball";
constexpr const char* kHomeClass = "Home";

struct Found {
    bool objectLayer = false;
    std::vector<const engine::TiledObject*> balls;
    std::vector<const engine::TiledObject*> homes;
};

void Walk(const std::vector<engine::TiledLayer>& layers, Found& found) {
    for (const engine::TiledLayer& layer : layers) {
        if (!layer.visible) continue;
        if (layer.kind == engine::TiledLayerKind::Group) Walk(layer.layers, found);
        if (layer.kind != engine::TiledLayerKind::Objects) continue;
        found.objectLayer = true;
        for (const engine::TiledObject& o : layer.objects) {
            if (!o.visible) continue;
            if (o.className == kBallClass) found.balls.push_back(&o);
            if (o.className == kHomeClass) found.homes.push_back(&o);
        }
    }
}

std::string Ids(const std::vector<const engine::TiledObject*>& objects) {
    std::string s;
    for (size_t i = 0; i < objects.size(); ++i)
        s += (i == 0                    ? ""
              : i + 1 == objects.size() ? " and "
                                        : ", ") +
             std::to_string(objects[i]->id);
    return s;
}

std::string ExactlyOne(const std::vector<const engine::TiledObject*>& objects, const char* cls,
                       const char* what) {
    if (objects.size() == 1) return {};
    if (objects.empty())
        return std::string("has no ") + what + " (an object of class '" + cls +
               "'); a level needs exactly one";
    return "has " + std::to_string(objects.size()) + " objects of class '" + cls + "' (objects " +
           Ids(objects) + "); a level needs exactly one " + what;
}

// The game's own rules; empty when the map keeps them.
std::string CheckRules(const engine::TiledMap& map, const std::string& source) {
    Found found;
    Walk(map.layers, found);
    if (!found.objectLayer)
        return source + ": has no visible object layer (only object layers are read)";
    if (std::string why = ExactlyOne(found.balls, kBallClass, "ball"); !why.empty())
        return source + ": " + why;
    if (std::string why = ExactlyOne(found.homes, kHomeClass, "exit"); !why.empty())
        return source + ": " + why;
    const engine::TiledObject& ball = *found.balls.front();
    if (!map.infinite && map.PixelsToWorld(ball.x, ball.y).y < 0.0)
        engine::Log::Warn(source, ": object ", ball.id,
                          ball.name.empty() ? "" : " '" + ball.name + "'",
                          ": the ball starts below the bottom of the map");
    return {};
}

}  // namespace

engine::GameObject* LevelLoader::LoadFile(const std::string& path, engine::GameObject& parent,
                                          std::string* error) {
    std::string text, readError;
    if (!engine::ReadSmallFile(path, text, readError, kMaxFileBytes)) {
        if (error)
            *error = readError +
                     (text.size() > kMaxFileBytes ? " (a level file may hold at most 16 MiB)" : "");
        return nullptr;
    }
    return LoadText(text, path,
                    engine::TiledTemplates::FilesIn(std::filesystem::path(path).parent_path()),
                    parent, error);
}

engine::GameObject* LevelLoader::LoadText(std::string_view text, const std::string& source,
                                          const engine::TiledTemplateLoader& templates,
                                          engine::GameObject& parent, std::string* error) {
    auto fail = [&](std::string message) -> engine::GameObject* {
        if (error) *error = std::move(message);
        return nullptr;
    };
    std::string why;
    nlohmann::json doc = engine::ParseJson(text, &why);
    if (doc.is_discarded()) return fail(source + ": " + why);
    if (!engine::TiledTemplates::Expand(doc, templates, &why)) return fail(source + ": " + why);
    engine::TiledMapResult parsed = engine::TiledMap::FromJson(doc);
    if (!parsed.map) return fail(source + ": " + parsed.error);
    if (std::string broken = CheckRules(*parsed.map, source); !broken.empty()) return fail(broken);
    std::string buildError;
    engine::GameObject* root = engine::TiledLevelBuilder::Build(
        *parsed.map, source, *parent.scene(), &parent, &buildError);
    if (!root) return fail(buildError);
    MechanismCheck::Warn(*root, source);
    return root;
}

}  // namespace ballrun
