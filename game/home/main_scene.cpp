#include "game/home/main_scene.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/anim/set_skin.h"
#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/content/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/platform_files.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/no_video_notice.h"
#include "game/core/sound_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/tracking_manager.h"

namespace ballrun {
namespace {

using engine::Settings;

std::optional<std::string> Stored(const char* key) {
    if (!Settings::HasKey(key)) return std::nullopt;
    return Settings::GetString(key);
}

std::optional<double> ParseNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    double v = 0.0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void Click() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
}

AdsManager* Ads() {
    return AdsManager::Instance;
}

void RequestVideo(const char* placement) {
    if (AdsManager* ads = Ads()) ads->ShowVideoReward(placement);
}

void ShowBanner() {
    if (AdsManager* ads = Ads()) ads->ShowBanner();
}

void HideBanner() {
    if (AdsManager* ads = Ads()) ads->HideBanner();
}

}  // namespace

void MainScene::Reflect(engine::ComponentType<MainScene>& t) {
    t.Field("m_maskObject", &MainScene::m_maskObject)
        .Field("m_mask", &MainScene::m_mask)
        .Field("m_mainPanel", &MainScene::m_mainPanel)
        .Field("m_textCoin", &MainScene::m_textCoin)
        .Field("m_textHeart", &MainScene::m_textHeart)
        .Field("m_avatar", &MainScene::m_avatar)
        .Field("m_ball", &MainScene::m_ball)
        .Field("m_objComplete", &MainScene::m_objComplete)
        .Field("m_objFail", &MainScene::m_objFail)
        .Field("m_buttonPlay", &MainScene::m_buttonPlay)
        .Field("m_coinCompletePos", &MainScene::m_coinCompletePos)
        .Field("m_coinCompleteHolder", &MainScene::m_coinCompleteHolder)
        .Field("m_coinCompleteFinishPos", &MainScene::m_coinCompleteFinishPos)
        .Field("m_textLevel", &MainScene::m_textLevel)
        .Field("m_textTimeLuckySpin", &MainScene::m_textTimeLuckySpin)
        .Field("m_levelProgress", &MainScene::m_levelProgress)
        .Field("m_bossAvatar", &MainScene::m_bossAvatar)
        .Field("m_noVideoAds", &MainScene::m_noVideoAds)
        .Field("m_bonusHeart", &MainScene::m_bonusHeart)
        .Field("m_bonusCoin", &MainScene::m_bonusCoin)
        .Field("m_bonusSkin", &MainScene::m_bonusSkin)
        .Field("m_effectWin", &MainScene::m_effectWin)
        .Field("m_trySkinUi", &MainScene::m_trySkinUi)
        .Field("m_spriteBoss", &MainScene::m_spriteBoss)
        .Field("m_objectKeys", &MainScene::m_objectKeys)
        .Field("m_spriteKeys", &MainScene::m_spriteKeys)
        .Field("m_buttonDecor", &MainScene::m_buttonDecor)
        .Field("m_background", &MainScene::m_background)
        .Field("m_backgroundSprites", &MainScene::m_backgroundSprites);
}

void MainScene::Awake() {
    if (!MainController::ConfigLoaded()) return;
    m_configured = true;
    m_stop = false;
    m_showDecor = false;
    if (auto* notice = m_noVideoAds.get()) m_startPosNoVideo = notice->localPosition();
    using MC = MainController;
    m_subs += MC::openPopupEvent.Subscribe(
        [this](PopupType type, const std::any& data) { OnOpenPopup(type, data); });
    m_subs += MC::showMainUIEvent.Subscribe([this] { OnShow(); });
    m_subs += MC::updateCoinEvent.Subscribe([this](int coin) { OnUpdateCoin(coin); });
    m_subs += MC::changeSkinEvent.Subscribe([this](int o, int n) { OnChangeSkin(o, n); });
    m_subs += MC::updateHeartEvent.Subscribe([this](int heart) { OnUpdateHeart(heart); });
    m_subs += MC::updateLevelResultEvent.Subscribe(
        [this](const std::optional<LevelResult>& r) { OnUpdateLevelResult(r); });
    m_subs += MC::noVideoRewardEvent.Subscribe([this] { OnNoVideoAds(); });
    m_subs += MC::bonusHeartEvent.Subscribe([this](int heart) { OnBonusHeart(heart); });
    m_subs += MC::bonusCoinEvent.Subscribe([this](int coin) { OnBonusCoin(coin); });
    m_subs += MC::bonusSkinEvent.Subscribe([this](int skin) { OnBonusSkin(skin); });
    m_subs += MC::resetUiEvent.Subscribe([this] { OnResetUi(); });
    m_subs += MC::trySkinUIEvent.Subscribe([this](int skin) { OnTrySkin(skin); });
    m_subs += MC::updateSpinEvent.Subscribe([this] { OnUpdateSpin(); });
    m_subs += MC::updateKeyTreasureEvent.Subscribe([this] { OnUpdateKey(); });
}

