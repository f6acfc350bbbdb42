// The Tiled project shipped with the levels (content/levels/ballrun.tiled-project, and its
// Tiled 1.8 twin objecttypes.json, both written by scripts/make-tiled-project.py): it lists
// every class a level uses, and every property it offers sets a field of its object.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/content/prefab_library.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "game/core/main_model.h"
#include "game/game_components.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kLevels = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels";

json Read(const fs::path& file) {
    return json::parse(test_support::ReadText(file), nullptr, false);
}

// Class name -> its members, from the project.
std::map<std::string, json> ProjectClasses() {
    std::map<std::string, json> out;
    json project = Read(kLevels / "ballrun.tiled-project");
    EXPECT_TRUE(project.is_object()) << "the project is JSON";
    for (const json& t : project.value("propertyTypes", json::array())) {
        if (t.value("type", "") != "class") continue;
        EXPECT_EQ(t["useAs"], json::array({"object"})) << t["name"];
        out[t["name"].get<std::string>()] = t["members"];
    }
    return out;
}

TEST(TiledProject, ListsEveryClassTheLevelsAndLevelPrefabsUse) {
    const auto classes = ProjectClasses();
    std::set<std::string> used;
    std::function<void(const json&)> walk = [&](const json& layers) {
        for (const json& l : layers) {
            walk(l.value("layers", json::array()));
            for (const json& o : l.value("objects", json::array()))
                used.insert(o.value("type", o.value("class", "")));
        }
    };
    for (const auto& e : fs::directory_iterator(kLevels))
        if (e.path().extension() == ".tmj") walk(Read(e.path())["layers"]);
    for (const auto& e : fs::directory_iterator(kLevels.parent_path() / "prefabs" / "level")) {
        const std::string name = e.path().stem().string();
        // Effects, the backdrop and the shooters' bullet are made by code, never placed in a
        // level.
        if (name.rfind("effect-", 0) != 0 && name != "Background" &&
            name != "ObjectMonsterFireBullet")
            used.insert(name);
    }
    used.erase("");
    for (const std::string& c : used)
        EXPECT_TRUE(classes.count(c)) << c << " is not in the project";

    // Tiled 1.8 reads the same classes as object types.
    json types = Read(kLevels / "objecttypes.json");
    ASSERT_TRUE(types.is_array());
    std::map<std::string, json> old;
    for (const json& t : types)
        old[t["name"].get<std::string>()] = t["properties"];
    EXPECT_EQ(old.size(), classes.size());
    for (const auto& [name, members] : classes)
        EXPECT_EQ(old[name], members) << name;
}

// One object of every class with every property the project offers, at its default value:
// the level builds, so no property names a field that is not there or has the wrong type.
TEST(TiledProject, EveryPropertyItOffersSetsAFieldOfItsObject) {
    engine::Engine eng;
    eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine::Time::Reset();
    test_support::ShippedResources resources;
    ballrun::RegisterGameComponents();
    EXPECT_TRUE(test_support::PutShippedPrefabFolder("content/prefabs/level"));
    engine::Scene* scene = engine::SceneManager::CreateEmptyScene("Level");
    json objects = json::array();
    int id = 0;
    for (const auto& [name, members] : ProjectClasses()) {
        json props = json::array();
        for (const json& m : members)
            props.push_back(m);
        ++id;
        objects.push_back({{"id", id},
                           {"name", name},
                           {"type", name},
                           {"x", 64 * id},
                           {"y", 320},
                           {"width", 64},
                           {"height", 64},
                           {"rotation", 0},
                           {"visible", true},
                           {"properties", props}});
    }
    json map = {{"type", "map"},
                {"orientation", "orthogonal"},
                {"width", 200},
                {"height", 20},
                {"tilewidth", 32},
                {"tileheight", 32},
                {"infinite", false},
                {"tilesets", json::array()},
                {"layers",
                 {{{"id", 1},
                   {"name", "l"},
                   {"type", "objectgroup"},
                   {"visible", true},
                   {"objects", objects}}}}};
    std::string error;
    engine::GameObject* root =
        engine::TiledLevelBuilder::Build(map.dump(), "levels/project.tmj", *scene, nullptr, &error);
    EXPECT_NE(root, nullptr) << error;
    engine::SceneManager::Shutdown();
    engine::PrefabLibrary::Clear();
    ballrun::MainModel::ResetForTests();
}

}  // namespace
