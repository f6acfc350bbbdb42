#include "engine/content/prefab_library.h"

#include <map>

#include "engine/content/asset_bundle.h"
#include "engine/content/parse_json.h"
#include "engine/content/resources.h"

namespace engine {
namespace {
std::map<std::string, nlohmann::json, std::less<>>& Cache() {
    static std::map<std::string, nlohmann::json, std::less<>> cache;
    return cache;
}
}  // namespace

const nlohmann::json* PrefabLibrary::Find(std::string_view name, std::string* error) {
    if (auto it = Cache().find(name); it != Cache().end()) return &it->second;
    std::string path = PathOf(name);
    std::optional<std::string> text = AssetBundle::LoadFromBundlesOrFile(path);
    if (!text) {
        if (error) *error = "no prefab named '" + std::string(name) + "'";
        return nullptr;
    }
    std::string parseError;
    auto doc = ParseJson(*text, &parseError);
    if (doc.is_discarded()) {
        if (error) *error = "prefab '" + std::string(name) + "': " + parseError;
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
        if (error) *error = "prefab '" + std::string(name) + "' is not valid prefab JSON";
        return nullptr;
    }
    auto [it, inserted] = Cache().emplace(std::string(name), std::move(doc["root"]));
    return &it->second;
}

void PrefabLibrary::Put(std::string name, nlohmann::json root) {
    Cache()[std::move(name)] = std::move(root);
}
void PrefabLibrary::Clear() {
    Cache().clear();
}

}  // namespace engine
