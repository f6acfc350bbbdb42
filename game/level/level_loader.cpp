#include "game/level/level_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/parse_json.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/content/tiled_map.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "game/level/level_bottom.h"
#include "game/level/route_check.h"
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

// The game's own rules broken; none when the map keeps them.
std::vector<std::string> CheckRules(const engine::TiledMap& map, const std::string& source) {
    Found found;
    Walk(map.layers, found);
    if (!found.objectLayer)
        return {source + ": has no visible object layer (only object layers are read)"};
    std::vector<std::string> broken;
    if (std::string why = ExactlyOne(found.balls, kBallClass, "ball"); !why.empty())
        broken.push_back(source + ": " + why);
    if (std::string why = ExactlyOne(found.homes, kHomeClass, "exit"); !why.empty())
        broken.push_back(source + ": " + why);
    if (!broken.empty()) return broken;
    const engine::TiledObject& ball = *found.balls.front();
    if (!map.infinite && map.PixelsToWorld(ball.x, ball.y).y < 0.0)
        engine::Log::Warn(source, ": object ", ball.id,
                          ball.name.empty() ? "" : " '" + ball.name + "'",
                          ": the ball starts below the bottom of the map");
    return {};
}

// The first problem, and how many more the map has of every kind.
std::string Report(const std::vector<std::string>& problems) {
    std::string text = problems.front();
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
    return text;
}

// The lowest point of anything the map places (pixels, y down, so the largest y), with the
// bottom edge of a finite map: below it nothing of the level can ever catch the ball.
void LowestPixel(const std::vector<engine::TiledLayer>& layers, double& lowest) {
    for (const engine::TiledLayer& layer : layers) {
        if (!layer.visible) continue;
        if (layer.kind == engine::TiledLayerKind::Group) LowestPixel(layer.layers, lowest);
        if (layer.kind != engine::TiledLayerKind::Objects) continue;
        for (const engine::TiledObject& o : layer.objects) {
            if (!o.visible) continue;
            const double rad = o.rotation * 3.14159265358979323846 / 180.0;
            const double c = std::cos(rad), s = std::sin(rad);
            auto take = [&](double dx, double dy) {
                lowest = std::max(lowest, o.y + layer.offsetY + dx * s + dy * c);
            };
            take(0.0, 0.0);
            // Tile objects hang above their anchor, rectangles and ellipses below it.
            const double h = o.shape == engine::TiledShape::Tile ? -o.height : o.height;
            take(o.width, 0.0);
            take(0.0, h);
            take(o.width, h);
            for (const engine::TiledPoint& p : o.points)
                take(p.x, p.y);
        }
    }
}

double LowestPoint(const engine::TiledMap& map) {
    double lowest = map.infinite ? -1e30 : static_cast<double>(map.height) * map.tileHeight;
    LowestPixel(map.layers, lowest);
    return map.PixelsToWorld(0.0, lowest).y;
}

bool ReadMapFile(const std::string& path, std::string& text, std::string* error) {
    std::string readError;
    if (engine::ReadSmallFile(path, text, readError, LevelLoader::kMaxFileBytes)) return true;
    if (error)
        *error = readError + (text.size() > LevelLoader::kMaxFileBytes
                                  ? " (a level file may hold at most 16 MiB)"
                                  : "");
    return false;
}

}  // namespace

bool LevelLoader::CanReadFile(const std::string& path, std::string* error) {
    std::string text;
    return ReadMapFile(path, text, error);
}

engine::GameObject* LevelLoader::LoadFile(const std::string& path, engine::GameObject& parent,
                                          std::string* error) {
    std::string text;
    if (!ReadMapFile(path, text, error)) return nullptr;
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
    if (std::vector<std::string> broken = CheckRules(*parsed.map, source); !broken.empty()) {
        for (std::string& more :
             engine::TiledLevelBuilder::Problems(*parsed.map, source, *parent.scene()))
            broken.push_back(std::move(more));
        return fail(Report(broken));
    }
    std::string buildError;
    engine::GameObject* root = engine::TiledLevelBuilder::Build(
        *parsed.map, source, *parent.scene(), &parent, &buildError);
    if (!root) return fail(buildError);
    const engine::TiledMap& map = *parsed.map;
    const engine::Vec2 mapSize =
        map.infinite ? engine::Vec2{}
                     : engine::Vec2{static_cast<float>(map.PixelLengthToWorld(
                                        static_cast<double>(map.width) * map.tileWidth)),
                                    static_cast<float>(map.PixelLengthToWorld(
                                        static_cast<double>(map.height) * map.tileHeight))};
    if (std::string bad = RouteCheck::Problem(*root, source, mapSize); !bad.empty()) {
        // Out of the physics at once, as the builder does with a level it refuses.
        root->SetActive(false);
        engine::GameObject::Destroy(root);
        return fail(bad);
    }
    MechanismCheck::Warn(*root, source);
    root->AddComponent<LevelBottom>()->m_lowest = static_cast<float>(LowestPoint(*parsed.map));
    return root;
}

}  // namespace ballrun
