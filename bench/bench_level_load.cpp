// What a level of many objects costs to load, and a long terrain outline to cut into pieces
// for the physics: both must grow linearly with the size of the map.
//
// BM_LevelLoadCoins/N: a map of N coins (plus its ball and exit) parsed, checked and built by
// the game's level loader into a fresh scene, then the scene torn down; `per_object` is
// the time per coin (seconds). BM_TerrainDecomposition/N: an N-point wavy terrain outline cut into
// convex pieces (`per_point`, seconds). Compare the per-item figures across sizes: equal means
// linear.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/parse_json.h"
#include "engine/content/prefab_library.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_system.h"
#include "game/game_components.h"
#include "game/level/level_loader.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string CoinMap(int coins) {
    json objects = json::array();
    auto point = [&](int id, const char* cls, double x, double y) {
        objects.push_back({{"id", id},
                           {"name", cls},
                           {"type", cls},
                           {"x", x},
                           {"y", y},
                           {"point", true},
                           {"visible", true}});
    };
    point(1, "ball", 96, 600);
    point(2, "Home", 3000, 600);
    objects.push_back({{"id", 3},
                       {"name", "floor"},
                       {"type", "Ground"},
                       {"x", 0},
                       {"y", 640},
                       {"width", 6400},
                       {"height", 128},
                       {"visible", true}});
    for (int i = 0; i < coins; ++i)
        point(10 + i, "Coin", 256 + (i % 2000) * 3.0, 600 - (i / 2000) * 8.0);
    json map = {{"type", "map"},
                {"orientation", "orthogonal"},
                {"width", 200},
                {"height", 24},
                {"tilewidth", 32},
                {"tileheight", 32},
                {"infinite", false},
                {"tilesets", json::array()},
                {"layers",
                 {{{"id", 1},
                   {"name", "level"},
                   {"type", "objectgroup"},
                   {"visible", true},
                   {"objects", objects}}}}};
    return map.dump();
}

void PutShippedPrefabs() {
    const fs::path dir = fs::path(BALLRUN_SOURCE_DIR) / "content" / "prefabs" / "level";
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string text, error;
        if (!engine::ReadSmallFile(e.path(), text, error)) continue;
        engine::PrefabLibrary::Put(e.path().stem().string(), engine::ParseJson(text)["root"]);
    }
}

void BM_LevelLoadCoins(benchmark::State& state) {
    engine::Engine eng;
    eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine::Resources::SetRoot(BALLRUN_RESOURCES_DIR);
    ballrun::RegisterGameComponents();
    PutShippedPrefabs();
    const int coins = static_cast<int>(state.range(0));
    const std::string text = CoinMap(coins);
    for (auto _ : state) {
        engine::Scene* scene = engine::SceneManager::CreateEmptyScene("Level");
        engine::GameObject* holder = scene->CreateObject("LevelManager");
        std::string error;
        if (!ballrun::LevelLoader::LoadText(text, "levels/coins.tmj", nullptr, *holder, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::SceneManager::Shutdown();
    }
    state.counters["per_object"] = benchmark::Counter(
        coins, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::PrefabLibrary::Clear();
}
BENCHMARK(BM_LevelLoadCoins)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<engine::Vec2> Terrain(int n) {
    std::vector<engine::Vec2> p;
    for (int i = 0; i < n - 2; ++i) {
        const float x = 0.05f * static_cast<float>(i);
        p.push_back({x, 3.0f + std::sin(x * 3.0f) + 0.3f * std::sin(x * 17.0f)});
    }
    p.push_back({0.05f * static_cast<float>(n - 3), 0});
    p.push_back({0, 0});
    return p;
}

void BM_TerrainDecomposition(benchmark::State& state) {
    const std::vector<engine::Vec2> outline = Terrain(static_cast<int>(state.range(0)));
    size_t pieces = 0;
    for (auto _ : state) {
        engine::ConvexDecomposition d = engine::ConvexDecomposition::Of(outline);
        pieces = d.pieces.size();
        benchmark::DoNotOptimize(d);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(outline.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TerrainDecomposition)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
