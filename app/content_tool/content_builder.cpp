#include "app/content_tool/content_builder.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/content_tool/avatar_painter.h"
#include "app/content_tool/icon_painter.h"
#include "engine/audio/sound_builder.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/parse_json.h"
#include "engine/content/tiled_map.h"
#include "engine/content/tiled_templates.h"
#include "engine/core/file_io.h"
#include "engine/crypto/base64.h"
#include "game/core/game_utils.h"
#include "game/core/store_config.h"

namespace ballrun::tools {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Content sources are small, but textures and sounds may run to megabytes.
bool ReadFile(const fs::path& p, std::string& out) {
    std::string error;
    return engine::ReadSmallFile(p, out, error, std::size_t{256} << 20);
}

bool WriteFile(const fs::path& p, const std::string& data, ContentBuildResult& r) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            r.errors.push_back(p.string() + ": cannot write");
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        r.errors.push_back(p.string() + ": cannot write (" + ec.message() + ")");
        return false;
    }
    r.written.push_back(p.string());
    return true;
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Validates a JSON source and returns its text, or records an error naming the file.
bool ReadJson(const fs::path& p, json& doc, std::string& text, ContentBuildResult& r) {
    if (!ReadFile(p, text)) {
        r.errors.push_back(p.string() + ": cannot read");
        return false;
    }
    std::string error;
    doc = engine::ParseJson(text, &error);
    if (doc.is_discarded()) {
        r.errors.push_back(p.string() + ": " + error);
        return false;
    }
    return true;
}

std::string Encrypted(const std::vector<uint8_t>& bytes, const std::string& pass) {
    return GameUtils::EncryptString(engine::crypto::Base64::Encode(bytes), pass, 256);
}

// Adds the scenes and prefabs a manifest entry names to a bundle definition.
void AddManifestEntry(const fs::path& src, const json& entry, engine::AssetBundleDef& def,
                      ContentBuildResult& r) {
    if (entry.contains("scenes") && entry["scenes"].is_array()) {
        for (auto& s : entry["scenes"]) {
            if (!s.is_string()) continue;
            std::string rel = s.get<std::string>();
            json doc;
            std::string text;
            if (!ReadJson(src / rel, doc, text, r)) continue;
            if (!doc.contains("objects") || !doc["objects"].is_array()) {
                r.errors.push_back((src / rel).string() + ": a scene needs \"objects\": [...]");
                continue;
            }
            def.sceneBundle = true;
            def.scenePaths.push_back(rel);
            def.assets[rel] = text;
        }
    }
    if (entry.contains("prefabs") && entry["prefabs"].is_array()) {
        for (auto& s : entry["prefabs"]) {
            if (!s.is_string()) continue;
            fs::path dir = src / s.get<std::string>();
            for (auto& p : FilesIn(dir, ".json")) {
                json doc;
                std::string text;
                if (!ReadJson(p, doc, text, r)) continue;
                if (!doc.contains("root") || !doc["root"].is_object()) {
                    r.errors.push_back(p.string() + ": a prefab needs \"root\": {...}");
                    continue;
                }
                def.assets["prefabs/" + p.filename().string()] = text;
            }
        }
    }
}

}  // namespace

