// Start-up cost: reading, decrypting and building the three shipped bundles until the
// bundle manager reports them ready.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/content/asset_bundle.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/core/game_asset_manager.h"

static void BM_ShippedBundlesToComplete(benchmark::State& state) {
    engine::Resources::SetRoot(BALLRUN_RESOURCES_DIR);
    int64_t frames = 0;
    for (auto _ : state) {
        engine::Time::Reset();
        engine::Engine eng;
        engine::SceneManager::CreateEmptyScene("Loading");
        bool done = false;
        int64_t passFrames = 0;
        auto sub = ballrun::GameAssetManager::completeEvent.Subscribe([&] { done = true; });
        engine::GameObject::Create("Services")->AddComponent<ballrun::GameAssetManager>();
        // Game time runs as fast as the work allows; the 0.1 s start delay costs frames only.
        while (!done && passFrames < 100000) {
            engine::MainThreadQueue::WaitForWork();
            eng.RunFrame(1.0 / 60);
            ++passFrames;
        }
        frames += passFrames;
        if (!done) state.SkipWithError("bundles never completed");
        engine::SceneManager::Shutdown();
        engine::AssetBundle::UnloadAll();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShippedBundlesToComplete)->Unit(benchmark::kMillisecond);
