#pragma once
// Our content archive: named assets (text or bytes) and, for a scene bundle, the paths of
// the scenes it holds (the first is the bundle's main scene; a scene's name is the file
// name of its path without directory and extension). Loaded bundles stay for the run.
//
// Byte layout, little-endian:
//   "BRBUNDLE" (8 bytes), u32 version = 1, u32 flags (bit 0: scene bundle),
//   u32 scene count, then per scene: u32 length, path bytes,
//   u32 asset count, then per asset: u32 name length, name, u32 data length, data.
// Scene assets are stored under their scene path.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"

namespace engine {

struct AssetBundleDef {
    bool sceneBundle = false;
    std::vector<std::string> scenePaths;
    std::map<std::string, std::string> assets;
};

class AssetBundle {
  public:
    static std::vector<uint8_t> Write(const AssetBundleDef& def);
    // Parses and registers the bundle among the loaded ones. Null with `error` on bad bytes.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const uint8_t> bytes,
                                                       std::string* error = nullptr);
    // The same, completing in a later frame on the main thread.
    static Task<std::shared_ptr<AssetBundle>> LoadFromMemoryAsync(std::vector<uint8_t> bytes);
    static const std::vector<std::shared_ptr<AssetBundle>>& loaded();
    // The asset at `path` from the first loaded bundle that has it, else the loose resource.
    static std::optional<std::string> LoadFromBundlesOrFile(std::string_view path);
    static void UnloadAll();
    // Parses without registering (the content tool's inspect).
    static std::shared_ptr<AssetBundle> Parse(std::span<const uint8_t> bytes, std::string* error);

    bool isStreamedSceneAssetBundle() const { return m_sceneBundle; }
    const std::vector<std::string>& GetAllScenePaths() const { return m_scenePaths; }
    bool Contains(std::string_view name) const { return m_assets.count(std::string(name)) > 0; }
    const std::string* LoadAsset(std::string_view name) const;
    std::vector<std::string> assetNames() const;

    // "scenes/Home.json" -> "Home".
    static std::string SceneNameFromPath(std::string_view path);
    const std::string* FindSceneByName(std::string_view sceneName) const;

  private:
    bool m_sceneBundle = false;
    std::vector<std::string> m_scenePaths;
    std::map<std::string, std::string> m_assets;
};

}  // namespace engine