ContentBuildResult BuildContent(const fs::path& src, const fs::path& out, const std::string& pass) {
    ContentBuildResult r;
    json manifest;
    std::string manifestText;
    if (!ReadJson(src / "bundles.json", manifest, manifestText, r)) return r;

    // Scene bundles.
    const std::pair<const char*, const char*> sceneBundles[] = {
        {"scene-main", "bundles/scene-main"}, {"scene-level", "bundles/scene-level"}};
    for (auto [key, resource] : sceneBundles) {
        engine::AssetBundleDef def;
        if (!manifest.contains(key) || !manifest[key].is_object()) {
            r.errors.push_back((src / "bundles.json").string() + ": missing \"" + key + "\"");
            continue;
        }
        AddManifestEntry(src, manifest[key], def, r);
        if (def.scenePaths.empty())
            r.errors.push_back((src / "bundles.json").string() + ": \"" + key +
                               "\" lists no scene");
        WriteFile(out / resource, Encrypted(engine::AssetBundle::Write(def), pass), r);
    }

    // Level contents: every levels/NAME.tmj under the asset name "level-NAME".
    {
        engine::AssetBundleDef def;
        for (auto& p : FilesIn(src / "levels", ".tmj")) {
            std::string text;
            if (!ReadFile(p, text)) {
                r.errors.push_back(p.string() + ": cannot read");
                continue;
            }
            std::string error;
            json doc = engine::ParseJson(text, &error);
            if (doc.is_discarded()) {
                r.errors.push_back(p.string() + ": " + error);
                continue;
            }
            // Templates are written out here: the game has no files beside a bundled map.
            const std::string before = doc.dump();
            if (!engine::TiledTemplates::Expand(
                    doc, engine::TiledTemplates::FilesIn(p.parent_path()), &error)) {
                r.errors.push_back(p.string() + ": " + error);
                continue;
            }
            auto parsed = engine::TiledMap::FromJson(doc);
            if (!parsed.map) {
                r.errors.push_back(p.string() + ": " + parsed.error);
                continue;
            }
            const std::string after = doc.dump();
            def.assets["level-" + p.stem().string()] = after == before ? text : after;
        }
        WriteFile(out / "bundles/levels", Encrypted(engine::AssetBundle::Write(def), pass), r);
    }

    // Loose resources: scenes and prefabs that live outside the bundles (the loading scene).
    if (manifest.contains("loose") && manifest["loose"].is_object()) {
        engine::AssetBundleDef loose;
        AddManifestEntry(src, manifest["loose"], loose, r);
        for (auto& [name, text] : loose.assets)
            WriteFile(out / name, text, r);
    }

    // Skeletons and textures are loose resources shared by every scene.
    for (auto& p : FilesIn(src / "skeletons", ".json")) {
        json doc;
        std::string text;
        if (ReadJson(p, doc, text, r)) WriteFile(out / "skeletons" / p.filename(), text, r);
    }
    for (auto& p : FilesIn(src / "textures", ".png")) {
        std::string bytes;
        if (ReadFile(p, bytes))
            WriteFile(out / "textures" / p.filename(), bytes, r);
        else
            r.errors.push_back(p.string() + ": cannot read");
    }

    // Interface pictures painted from skeletons.
    for (auto& p : FilesIn(src / "icons", ".json")) {
        std::string recipe, error;
        if (!ReadFile(p, recipe)) {
            r.errors.push_back(p.string() + ": cannot read");
            continue;
        }
        std::vector<uint8_t> png = PaintIcon(src, recipe, &error);
        if (png.empty()) {
            r.errors.push_back(p.string() + ": " + error);
            continue;
        }
        WriteFile(out / "textures" / (p.stem().string() + ".png"),
                  std::string(png.begin(), png.end()), r);
    }

    // Catalogues other than the store's (the room's) are loose text resources too.
    for (auto& p : FilesIn(src / "catalogue", ".json")) {
        if (p.filename() == "store.json") continue;
        json doc;
        std::string text;
        if (ReadJson(p, doc, text, r)) WriteFile(out / "catalogue" / p.filename(), text, r);
    }

    // The store catalogue and the avatars of every skin it or the skin list names.
    std::string catalogue;
    fs::path cataloguePath = src / "catalogue/store.json";
    if (!ReadFile(cataloguePath, catalogue)) {
        r.errors.push_back(cataloguePath.string() + ": cannot read");
    } else if (engine::ParseJson(catalogue).is_discarded()) {
        r.errors.push_back(cataloguePath.string() + ": not valid JSON");
    } else {
        WriteFile(out / "catalogue/store.json", catalogue, r);
        StoreConfig config = StoreConfig::Parse(catalogue);
        std::set<int> skins = {3};
        for (auto& s : config.premium_skins)
            skins.insert(s.skin);
        for (auto& s : config.coin_skins)
            skins.insert(s.skin);
        for (auto& s : config.rescue_skins)
            skins.insert(s.skin);
        for (int skin : skins) {
            std::string error;
            std::vector<uint8_t> png = PaintAvatar(src, skin, &error);
            if (png.empty()) {
                r.errors.push_back("avatar of skin " + std::to_string(skin) + ": " + error);
                continue;
            }
            WriteFile(out / ("avatars/avatar-" + std::to_string(skin) + ".png"),
                      Encrypted(png, pass), r);
        }
    }

    // Sounds.
    std::string soundError;
    if (!engine::audio::BuildSoundDirectory(src / "sounds", out / "sounds", &soundError))
        r.errors.push_back(soundError);

    r.ok = r.errors.empty();
    return r;
}

}  // namespace ballrun::tools
