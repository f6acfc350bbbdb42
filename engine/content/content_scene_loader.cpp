#include "engine/content/content_scene_loader.h"

#include <nlohmann/json.hpp>

#include "engine/content/asset_bundle.h"
#include "engine/content/object_builder.h"
#include "engine/content/parse_json.h"
#include "engine/content/resources.h"

namespace engine {
namespace {
std::string LoosePath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}
}  // namespace

bool ContentSceneLoader::HasScene(std::string_view name) const {
    for (auto& b : AssetBundle::loaded())
        if (b->isStreamedSceneAssetBundle() && b->FindSceneByName(name)) return true;
    return Resources::Exists(LoosePath(name));
}

bool ContentSceneLoader::BuildScene(Scene& scene, std::string_view name, std::string* error) {
    std::optional<std::string> text;
    std::string source;
    for (auto& b : AssetBundle::loaded()) {
        if (!b->isStreamedSceneAssetBundle()) continue;
        if (const std::string* s = b->FindSceneByName(name)) {
            text = *s;
            source = "scene '" + std::string(name) + "' (bundle)";
            break;
        }
    }
    if (!text) {
        text = Resources::LoadText(LoosePath(name));
        source = LoosePath(name);
    }
    if (!text) {
        if (error) *error = "scene '" + std::string(name) + "' not found";
        return false;
    }
    std::string parseError;
    auto doc = ParseJson(*text, &parseError);
    if (doc.is_discarded()) {
        if (error) *error = source + ": " + parseError;
        return false;
    }
    return ObjectBuilder::BuildScene(doc, scene, source, error);
}

}  // namespace engine
