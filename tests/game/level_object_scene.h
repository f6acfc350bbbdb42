#pragma once
// The fixture the level-object tests share: a level scene with the game's components, the
// shipped prefabs and skeletons they name, real physics and tweens, and a sound manager whose
// sound players are noted the first frame each is seen.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/game_components.h"
#include "tests/test_support.h"

namespace test_support {

class LevelObjectScene : public ::testing::Test {
  protected:
    LevelObjectScene() {
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
    }
    // From SetUp, under ASSERT_NO_FATAL_FAILURE.
    void Open(std::initializer_list<const char*> prefabs,
              std::initializer_list<const char*> skeletons, std::vector<std::string> clips) {
        heard.clear();
        engine::Time::Reset();
        ballrun::MainModel::ResetForTests();
        ballrun::RegisterGameComponents();
        ASSERT_TRUE(PutShippedPrefabs(prefabs));
        for (const char* name : skeletons) {
            auto parsed = engine::SkeletonData::Parse(
                ReadSource(std::string("content/skeletons/") + name + ".json"));
            ASSERT_TRUE(parsed.Ok()) << name << ": " << parsed.error;
            engine::SkeletonLibrary::Put(name, parsed.data);
        }
        scene = engine::SceneManager::CreateEmptyScene("Level");
        auto* sound = engine::GameObject::Create("Sound")->AddComponent<ballrun::SoundManager>();
        sound->m_clips = std::move(clips);
        ballrun::MainModel::InitGameInfo();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        engine::Physics2D::ResetSettings();
        engine::PrefabLibrary::Clear();
        engine::SkeletonLibrary::Clear();
        ballrun::MainModel::ResetForTests();
    }

    engine::GameObject* Make(const char* prefab, engine::Vec2 at) {
        std::string error;
        engine::GameObject* o =
            engine::ObjectBuilder::InstantiatePrefab(prefab, nullptr, at, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    // A copy of `prefab` under `level`, named as a level would name it.
    engine::GameObject* Place(engine::GameObject* level, const char* prefab, const char* name) {
        engine::GameObject* o = Make(prefab, {0, 0});
        if (!o) return nullptr;
        o->SetParent(level);
        o->SetName(name);
        return o;
    }
    // A 10 × 10 map of 32-pixel tiles holding the one object given as Tiled JSON, built into
    // the scene; null (with a failure) when it does not build.
    engine::GameObject* BuildMap(const std::string& object, const std::string& source) {
        std::string map = R"({"type": "map", "orientation": "orthogonal", "width": 10,
          "height": 10, "tilewidth": 32, "tileheight": 32, "infinite": false, "tilesets": [],
          "layers": [{"id": 1, "name": "l", "type": "objectgroup", "visible": true,
          "opacity": 1, "x": 0, "y": 0, "objects": [)" +
                          object + "]}]}";
        std::string error;
        engine::GameObject* level =
            engine::TiledLevelBuilder::Build(map, source, *scene, nullptr, &error);
        EXPECT_NE(level, nullptr) << error;
        return level;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng.RunFrame(1.0 / 60);
            // Sound players live at least a frame: each is counted the first frame it is seen.
            for (auto* s : scene->FindObjectsOfType<engine::AudioSource>()) {
                if (s->gameObject()->name() == "heard") continue;
                s->gameObject()->SetName("heard");
                heard.push_back(s->clip);
            }
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    int Heard(const std::string& clip) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
    }
    // Plays until `done` holds, at most `limit` seconds; the seconds it took, or −1.
    template <class F>
    double Until(F done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return i / 60.0;
            Frames(1);
        }
        return -1.0;
    }
    // Looping sounds playing now.
    int Looping(const std::string& clip) const {
        int n = 0;
        for (auto* s : scene->FindObjectsOfType<engine::AudioSource>())
            n += s->clip == clip && s->loop;
        return n;
    }

    engine::Engine eng;
    engine::Scene* scene = nullptr;
    std::vector<std::string> heard;
};

}  // namespace test_support