void MainScene::Start() {
    if (!m_configured) return;
    MainController::UpdateUI();
    ShowBanner();
    if (auto* decor = m_buttonDecor.get()) decor->SetActive(MainModel::showDecor);
    if (auto* bg = m_background.get(); bg && !m_backgroundSprites.empty()) {
        int pick = engine::Random::Range(0, static_cast<int>(m_backgroundSprites.size()));
        bg->m_sprite = m_backgroundSprites[static_cast<size_t>(pick)];
    }
}

void MainScene::OnDestroy() {
    m_subs.clear();
    m_effectWinDone.reset();
    StopCoinRain();
    m_coinTween.Kill();
    engine::Tweens::Kill(this);
    if (auto* notice = m_noVideoAds.get()) engine::Tweens::Kill(notice);
    if (auto* bar = m_levelProgress.get()) engine::Tweens::Kill(bar);
}

// --- buttons ------------------------------------------------------------------------------

void MainScene::SetMaskHole(int size) {
    if (auto* hole = m_mask.get())
        hole->m_sizeDelta = {static_cast<float>(size), static_cast<float>(size)};
}

void MainScene::PlayOnclick() {
    Click();
    if (m_stop) return;
    m_stop = true;
    SetMaskHole(3000);
    if (auto* mask = m_maskObject.get()) mask->SetActive(true);
    engine::Handle<MainScene> self(this);
    auto setSize = [self](int n) {
        if (MainScene* s = self.get()) s->SetMaskHole(n);
    };
    engine::Tweens::Int(3000, 500, 0.8f, setSize)
        .SetEase(engine::Ease::OutQuart)
        .SetTarget(this)
        .OnComplete([self, setSize] {
            if (!self) return;
            engine::Tweens::Int(500, 0, 0.5f, setSize)
                .SetEase(engine::Ease::OutQuart)
                .SetDelay(0.5f)
                .SetTarget(self.get())
                .OnComplete([] {
                    if (GameAssetManager::api) GameAssetManager::api->OpenSceneLevel(false);
                });
        });
    HideBanner();
}

bool MainScene::HidePanelFor(size_t listeners, const char* what) {
    if (listeners == 0) {
        engine::Log::Info("Home: ", what, " requested; nothing in the game shows it yet");
        return false;
    }
    if (auto* panel = m_mainPanel.get()) panel->SetActive(false);
    HideBanner();
    return true;
}

void MainScene::ShopOnclick() {
    Click();
    MainController::OpenPopup(PopupType::Store);
}

void MainScene::DailyRewardOnclick() {
    Click();
    MainController::OpenPopup(PopupType::DailyReward);
}

void MainScene::LuckySpinOnclick() {
    Click();
    MainController::OpenPopup(PopupType::LuckySpin);
}

void MainScene::HeartAdsOnclick() {
    Click();
    RequestVideo(GameConstant::ADS_HEART);
    TrackingManager::WatchAdsMenuLive();
}

void MainScene::CoinAdsOnclick() {
    Click();
    RequestVideo(GameConstant::ADS_COINS_500);
    TrackingManager::WatchAdsMenuCoin();
}

void MainScene::SkipLevelOnclick() {
    Click();
    RequestVideo(GameConstant::ADS_SKIP_LEVEL);
}

void MainScene::X2LevelRewardOnclick() {
    Click();
    RequestVideo(GameConstant::ADS_X2_LEVEL_REWARD);
    TrackingManager::WatchAdsX2Reward();
}

void MainScene::X2FreeLevelRewardOnclick() {
    Click();
    MainController::X2LevelReward();
}

