#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
    int framesWaited = 0;
};

struct State {
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::vector<std::shared_ptr<SceneLoader>> loaders;
    std::vector<std::string> history;
    std::unique_ptr<PendingLoad> pending;
};

State& S() {
    static State s;
    return s;
}

SceneLoader* FindLoader(std::string_view name) {
    for (auto& l : S().loaders)
        if (l->HasScene(name)) return l.get();
    return nullptr;
}

// The active scene goes, announced before and after.
void UnloadActive() {
    if (!S().active) return;
    std::string old = S().active->name();
    SceneManager::sceneUnloading.Raise(old);
    S().active.reset();
    SceneManager::sceneUnloaded.Raise(old);
}

bool Activate(const std::string& name) {
    SceneLoader* loader = FindLoader(name);
    if (!loader) {
        Log::Error("Scene '", name, "' couldn't be loaded: no such scene");
        return false;
    }
    UnloadActive();
    S().active = std::make_unique<Scene>(name);
    std::string error;
    if (!loader->BuildScene(*S().active, name, &error)) {
        Log::Error("Scene '", name, "' failed to build: ", error);
    }
    S().history.push_back(name);
    SceneManager::sceneLoaded.Raise(name);
    return true;
}

}  // namespace

Scene* SceneManager::activeScene() {
    return S().active.get();
}

Scene* SceneManager::persistentScene() {
    if (!S().persistent) S().persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return S().persistent.get();
}

LoadedScenes SceneManager::loadedScenes() {
    LoadedScenes out;
    if (S().persistent) out.Add(S().persistent.get());
    if (S().active) out.Add(S().active.get());
    return out;
}

void SceneManager::AddLoader(std::shared_ptr<SceneLoader> loader) {
    S().loaders.push_back(std::move(loader));
}

void SceneManager::RemoveLoader(const SceneLoader* loader) {
    std::erase_if(S().loaders, [loader](auto& l) { return l.get() == loader; });
}

bool SceneManager::HasScene(std::string_view name) {
    return FindLoader(name) != nullptr;
}

void SceneManager::LoadScene(std::string name) {
    S().pending = std::make_unique<PendingLoad>(PendingLoad{std::move(name), nullptr, 0});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!FindLoader(name)) {
        Log::Error("Scene '", name, "' couldn't be loaded: no such scene");
        op->isDone = true;
        op->failed = true;
        return op;
    }
    if (S().pending && S().pending->op) S().pending->op->failed = true;
    S().pending = std::make_unique<PendingLoad>(PendingLoad{std::move(name), op, 0});
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    return Activate(name);
}

Scene* SceneManager::CreateEmptyScene(std::string name) {
    UnloadActive();
    S().active = std::make_unique<Scene>(name);
    S().history.push_back(name);
    sceneLoaded.Raise(name);
    return S().active.get();
}

const std::vector<std::string>& SceneManager::history() {
    return S().history;
}

void SceneManager::ProcessEndOfFrame() {
    if (!S().pending) return;
    PendingLoad& p = *S().pending;
    if (!p.op) {
        std::string name = std::move(p.name);
        S().pending.reset();
        Activate(name);
        return;
    }
    // Three frames of simulated loading, then hold at 0.9 until allowed.
    if (p.op->progress < 0.9f) {
        ++p.framesWaited;
        p.op->progress = std::min(0.9f, 0.3f * static_cast<float>(p.framesWaited));
        if (p.op->progress < 0.9f) return;
    }
    if (!p.op->allowSceneActivation) return;
    auto op = p.op;
    std::string name = std::move(p.name);
    S().pending.reset();
    bool ok = Activate(name);
    op->progress = 1.0f;
    op->isDone = true;
    op->failed = !ok;
}

void SceneManager::Shutdown(bool dropLoaders) {
    S().pending.reset();
    S().active.reset();
    S().persistent.reset();
    S().history.clear();
    if (dropLoaders) S().loaders.clear();
}

}  // namespace engine
