#include "game/core/loading_scene.h"

#include <nlohmann/json.hpp>

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/content/parse_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"
#include "engine/ui/label.h"
#include "game/core/game_asset_manager.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/level/level_manager.h"
#include "game/services/ads_manager.h"

namespace ballrun {

void LoadingScene::Reflect(engine::ComponentType<LoadingScene>& t) {
    t.Field("m_process", &LoadingScene::m_process)
        .Field("m_storeConfig", &LoadingScene::m_storeConfig)
        .Field("m_message", &LoadingScene::m_message);
}

std::string LoadingScene::CheckedStoreConfig(const engine::TextAsset& asset) {
    const std::string name = asset.path.empty() ? std::string("(none set)") : asset.path;
    if (asset.text.empty()) {
        engine::Log::Error("The store catalogue '", name,
                           "' is missing or empty; the store lists nothing");
        return "{}";
    }
    auto doc = engine::ParseJson(asset.text);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("The store catalogue '", name,
                           "' is not a JSON object; the store lists nothing");
        return "{}";
    }
    return asset.text;
}

void LoadingScene::Start() {
    auto& platform = *engine::platform::Services::Get().platform;
    platform.SetNeverSleep(true);
    platform.SetTargetFrameRate(60);
    MainController::LoadConfig(CheckedStoreConfig(m_storeConfig));
    m_subs += GameAssetManager::updateEvent.Subscribe([this](float p) { OnProcessUpdate(p); });
    m_subs += GameAssetManager::completeEvent.Subscribe([this] { OnLoadResourceComplete(); });
    m_subs += GameAssetManager::loadFailedEvent.Subscribe(
        [this](const std::string& what) { OnLoadResourceFailed(what); });
    if (auto* message = m_message.get()) message->SetActive(false);
    if (GameAssetManager::api && !GameAssetManager::api->loadError().empty())
        OnLoadResourceFailed(GameAssetManager::api->loadError());
    if (engine::ui::Slider* bar = m_process.get()) {
        bar->SetValueWithoutNotify(0.0f);
        engine::Handle<engine::ui::Slider> handle(bar);
        engine::Tweens::Float(0.0f, 1.0f, kBarSeconds,
                              [handle](float v) {
                                  if (auto* s = handle.get()) s->SetValueWithoutNotify(v);
                              })
            .SetEase(engine::Ease::Linear)
            .SetTarget(this);
    }
}

void LoadingScene::OnDestroy() {
    m_subs.clear();
    engine::Tweens::Kill(this);
}

void LoadingScene::OnLoadResourceComplete() {
    if (!GameAssetManager::api) return;
    if (!MainModel::removeAds && AdsManager::Instance) AdsManager::Instance->LoadBaner();
    // Test play from the command line goes straight into the level scene.
    if (LevelManager::s_testLevel || MainModel::CheckForcePlayTutorial())
        GameAssetManager::api->OpenSceneLevel(true);
    else
        GameAssetManager::api->OpenSceneMain(true);
}

// The bar runs on its own fixed tween.
void LoadingScene::OnProcessUpdate(float) {}

void LoadingScene::OnLoadResourceFailed(const std::string& what) {
    engine::GameObject* message = m_message.get();
    if (!message) return;
    if (auto* label = message->GetComponentInChildren<engine::ui::Label>(true))
        label->SetText("<b>The game cannot start</b>\n<size=24>" + what + "</size>");
    message->SetActive(true);
}

}  // namespace ballrun
