#include "game/core/game_asset_manager.h"

#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/crypto/base64.h"
#include "engine/render/png_io.h"
#include "engine/render/render_system.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"

namespace ballrun {

using engine::Routine;
using engine::WaitFrame;
using engine::WaitSeconds;
using engine::WaitUntil;

void GameAssetManager::Awake() {
    if (!api) api = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameAssetManager::Start() {
    StartRoutine(LoadBundles());
}

void GameAssetManager::OnDestroy() {
    if (api == this) api = nullptr;
}

namespace {

const char* BundlePath(int typeBundle) {
    switch (typeBundle) {
        case 1:
            return GameAssetManager::kBundleSceneMain;
        case 2:
            return GameAssetManager::kBundleSceneLevel;
        default:
            return GameAssetManager::kBundleLevels;
    }
}

}  // namespace

void GameAssetManager::Fail(const std::string& what) {
    // The first failure is the one to report; the others follow from the same cause.
    if (!m_loadError.empty()) return;
    m_loadError = what;
    engine::Log::Error("Content cannot be loaded: ", what);
    loadFailedEvent.Raise(m_loadError);
}

Routine GameAssetManager::LoadBundles() {
    co_await WaitSeconds(0.1f);
    m_loadCount = 0;
    for (int typeBundle = 1; typeBundle <= 3; ++typeBundle) {
        auto task = engine::Resources::LoadTextAsync(BundlePath(typeBundle));
        co_await WaitUntil([&task] { return task.done(); });
        if (task.failed()) {
            Fail(task.error());
            co_return;
        }
        StartRoutine(DecodeBundle(task.value(), typeBundle));
    }
}

Routine GameAssetManager::DecodeBundle(std::string text, int typeBundle) {
    auto task = GameUtils::DecryptString(text, GameConstant::DECODE_STRING(), 256);
    text.clear();
    co_await WaitUntil([&task] { return task.done(); });
    // The reasons name the payload's fault, never the pass phrase.
    if (task.failed()) {
        Fail(std::string(BundlePath(typeBundle)) + " cannot be decrypted: " + task.error());
        co_return;
    }
    auto bytes = engine::crypto::Base64::Decode(task.value());
    if (!bytes.ok) {
        Fail(std::string(BundlePath(typeBundle)) + " decrypts to text that is not Base64");
        co_return;
    }
    switch (typeBundle) {
        case 1:
            m_seceneMain = std::move(bytes.value);
            break;
        case 2:
            m_sceneLevel = std::move(bytes.value);
            break;
        case 3:
            m_levels = std::move(bytes.value);
            break;
        default:
            co_return;
    }
    DecodeBundleComplete();
}

void GameAssetManager::DecodeBundleComplete() {
    ++m_loadCount;
    if (m_loadCount > 2 && m_buildsStarted == 0) {
        ++m_buildsStarted;
        StartRoutine(BuildBundles());
    }
}

Routine GameAssetManager::BuildBundles() {
    std::vector<uint8_t>* bytes[] = {&m_seceneMain, &m_sceneLevel, &m_levels};
    std::shared_ptr<engine::AssetBundle>* bundles[] = {&m_bundleSceneMain, &m_bundleSceneLevel,
                                                       &m_bundleLevel};
    for (int i = 0; i < 3; ++i) {
        auto task = engine::AssetBundle::LoadFromMemoryAsync(std::move(*bytes[i]));
        co_await WaitUntil([&task] { return task.done(); });
        if (task.failed()) {
            Fail(std::string(BundlePath(i + 1)) + " is not a content bundle: " + task.error());
            co_return;
        }
        *bundles[i] = task.value();
    }
    m_sceneLevel.clear();
    m_levels.clear();
    m_seceneMain.clear();
    m_ready = true;
    completeEvent.Raise();
}

void GameAssetManager::OpenSceneMain(bool isAsync) {
    StartRoutine(LoadSceneMain(isAsync));
}

Routine GameAssetManager::LoadSceneMain(bool isAsync) {
    co_await WaitFrame();
    if (!m_bundleSceneMain || !m_bundleSceneMain->isStreamedSceneAssetBundle() ||
        m_bundleSceneMain->GetAllScenePaths().empty())
        co_return;
    std::string name =
        engine::AssetBundle::SceneNameFromPath(m_bundleSceneMain->GetAllScenePaths().front());
    if (!isAsync) {
        engine::SceneManager::LoadScene(name);
        co_return;
    }
    auto op = engine::SceneManager::LoadSceneAsync(name);
    op->allowSceneActivation = false;
    while (!op->isDone) {
        if (op->progress >= 0.9f) {
            // One raise of 1 before activation, not a computed value next to it.
            updateEvent.Raise(1.0f);
            op->allowSceneActivation = true;
        } else {
            updateEvent.Raise(op->progress * 0.2f / 0.9f + 0.8f);
        }
        co_await WaitFrame();
    }
}

void GameAssetManager::OpenSceneLevel(bool loading) {
    if (loading) StartRoutine(ProgressTween(0.8f, 1.0f, 0.5f));
    StartRoutine(LoadSceneLevel());
}

Routine GameAssetManager::ProgressTween(float from, float to, float seconds) {
    double start = engine::Time::time();
    for (;;) {
        float t = static_cast<float>((engine::Time::time() - start) / seconds);
        if (t >= 1.0f) break;
        updateEvent.Raise(from + (to - from) * t);
        co_await WaitFrame();
    }
    updateEvent.Raise(to);
}

Routine GameAssetManager::LoadSceneLevel() {
    co_await WaitFrame();
    if (!m_bundleSceneLevel || !m_bundleSceneLevel->isStreamedSceneAssetBundle() ||
        m_bundleSceneLevel->GetAllScenePaths().empty())
        co_return;
    engine::SceneManager::LoadScene(
        engine::AssetBundle::SceneNameFromPath(m_bundleSceneLevel->GetAllScenePaths().front()));
}

const std::string* GameAssetManager::GetLevel(const std::string& levelName) const {
    if (!m_bundleLevel) return nullptr;
    return m_bundleLevel->LoadAsset("level-" + levelName);
}

}  // namespace ballrun

namespace ballrun {

void GameAssetManager::GetAvatar(int skin, engine::ui::Image* image, bool nativeSize) {
    StartRoutine(LoadAvatar(skin, image, nativeSize));
}

engine::Routine GameAssetManager::LoadAvatar(int skin, engine::Handle<engine::ui::Image> image,
                                             bool nativeSize) {
    auto put = [&image, nativeSize](const engine::ui::Sprite& sprite) {
        if (engine::ui::Image* img = image.get()) {
            img->SetSprite(sprite);
            if (nativeSize) img->SetNativeSize();
        }
    };
    if (auto it = m_avatars.find(skin); it != m_avatars.end()) {
        put(it->second);
        co_return;
    }
    std::string path = "avatars/avatar-" + std::to_string(skin) + ".png";
    std::string payload = co_await engine::Resources::LoadTextAsync(path);
    std::string plain =
        co_await GameUtils::DecryptString(payload, GameConstant::DECODE_STRING(), 256);
    auto bytes = engine::crypto::Base64::Decode(plain);
    if (!bytes.ok) co_return;
    auto picture = engine::DecodePng(bytes.value);
    engine::RenderSystem* renderer = engine::RenderSystem::Current();
    if (!picture || !renderer) co_return;
    // Another request for the same skin may have finished first: its sprite wins.
    if (auto it = m_avatars.find(skin); it != m_avatars.end()) {
        put(it->second);
        co_return;
    }
    engine::TextureId id = renderer->textures().Add(std::move(*picture), path);
    engine::ui::Sprite sprite = engine::ui::Sprite::FromTexture(renderer->textures(), id);
    m_avatars.emplace(skin, sprite);
    put(sprite);
}

}  // namespace ballrun
