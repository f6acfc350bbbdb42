#pragma once
// Decrypts the three content bundles at start-up, reports when they are loaded, switches
// between the home and level scenes and hands out level contents by name. Lives on the
// loading scene's service object for the whole run; the first one made is `api`.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace ballrun {

class GameAssetManager : public engine::Component {
  public:
    static inline GameAssetManager* api = nullptr;
    // Loading progress of the scene being opened, 0..1.
    static inline engine::Event<float> updateEvent;
    // The three bundles are loaded.
    static inline engine::Event<> completeEvent;
    // The bundles will never be ready: what failed (a resource and why; never a secret).
    static inline engine::Event<const std::string&> loadFailedEvent;

    static constexpr const char* kBundleSceneMain = "bundles/scene-main";
    static constexpr const char* kBundleSceneLevel = "bundles/scene-level";
    static constexpr const char* kBundleLevels = "bundles/levels";

    std::vector<uint8_t> m_seceneMain;
    std::vector<uint8_t> m_sceneLevel;
    std::vector<uint8_t> m_levels;
    std::shared_ptr<engine::AssetBundle> m_bundleSceneMain;
    std::shared_ptr<engine::AssetBundle> m_bundleSceneLevel;
    std::shared_ptr<engine::AssetBundle> m_bundleLevel;
    std::map<int, engine::ui::Sprite> m_avatars;
    int m_loadCount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenSceneMain(bool isAsync);
    engine::Routine LoadSceneMain(bool isAsync);
    void OpenSceneLevel(bool loading);
    engine::Routine LoadSceneLevel();
    // The level's content (Tiled map text), or null when the bundle has no such level.
    const std::string* GetLevel(const std::string& levelName) const;
    // Puts the skin's avatar on the image, decoding it once; with nativeSize the image takes
    // the picture's size. An avatar that cannot be decoded leaves the image as it was.
    void GetAvatar(int skin, engine::ui::Image* image, bool nativeSize);

    // Counts one decoded payload; the third starts the build (whatever the order).
    void DecodeBundleComplete();

    bool ready() const { return m_ready; }
    // Empty unless the bundles failed to load; then what failed, as loadFailedEvent said.
    const std::string& loadError() const { return m_loadError; }
    int buildsStarted() const { return m_buildsStarted; }

  private:
    engine::Routine LoadBundles();
    engine::Routine DecodeBundle(std::string text, int typeBundle);
    engine::Routine BuildBundles();
    engine::Routine ProgressTween(float from, float to, float seconds);
    void Fail(const std::string& what);
    engine::Routine LoadAvatar(int skin, engine::Handle<engine::ui::Image> image, bool nativeSize);

    bool m_ready = false;
    int m_buildsStarted = 0;
    std::string m_loadError;
};

}  // namespace ballrun
