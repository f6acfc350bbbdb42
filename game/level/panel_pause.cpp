#include "game/level/panel_pause.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_stats.h"
#include "game/services/ads_manager.h"

namespace ballrun {

void PanelPause::Reflect(engine::ComponentType<PanelPause>& t) {
    t.Field("m_music", &PanelPause::m_music)
        .Field("m_sound", &PanelPause::m_sound)
        .Field("m_vibration", &PanelPause::m_vibration);
}

void PanelPause::Start() {
    if (auto* t = m_music.get()) t->SetIsOnWithoutNotify(SoundManager::IsMusicOn());
    if (auto* t = m_sound.get()) t->SetIsOnWithoutNotify(SoundManager::IsSoundOn());
}

void PanelPause::OnEnable() {
    LevelStats::panels.emplace_back("PanelPause");
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
    engine::Time::SetTimeScale(0.0f);
    shownEvent.Raise(true);
}

void PanelPause::OnDisable() {
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
    engine::Time::SetTimeScale(1.0f);
    shownEvent.Raise(false);
}

void PanelPause::OnDestroy() {
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void PanelPause::RestartOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (auto* scene = engine::SceneManager::activeScene())
        engine::SceneManager::LoadScene(scene->name());
}

void PanelPause::HomeOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    GameController::QuitLevel();
}

void PanelPause::CloseOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    gameObject()->SetActive(false);
}

void PanelPause::SkipLevelOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (AdsManager::Instance) AdsManager::Instance->ShowVideoReward(GameConstant::ADS_SKIP_LEVEL);
}

void PanelPause::MusicOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (auto* t = m_music.get()) SoundManager::MuteMusic(!t->isOn());
}

void PanelPause::SoundOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (auto* t = m_sound.get()) SoundManager::MuteSound(!t->isOn());
}

void PanelPause::VibrationOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
}

}  // namespace ballrun
