#include "game/core/application_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"
#include "game/core/main_model.h"
#include "game/services/ads_manager.h"

namespace ballrun {

void ApplicationManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    m_pauseSub = engine::platform::Services::Get().platform->pauseEvent.Subscribe(
        [this](bool pause) { OnApplicationPause(pause); });
}

void ApplicationManager::OnDestroy() {
    m_pauseSub.reset();
}

void ApplicationManager::OnApplicationPause(bool pause) {
    if (pause) return;
    if (MainModel::levelShowInterstitialResume < MainModel::GetMapLevel() && AdsManager::Instance)
        AdsManager::Instance->ShowInterstitial();
}

}  // namespace ballrun
