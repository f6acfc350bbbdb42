#include "game/level/panel_rivive.h"

#include "engine/anim/set_skin.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_stats.h"
#include "game/level/panel_pause.h"
#include "game/services/ads_manager.h"

namespace ballrun {

void PanelRivive::Reflect(engine::ComponentType<PanelRivive>& t) {
    t.Field("m_ball", &PanelRivive::m_ball).Field("m_textTime", &PanelRivive::m_textTime);
}

void PanelRivive::Awake() {
    m_subs += AdsManager::videoEndEvent.Subscribe(
        [this](const std::string& placement, bool paid) { OnVideoEnd(placement, paid); });
    m_subs += GameController::loadSavePointEvent.Subscribe(
        [this](const std::optional<engine::Vec2>&) { OnRevived(); });
    m_subs += PanelPause::shownEvent.Subscribe([this](bool shown) { OnPause(shown); });
}

void PanelRivive::Start() {
    if (auto* ball = m_ball.get()) engine::SetSkin(*ball, std::to_string(MainModel::currentSkin));
}

void PanelRivive::OnEnable() {
    LevelStats::panels.emplace_back("PanelRivive");
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

void PanelRivive::OnDisable() {
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void PanelRivive::OnDestroy() {
    m_subs.clear();
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void PanelRivive::SetTime(int time) {
    StopAllRoutines();
    StartRoutine(CountDown(time));
}

engine::Routine PanelRivive::CountDown(int time) {
    for (int t = time;; --t) {
        if (t <= 0) {
            GameController::FailLevel();
            if (GameAssetManager::api) GameAssetManager::api->OpenSceneMain(false);
            co_return;
        }
        if (auto* label = m_textTime.get()) label->SetText("(" + std::to_string(t) + ")");
        co_await engine::WaitSeconds(1.0f);
    }
}

void PanelRivive::RiviveOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    StopAllRoutines();
    // Refused (an ad is up, or no video: the HUD shows its notice): the panel stays, without
    // its countdown, and the player may try again or close it.
    if (!AdsManager::Instance || !AdsManager::Instance->ShowVideoReward(GameConstant::ADS_RIVIVE))
        return;
    m_waitingVideo = true;
    gameObject()->SetActive(false);
}

void PanelRivive::OnVideoEnd(const std::string& placement, bool paid) {
    if (!m_waitingVideo || placement != GameConstant::ADS_RIVIVE) return;
    m_waitingVideo = false;
    // Closed early or not shown: the ball is still dead, so the choices come back.
    if (!paid) gameObject()->SetActive(true);
}

void PanelRivive::OnRevived() {
    // A reward that came after its video's close revives the ball under the panel; once the
    // level has failed, home still comes.
    if (m_closing) return;
    m_waitingVideo = false;
    StopAllRoutines();
    gameObject()->SetActive(false);
}

void PanelRivive::OnPause(bool paused) {
    // The pause panel is smaller and see-through: this panel would show around and through it.
    if (m_closing || paused == m_pausedAway) return;
    m_pausedAway = paused;
    if (paused) m_scaleBeforePause = gameObject()->localScale();
    gameObject()->SetLocalScale(paused ? engine::Vec2{0.0f, 0.0f} : m_scaleBeforePause);
}

void PanelRivive::CloseOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    StopAllRoutines();
    m_closing = true;
    m_waitingVideo = false;
    gameObject()->SetLocalScale({0.0f, 0.0f});
    StartRoutine(FailAndGoHome());
}

engine::Routine PanelRivive::FailAndGoHome() {
    GameController::FailLevel();
    co_await engine::WaitSeconds(0.5f);
    if (GameAssetManager::api) GameAssetManager::api->OpenSceneMain(false);
}

}  // namespace ballrun