void MainScene::EditThemeOnclick() {
    Click();
    if (!HidePanelFor(MainController::editThemeEvent.SubscriberCount(), "the theme editor")) return;
    MainController::EditTheme(true);
}

// --- hub handlers -------------------------------------------------------------------------

void MainScene::ShowCoins(int coin) {
    if (auto* label = m_textCoin.get()) label->SetText(GameUtils::CoinToString(coin));
}

void MainScene::OnUpdateCoin(int coin) {
    m_coinTween.Kill();
    if (coin == m_currentCoins) {
        ShowCoins(coin);
        return;
    }
    engine::Handle<MainScene> self(this);
    m_coinTween = engine::Tweens::Int(m_currentCoins, coin, 1.0f, [self](int value) {
                      if (MainScene* s = self.get()) {
                          s->m_currentCoins = value;
                          s->ShowCoins(value);
                      }
                  }).SetTarget(this);
}

void MainScene::OnUpdateHeart(int heart) {
    m_shownHearts = heart;
    if (auto* label = m_textHeart.get()) label->SetText(std::to_string(heart));
}

void MainScene::OnChangeSkin(int, int newSkin) {
    if (auto* ball = m_ball.get()) engine::SetSkin(*ball, std::to_string(newSkin));
    if (GameAssetManager::api && m_avatar)
        GameAssetManager::api->GetAvatar(newSkin, m_avatar.get(), true);
}

void MainScene::OnTrySkin(int skin) {
    if (auto* ball = m_ball.get()) engine::SetSkin(*ball, std::to_string(skin));
}

void MainScene::OnUpdateKey() {
    engine::GameObject* keys = m_objectKeys.get();
    if (!keys) return;
    const auto& slots = keys->children();
    for (size_t i = 0; i < slots.size(); ++i) {
        const size_t picture = static_cast<int>(i) < MainModel::keyQuantity ? 0 : 1;
        if (auto* image = slots[i]->GetComponent<engine::ui::Image>();
            image && picture < m_spriteKeys.size())
            image->m_sprite = m_spriteKeys[picture];
    }
}

std::vector<bool> MainScene::keySlots() const {
    std::vector<bool> out;
    engine::GameObject* keys = m_objectKeys.get();
    if (!keys || m_spriteKeys.empty()) return out;
    for (engine::GameObject* slot : keys->children()) {
        auto* image = slot->GetComponent<engine::ui::Image>();
        out.push_back(image && image->m_sprite == m_spriteKeys[0]);
    }
    return out;
}

void MainScene::OnOpenPopup(PopupType type, const std::any&) {
    // This screen is one of the listeners; a popup needs another one to show it.
    const size_t others = MainController::openPopupEvent.SubscriberCount() - 1;
    static constexpr const char* kNames[] = {"the store",
                                             "the daily reward",
                                             "the lucky spin",
                                             "the subscription",
                                             "the remove-ads offer",
                                             "the rate-us popup",
                                             "the unlock-skin popup",
                                             "the treasure chest",
                                             "the special shop"};
    const auto index = static_cast<size_t>(type);
    HidePanelFor(others, index < std::size(kNames) ? kNames[index] : "a popup");
}

void MainScene::OnShow() {
    if (MainModel::levelShowDecor == MainModel::GetMapLevel() - 1 && !m_showDecor) {
        m_showDecor = true;
        EditThemeOnclick();
        return;
    }
    if (auto* panel = m_mainPanel.get()) panel->SetActive(true);
    ShowBanner();
}

void MainScene::OnNoVideoAds() {
    NoVideoNotice::Show(m_noVideoAds.get(), m_startPosNoVideo);
}

// --- boss progress ------------------------------------------------------------------------

