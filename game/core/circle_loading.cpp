#include "game/core/circle_loading.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/core/main_controller.h"
#include "game/core/sound_manager.h"
#include "game/services/ads_manager.h"

namespace ballrun {

void CircleLoading::Reflect(engine::ComponentType<CircleLoading>& t) {
    t.Field("m_fader", &CircleLoading::m_fader);
}

void CircleLoading::Awake() {
    if (auto* fader = m_fader.get()) m_shown = fader->activeSelf();
    m_subs += MainController::activeLoadingEvent.Subscribe([this](bool a) { OnActive(a); });
}

void CircleLoading::OnDestroy() {
    m_subs.clear();
    StopAllRoutines();
}

void CircleLoading::OnActive(bool active) {
    if (m_shown == active) return;
    if (active) {
        m_activeMusic = SoundManager::IsMusicOn();
        m_activeSound = SoundManager::IsSoundOn();
    }
    m_shown = active;
    if (auto* fader = m_fader.get()) fader->SetActive(active);
    StopAllRoutines();
    // Silenced, not switched off: the switches stay the player's, stored and shown as they
    // chose, so what was on comes back and a switch changed under the cover is kept.
    SoundManager::Silence(active);
    if (active) StartRoutine(WaitStop());
}

engine::Routine CircleLoading::WaitStop() {
    // Real time: the pause panel stops game time and may be what asked for the ad.
    co_await engine::WaitRealtime(kSafetySeconds);
    OnActive(false);
    if (AdsManager::Instance) AdsManager::Instance->Reset();
}

}  // namespace ballrun
