#include "game/level/game_play_scene.h"

#include <algorithm>
#include <utility>

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/no_video_notice.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/level/panel_rivive.h"
#include "game/services/ads_manager.h"

namespace ballrun {

void GamePlayScene::Reflect(engine::ComponentType<GamePlayScene>& t) {
    t.Field("m_avatar", &GamePlayScene::m_avatar)
        .Field("m_textPoint", &GamePlayScene::m_textPoint)
        .Field("m_sliderPoint", &GamePlayScene::m_sliderPoint)
        .Field("m_panelPause", &GamePlayScene::m_panelPause)
        .Field("m_panelRivive", &GamePlayScene::m_panelRivive)
        .Field("m_maskObject", &GamePlayScene::m_maskObject)
        .Field("m_mask", &GamePlayScene::m_mask)
        .Field("m_healthProgress", &GamePlayScene::m_healthProgress)
        .Field("m_starTarget", &GamePlayScene::m_starTarget)
        .Field("m_ballTarget", &GamePlayScene::m_ballTarget)
        .Field("m_bossTarget", &GamePlayScene::m_bossTarget)
        .Field("m_keyTarget", &GamePlayScene::m_keyTarget)
        .Field("m_textKey", &GamePlayScene::m_textKey)
        .Field("m_textHeart", &GamePlayScene::m_textHeart)
        .Field("m_noVideoAds", &GamePlayScene::m_noVideoAds)
        .Field("m_effectKey", &GamePlayScene::m_effectKey)
        .Field("m_panelBoostItems", &GamePlayScene::m_panelBoostItems)
        .Field("m_objectTreasureKeys", &GamePlayScene::m_objectTreasureKeys)
        .Field("m_spriteKeys", &GamePlayScene::m_spriteKeys);
}

void GamePlayScene::Awake() {
    if (!MainController::ConfigLoaded()) return;
    m_configured = true;
    // The panel hears the boss's offers from now on, while it is still hidden.
    if (auto* panel = m_panelBoostItems.get()) panel->Init();
    m_subs += GameController::initUIEvent.Subscribe([this](int m) { InitUI(m); });
    m_subs += GameController::updatePointEvent.Subscribe([this](int r) { OnUpdatePoint(r); });
    m_subs += GameController::updateHealthEvent.Subscribe([this](float p) { OnUpdateHealth(p); });
    m_subs +=
        GameController::updateTargetEvent.Subscribe([this](TargetType t) { OnTargetUpdate(t); });
    m_subs += GameController::keyPickupEvent.Subscribe([this](int c) { OnActiveKey(c); });
    m_subs += GameController::levelLoadedEvent.Subscribe([this] { OnReady(); });
    m_subs += GameController::reviveEvent.Subscribe([this](int t) { OnShowRevive(t); });
    m_subs += GameController::activeBossEvent.Subscribe(
        [this](const std::string& a, bool i) { OnActiveBoss(a, i); });
    m_subs +=
        GameController::updateTreasureKeyEvent.Subscribe([this](int v) { OnUpdateTreasureKey(v); });
    m_subs += MainController::updateHeartEvent.Subscribe([this](int v) { OnUpdateHeart(v); });
    m_subs += MainController::noVideoRewardEvent.Subscribe([this] { OnNoVideoAds(); });
    m_subs += MainController::changeSkinEvent.Subscribe(
        [this](int oldSkin, int skin) { OnChangeSkin(oldSkin, skin); });
    if (auto* effect = m_effectKey.get(); effect && effect->Initialize())
        m_subs +=
            effect->instance().onComplete.Subscribe([this](engine::TrackEntry&) { ActiveKey(); });
    m_ready = m_readyPlayPending = false;
    keyTarget = m_keyTarget;
    m_keyQuantity = 0;
    if (auto* notice = m_noVideoAds.get()) m_startPosNoVideo = notice->localPosition();
    // Found once: it moves under the slot it lights.
    if (auto* root = m_objectTreasureKeys.get()) m_treasureEffect = root->FindChild("effect");
}

void GamePlayScene::Start() {
    if (m_configured) GameController::Init();
}

void GamePlayScene::OnDestroy() {
    m_subs.clear();
    if (auto* panel = m_panelBoostItems.get()) panel->Clear();
    m_treasureEffectDone.reset();
    engine::Tweens::Kill(this);
    if (auto* notice = m_noVideoAds.get()) engine::Tweens::Kill(notice);
    if (keyTarget == m_keyTarget) keyTarget = {};
}

void GamePlayScene::PlaceHole(float size) {
    engine::ui::RectTransform* hole = m_mask.get();
    engine::GameObject* player = m_player.get();
    engine::Camera* camera = engine::Camera::main();
    if (!hole || !player || !camera) return;
    engine::Vec2 pixel = camera->WorldToScreenPoint(player->position() + engine::Vec2{0, 0.7f});
    hole->m_sizeDelta = {size, size};
    hole->SetPivotPixelPosition({pixel.x, pixel.y});
}

void GamePlayScene::Update() {
    if (m_player && !m_ready) PlaceHole(m_holeSize);
}

void GamePlayScene::OnReady() {
    engine::GameObject* player = gameObject()->scene()->FindWithTag(GameConstant::TAG_PLAYER);
    m_player = player;
    // The interstitial a failure may show is loaded while the level plays.
    if (!MainModel::removeAds && AdsManager::Instance) AdsManager::Instance->LoadInterstitial();
    if (!player) return;  // no ball: the level never becomes ready
    m_holeSize = 0.0f;
    PlaceHole(0.0f);
    if (auto* mask = m_maskObject.get()) mask->SetActive(true);
    engine::Handle<GamePlayScene> self(this);
    auto setSize = [self](int n) {
        if (GamePlayScene* s = self.get()) {
            s->m_holeSize = static_cast<float>(n);
            s->PlaceHole(s->m_holeSize);
        }
    };
    auto second = [self, setSize] {
        engine::Tweens::Int(500, 3000, 0.5f, setSize)
            .SetEase(engine::Ease::InQuart)
            .SetTarget(self.get())
            .OnComplete([self] {
                GamePlayScene* s = self.get();
                if (!s) return;
                SoundManager::PlaySound(GameConstant::AUDIO_MUSIC_GAME, true, true);
                if (auto* mask = s->m_maskObject.get()) mask->SetActive(false);
                s->m_ready = true;
                GameController::Ready();
                if (std::exchange(s->m_readyPlayPending, false)) GameController::ReadyPlay();
            });
    };
    engine::Tweens::Int(0, 500, 1.0f, setSize)
        .SetEase(engine::Ease::InQuart)
        .SetTarget(this)
        .OnComplete([self, second] {
            if (!self) return;
            engine::Tweens::Float(0.0f, 1.0f, 0.5f, [](float) {})
                .SetTarget(self.get())
                .OnComplete(second);
        });
}

void GamePlayScene::InitUI(int maxPoint) {
    m_maxPoint = maxPoint;
    if (auto* t = m_textPoint.get()) t->SetText("0/" + std::to_string(maxPoint));
    if (auto* s = m_sliderPoint.get()) s->SetValueWithoutNotify(0.0f);
    if (auto* k = m_keyTarget.get()) k->SetActive(false);
    if (auto* k = m_textKey.get()) k->gameObject()->SetActive(false);
    if (auto* e = m_effectKey.get()) e->gameObject()->SetActive(false);
    if (GameAssetManager::api && m_avatar)
        GameAssetManager::api->GetAvatar(MainModel::currentSkin, m_avatar.get(), true);
}

void GamePlayScene::OnUpdatePoint(int remain) {
    if (m_bossLevel) remain = m_maxPoint - remain;
    int done = std::max(0, m_maxPoint - remain);
    if (auto* t = m_textPoint.get())
        t->SetText(std::to_string(done) + "/" + std::to_string(m_maxPoint));
    if (auto* s = m_sliderPoint.get(); s && m_maxPoint != 0) {
        float to = static_cast<float>(m_maxPoint - remain) / static_cast<float>(m_maxPoint);
        engine::Handle<engine::ui::Slider> slider(s);
        engine::Tweens::Float(s->value(), to, 0.5f, [slider](float v) {
            if (auto* sl = slider.get()) sl->SetValueWithoutNotify(v);
        }).SetTarget(s);
    }
}

void GamePlayScene::OnUpdateHealth(float percent) {
    if (auto* h = m_healthProgress.get()) h->SetFillAmount(percent);
}

void GamePlayScene::OnTargetUpdate(TargetType type) {
    m_bossLevel = false;
    if (auto* o = m_starTarget.get()) o->SetActive(type == TargetType::Star);
    if (auto* o = m_ballTarget.get()) o->SetActive(type == TargetType::Ball);
    if (auto* b = m_bossTarget.get(); b && b->gameObject()->parent())
        b->gameObject()->parent()->SetActive(false);
    // Targets announce themselves on their first update, while the mask still opens; the ball
    // must not run before it has.
    if (m_ready)
        GameController::ReadyPlay();
    else
        m_readyPlayPending = true;
}

void GamePlayScene::ShowKeys(int count) {
    if (auto* k = m_keyTarget.get()) k->SetActive(count > 0);
    if (auto* t = m_textKey.get()) {
        t->gameObject()->SetActive(count > 1);
        t->SetText("X" + std::to_string(count));
    }
}

void GamePlayScene::OnActiveKey(int count) {
    engine::SkeletonGraphic* effect = m_effectKey.get();
    if (count < m_keyQuantity || !effect || !effect->Initialize()) {
        // A key was used (or there is no effect to wait for): the display follows at once.
        ShowKeys(count);
    } else {
        effect->gameObject()->SetActive(true);
        if (auto* state = effect->state()) state->SetAnimation(0, "animation", false);
    }
    m_keyQuantity = count;
}

void GamePlayScene::ActiveKey() {
    if (auto* e = m_effectKey.get()) e->gameObject()->SetActive(false);
    ShowKeys(m_keyQuantity);
}

void GamePlayScene::OnShowRevive(int time) {
    engine::GameObject* panel = m_panelRivive.get();
    if (!panel) return;
    panel->SetActive(true);
    if (auto* rivive = panel->GetComponent<PanelRivive>()) rivive->SetTime(time);
}

void GamePlayScene::OnActiveBoss(const std::string& avatar, bool activeItem) {
    m_bossLevel = true;
    if (auto* o = m_starTarget.get()) o->SetActive(false);
    if (auto* o = m_ballTarget.get()) o->SetActive(false);
    if (auto* b = m_bossTarget.get()) {
        if (auto* p = b->gameObject()->parent()) p->SetActive(true);
        b->m_sprite = avatar;
    }
    PanelBoostItems* panel = m_panelBoostItems.get();
    if (panel) panel->gameObject()->SetActive(activeItem);
    // The panel's closing starts play; without one there is nothing to wait for.
    if (!activeItem || !panel) GameController::ReadyPlay();
}

void GamePlayScene::OnUpdateHeart(int value) {
    if (auto* t = m_textHeart.get()) t->SetText(std::to_string(value));
}

void GamePlayScene::OnUpdateTreasureKey(int value) {
    engine::GameObject* root = m_objectTreasureKeys.get();
    if (!root) return;
    engine::GameObject* keys = root->FindChild("keys");
    if (!keys) return;
    const auto& slots = keys->children();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::size_t picture = static_cast<int>(i) < value ? 0 : 1;
        if (auto* image = slots[i]->GetComponent<engine::ui::Image>();
            image && picture < m_spriteKeys.size())
            image->m_sprite = m_spriteKeys[picture];
    }
    engine::GameObject* effectObject = m_treasureEffect.get();
    if (value < 1 || slots.empty() || !effectObject) return;
    auto* effect = effectObject->GetComponent<engine::SkeletonGraphic>();
    if (!effect || !effect->Initialize()) return;
    const std::size_t last = std::min(static_cast<std::size_t>(value), slots.size()) - 1;
    effectObject->SetParent(slots[last], false);
    effectObject->SetLocalPosition(engine::Vec2{0.0f, 0.0f});
    effectObject->SetActive(true);
    engine::Handle<engine::GameObject> shown(effectObject);
    m_treasureEffectDone.reset();
    m_treasureEffectDone = effect->instance().onComplete.Subscribe([shown](engine::TrackEntry&) {
        if (auto* o = shown.get()) o->SetActive(false);
    });
    if (auto* state = effect->state()) state->SetAnimation(0, "animation", false);
}

void GamePlayScene::OnNoVideoAds() {
    NoVideoNotice::Show(m_noVideoAds.get(), m_startPosNoVideo);
}

void GamePlayScene::OnChangeSkin(int, int skin) {
    if (GameAssetManager::api && m_avatar)
        GameAssetManager::api->GetAvatar(skin, m_avatar.get(), true);
}

void GamePlayScene::ShowPanelPauseOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (auto* p = m_panelPause.get()) p->SetActive(true);
}

}  // namespace ballrun
