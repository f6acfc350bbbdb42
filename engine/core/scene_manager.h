#pragma once
// Loading scenes by name. One active scene at a time plus the persistent scene that holds
// objects marked DontDestroyOnLoad. Loads take effect at the end of the frame that asked
// for them (never in the middle of a traversal): the old active scene is destroyed, the
// new one built from its loader, and `sceneLoaded` raised.
//
// Async loads report progress 0..0.9 over a few frames; while `allowSceneActivation` is
// false they hold at 0.9. Setting it true activates at the end of that frame.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

// Builds named scenes. The content layer provides one (resources and bundles).
class SceneLoader {
  public:
    virtual ~SceneLoader() = default;
    virtual bool HasScene(std::string_view name) const = 0;
    // Fills `scene` (already created and named). Returns false with `error` set on failure.
    virtual bool BuildScene(Scene& scene, std::string_view name, std::string* error) = 0;
};

struct AsyncOperation {
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
};

// The scenes a frame runs: at most the persistent one and the active one, held without
// allocating, since every physics query asks for them.
class LoadedScenes {
  public:
    Scene* const* begin() const { return m_scenes.data(); }
    Scene* const* end() const { return m_scenes.data() + m_count; }
    size_t size() const { return m_count; }
    void Add(Scene* s) { m_scenes[m_count++] = s; }

  private:
    std::array<Scene*, 2> m_scenes{};
    size_t m_count = 0;
};

class SceneManager {
  public:
    static Scene* activeScene();
    static Scene* persistentScene();
    // Persistent first, then the active scene.
    static LoadedScenes loadedScenes();

    static void AddLoader(std::shared_ptr<SceneLoader> loader);
    static void RemoveLoader(const SceneLoader* loader);
    static bool HasScene(std::string_view name);

    static void LoadScene(std::string name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    // Replaces the active scene at once (start-up, tests). Not from inside a traversal.
    static bool LoadSceneNow(const std::string& name);
    // An empty active scene (tests, tools).
    static Scene* CreateEmptyScene(std::string name);

    // Names of scenes loaded in this run, in order.
    static const std::vector<std::string>& history();

    static inline Event<const std::string&> sceneLoaded;
    static inline Event<const std::string&> sceneUnloading;
    // After the old active scene and all its objects are gone, before the next is built.
    static inline Event<const std::string&> sceneUnloaded;

    // Frame loop only: pending loads and activation.
    static void ProcessEndOfFrame();
    // Destroys every scene (shutdown, tests); loaders stay unless `dropLoaders`.
    static void Shutdown(bool dropLoaders = true);
};

}  // namespace engine
