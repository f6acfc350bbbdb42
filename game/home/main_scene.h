#pragma once
// The home screen between levels: coins, hearts, the ball in its skin, the avatar, the
// progress towards the next boss, the treasure key slots, the free-spin countdown and the
// buttons to the store, the daily reward, the lucky spin, the video rewards and the next
// level. It redraws from the meta hub's events and changes the player's data only through
// the hub. On a return from a level it draws the result (main_scene_result.cpp): the caption,
// the complete or failed panel, the level's coins flying into the counter, the double-reward
// offer, the interstitial at the configured levels and the popups due after this level.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/tween_handle.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/core/level_result.h"
#include "game/home/popup_schedule.h"
#include "game/home/popup_type.h"

namespace ballrun {

class MainScene : public engine::Component {
  public:
    engine::Handle<engine::GameObject> m_maskObject;
    engine::Handle<engine::ui::RectTransform> m_mask;
    engine::Handle<engine::GameObject> m_mainPanel;
    engine::Handle<engine::ui::Label> m_textCoin;
    engine::Handle<engine::ui::Label> m_textHeart;
    engine::Handle<engine::ui::Image> m_avatar;
    engine::Handle<engine::SkeletonGraphic> m_ball;
    engine::Handle<engine::GameObject> m_objComplete;
    engine::Handle<engine::GameObject> m_objFail;
    engine::Handle<engine::GameObject> m_buttonPlay;
    engine::Handle<engine::GameObject> m_coinCompletePos;
    engine::Handle<engine::ui::RectTransform> m_coinCompleteHolder;
    engine::Handle<engine::GameObject> m_coinCompleteFinishPos;
    engine::Handle<engine::ui::Label> m_textLevel;
    engine::Handle<engine::ui::Label> m_textTimeLuckySpin;
    engine::Handle<engine::ui::Slider> m_levelProgress;
    engine::Handle<engine::ui::Image> m_bossAvatar;
    engine::Handle<engine::GameObject> m_noVideoAds;
    engine::Handle<engine::GameObject> m_bonusHeart;
    engine::Handle<engine::GameObject> m_bonusCoin;
    engine::Handle<engine::GameObject> m_bonusSkin;
    engine::Handle<engine::SkeletonGraphic> m_effectWin;
    engine::Handle<engine::GameObject> m_trySkinUi;
    std::vector<std::string> m_spriteBoss;  // texture names, each a boss level's name
    engine::Handle<engine::GameObject> m_objectKeys;
    std::vector<std::string> m_spriteKeys;  // [a collected key, an empty slot]
    engine::Handle<engine::GameObject> m_buttonDecor;
    engine::Handle<engine::ui::Image> m_background;
    std::vector<std::string> m_backgroundSprites;

    bool m_stop = false;
    std::vector<engine::Handle<engine::GameObject>> m_coins;
    int m_currentCoins = 0;
    engine::TweenHandle m_coinTween;
    engine::Vec2 m_startPosNoVideo;
    bool m_showDecor = false;

    // Seconds of the free-spin countdown when none is stored (12 hours).
    static constexpr double kSpinCountdownSeconds = 43200.0;

    static void Reflect(engine::ComponentType<MainScene>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayOnclick();
    void ShopOnclick();
    void DailyRewardOnclick();
    void LuckySpinOnclick();
    void HeartAdsOnclick();
    void CoinAdsOnclick();
    void SkipLevelOnclick();
    void X2LevelRewardOnclick();
    void X2FreeLevelRewardOnclick();
    void EditThemeOnclick();

    void OnUpdateCoin(int coin);
    void OnUpdateHeart(int heart);
    void OnChangeSkin(int oldSkin, int newSkin);
    void OnTrySkin(int skin);
    void OnUpdateKey();
    void OnUpdateSpin();
    void OnOpenPopup(PopupType type, const std::any& data);
    void OnShow();
    void OnNoVideoAds();
    void OnUpdateLevelResult(const std::optional<LevelResult>& obj);
    void OnBonusHeart(int heart);
    void OnBonusCoin(int coin);
    void OnBonusSkin(int skin);
    void OnResetUi();

    void ShowLevelComplete(const LevelResult& result);
    void ShowLevelFail();

    void InitBossInfo(int mapLevel);

    // The free-spin countdown's remaining seconds at `now` (Unix seconds) from the stored
    // texts, and the start and length to store back. A start that is not a number, or lies
    // after `now` (a clock set back), counts as absent; so does a length that is not a
    // positive number. The remaining time never exceeds the length.
    struct SpinCountdown {
        double start = 0.0;
        double length = kSpinCountdownSeconds;
        double remaining = kSpinCountdownSeconds;
    };
    static SpinCountdown ReadSpinCountdown(double now, const std::optional<std::string>& start,
                                           const std::optional<std::string>& length);
    // "hh:mm:ss" of the remaining seconds, the hours of the day.
    static std::string FormatCountdown(double seconds);
    // A number as the settings store keeps it: the shortest text that reads back exactly.
    static std::string FormatStoredNumber(double value);

    // What the screen shows, for the run's summary and tests.
    int shownHearts() const { return m_shownHearts; }
    // One entry per key slot: true when it shows the collected key.
    std::vector<bool> keySlots() const;
    // The countdown text while it is shown, otherwise nothing.
    std::optional<std::string> spinCountdown() const;
    float bossProgress() const;
    // The level result as this visit drew it; nothing on a return without one.
    struct ResultShown {
        std::string caption;
        bool complete = false;
        int coins = 0;           // the level's reward as shown: coins picked up times the ratio
        bool x2Offered = false;  // a double-reward button was put up
        bool x2Video = false;    // ... the one that costs a rewarded video
    };
    const std::optional<ResultShown>& resultShown() const { return m_resultShown; }
    // Coins and hearts of the result and the bonuses still on their way.
    int flyingObjects() const;

  private:
    engine::Routine LuckySpinCountdown();
    void FinishSpinCountdown();
    void ShowCoins(int coin);
    void SetMaskHole(int size);
    // Hides the main panel for a screen that will give it back; without one (its feature not
    // in the game yet) the request is only logged, so the home screen is never left empty.
    bool HidePanelFor(size_t listeners, const char* what);

    engine::Subscriptions m_subs;
    bool m_configured = false;
    int m_shownHearts = 0;
    engine::RoutineId m_countdown = 0;  // the running countdown, 0 when none
    double m_spinRemaining = 0.0;

    // The result half.
    engine::Routine PostLevelSteps(std::vector<PostLevelStep> steps);
    engine::Routine NoThanksDelay(float seconds);
    engine::Routine HomeMusicAfter(float seconds);
    engine::Routine CoinFlight(int count);
    engine::Routine BonusCoinFlight();
    engine::Routine BonusHeartFlight(int heart);
    engine::Routine HideBonusSkin();
    engine::GameObject* CompleteChild(const char* path) const;
    // The looped rain of coins plays while any flight needs it.
    void StartCoinRain();
    void StopCoinRain();
    std::optional<ResultShown> m_resultShown;
    std::vector<engine::Handle<engine::GameObject>> m_bonusObjects;  // bonus coins and hearts
    engine::Handle<engine::GameObject> m_coinRain;
    int m_coinRainUsers = 0;
    int m_bonusCoinRuns = 0;
    int m_bonusHeartRuns = 0;
    engine::Subscription m_effectWinDone;
};

}  // namespace ballrun