void MainScene::InitBossInfo(int mapLevel) {
    if (auto* avatar = m_bossAvatar.get(); avatar && !m_spriteBoss.empty()) {
        std::string sprite = m_spriteBoss.front();
        for (const std::string& name : m_spriteBoss)
            if (name == MainModel::nextBossName) sprite = name;
        avatar->m_sprite = sprite;
        avatar->SetNativeSize();
    }
    engine::ui::Slider* bar = m_levelProgress.get();
    if (!bar) return;
    engine::Tweens::Kill(bar);
    if (MainModel::nexMapBoss < 0) {
        bar->SetValueWithoutNotify(0.0f);
        return;
    }
    const double last = MainModel::lastMapBoss;
    const double span = static_cast<double>(MainModel::nexMapBoss) - last - 1.0;
    // Adjacent bosses leave no levels between them: the bar has no steps to show.
    if (span <= 0.0) {
        bar->SetValueWithoutNotify(1.0f);
        return;
    }
    const float from = static_cast<float>((mapLevel - last - 2.0) / span);
    const float to = static_cast<float>((mapLevel - last - 1.0) / span);
    bar->SetValueWithoutNotify(from);
    engine::Handle<engine::ui::Slider> handle(bar);
    engine::Tweens::Float(from, to, 0.5f, [handle](float v) {
        if (auto* s = handle.get()) s->SetValueWithoutNotify(v);
    }).SetTarget(bar);
}

float MainScene::bossProgress() const {
    auto* bar = m_levelProgress.get();
    return bar ? bar->value() : 0.0f;
}

// --- lucky-spin countdown -----------------------------------------------------------------

std::string MainScene::FormatStoredNumber(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string MainScene::FormatCountdown(double seconds) {
    const auto total = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (total / 3600) % 24, (total / 60) % 60,
                  total % 60);
    return text;
}

MainScene::SpinCountdown MainScene::ReadSpinCountdown(double now,
                                                      const std::optional<std::string>& start,
                                                      const std::optional<std::string>& length) {
    SpinCountdown c;
    auto storedStart = ParseNumber(start);
    c.start = storedStart && *storedStart <= now ? *storedStart : now;
    auto storedLength = ParseNumber(length);
    c.length = storedLength && *storedLength > 0.0 ? *storedLength : kSpinCountdownSeconds;
    c.remaining = std::min(c.length, c.length - (now - c.start));
    return c;
}

void MainScene::OnUpdateSpin() {
    auto* label = m_textTimeLuckySpin.get();
    if (MainModel::spinQuatity > 0) {
        if (label) label->gameObject()->SetActive(false);
        return;
    }
    // One countdown at a time: two reading the same stored start would both pay out.
    if (m_countdown != 0) StopRoutine(m_countdown);
    m_countdown = 0;
    if (label) label->gameObject()->SetActive(true);
    const char* startKey = GameConstant::PLAYER_PREF_LUCKY_SPIN_START_TIME;
    const char* lengthKey = GameConstant::PLAYER_PREF_LUCKY_SPIN_COUNTDOWN_TIME;
    const double now = engine::platform::UnixTimeNow();
    SpinCountdown c = ReadSpinCountdown(now, Stored(startKey), Stored(lengthKey));
    Settings::SetString(startKey, FormatStoredNumber(c.start));
    Settings::SetString(lengthKey, FormatStoredNumber(c.length));
    Settings::Flush();
    m_spinRemaining = c.remaining;
    if (m_spinRemaining <= 0.0) {
        FinishSpinCountdown();
        return;
    }
    if (label) label->SetText(FormatCountdown(m_spinRemaining));
    m_countdown = StartRoutine(LuckySpinCountdown());
}

void MainScene::FinishSpinCountdown() {
    // The keys go first: a countdown that the new spin's event starts begins afresh.
    Settings::DeleteKey(GameConstant::PLAYER_PREF_LUCKY_SPIN_START_TIME);
    Settings::DeleteKey(GameConstant::PLAYER_PREF_LUCKY_SPIN_COUNTDOWN_TIME);
    MainController::UpdateSpin(1);
}

engine::Routine MainScene::LuckySpinCountdown() {
    for (;;) {
        co_await engine::WaitSeconds(1.0f);
        m_spinRemaining -= 1.0;
        if (m_spinRemaining <= 0.0) {
            m_countdown = 0;
            FinishSpinCountdown();
            co_return;
        }
        if (auto* label = m_textTimeLuckySpin.get())
            label->SetText(FormatCountdown(m_spinRemaining));
    }
}

std::optional<std::string> MainScene::spinCountdown() const {
    auto* label = m_textTimeLuckySpin.get();
    if (!label || !label->gameObject()->activeInHierarchy()) return std::nullopt;
    return label->text();
}

}  // namespace ballrun
