#pragma once
// Three small content bundles, encrypted as the game ships them, put where GameAssetManager
// looks for them: a home scene, a level scene (each with one named object) and one level.

#include <string>

#include "engine/content/asset_bundle.h"
#include "engine/content/resources.h"
#include "engine/crypto/base64.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"

namespace test_bundles {

inline std::string Payload(const engine::AssetBundleDef& def) {
    return ballrun::GameUtils::EncryptString(
        engine::crypto::Base64::Encode(engine::AssetBundle::Write(def)),
        ballrun::GameConstant::DECODE_STRING(), 256);
}

inline void PutTestBundles() {
    engine::AssetBundleDef main, level, levels;
    main.sceneBundle = true;
    main.scenePaths = {"scenes/Home.json"};
    main.assets["scenes/Home.json"] = R"({"objects": [{"name": "home"}]})";
    level.sceneBundle = true;
    level.scenePaths = {"scenes/Level.json"};
    level.assets["scenes/Level.json"] = R"({"objects": [{"name": "level"}]})";
    levels.assets["level-0"] = "{\"tiled\": true}";
    using ballrun::GameAssetManager;
    engine::Resources::Put(GameAssetManager::kBundleSceneMain, Payload(main));
    engine::Resources::Put(GameAssetManager::kBundleSceneLevel, Payload(level));
    engine::Resources::Put(GameAssetManager::kBundleLevels, Payload(levels));
}

}  // namespace test_bundles
