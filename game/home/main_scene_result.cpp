// The result half of MainScene: what the home screen shows when the player comes back from a
// level, and the bonus animations of rewards granted on the home screen.

#include <algorithm>

#include "engine/anim/animation_state.h"
#include "engine/anim/set_skin.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/home/main_scene.h"
#include "game/services/ads_manager.h"

namespace ballrun {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// One object flies per coin picked up, up to this many: 7 coins give 7 objects, 35 give 20. The
// amounts on the labels are not affected.
constexpr int kMaxFlyingCoins = 20;

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(GameObject* o, const std::string& text) {
    if (auto* label = o ? o->GetComponent<engine::ui::Label>() : nullptr) label->SetText(text);
}

// A copy of an interface picture beside it, at the same place: the coins and hearts that fly.
GameObject* CopyPicture(GameObject* source, GameObject* parent) {
    if (!source || !parent) return nullptr;
    GameObject* copy = GameObject::Create(source->name(), parent, source->scene());
    // The local position copied below marks the same spot only with equal anchors and pivot under
    // the same parent, so callers pass the source's own parent.
    if (auto* rt = source->GetComponent<RectTransform>()) {
        auto* to = copy->AddComponent<RectTransform>();
        to->m_anchorMin = rt->m_anchorMin;
        to->m_anchorMax = rt->m_anchorMax;
        to->m_pivot = rt->m_pivot;
        to->m_sizeDelta = rt->m_sizeDelta;
    }
    copy->SetLocalPosition(source->localPosition());
    copy->SetLocalScale(source->localScale());
    if (auto* image = source->GetComponent<engine::ui::Image>()) {
        auto* to = copy->AddComponent<engine::ui::Image>();
        if (image->m_sprite.empty())
            to->SetSprite(image->sprite());
        else
            to->m_sprite = image->m_sprite;
        to->m_color = image->m_color;
        to->m_preserveAspect = image->m_preserveAspect;
        // A picture in flight must not catch taps meant for the buttons it passes over.
        to->m_raycastTarget = false;
    }
    // The source may be a hidden template, so the copy is switched on whatever the source's state.
    copy->SetActive(true);
    return copy;
}

engine::Vec2 PivotPixel(GameObject* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    const engine::Point2 p = rt->PivotPixelPosition();
    return {p.x, p.y};
}

// Moves `o` in target pixels onto the pivot of `target` (objects under different parents and
// anchors meet on the screen); dies with `o`.
engine::TweenHandle FlyTo(GameObject* o, GameObject* target, float seconds) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    // The empty handle tells the caller that no tween runs and no completion will come, so the
    // caller must dispose of the object itself.
    if (!rt || !target) return {};
    // The callbacks outlive this call, so they reach the object through a handle that turns null
    // once it is destroyed. The target's position is read once, at the start: a target that moves
    // later is not followed.
    engine::Handle<RectTransform> moving(rt);
    return engine::Tweens::To(
               [moving] {
                   auto* r = moving.get();
                   const engine::Point2 p = r ? r->PivotPixelPosition() : engine::Point2{};
                   return engine::Vec2{p.x, p.y};
               },
               [moving](engine::Vec2 v) {
                   if (auto* r = moving.get()) r->SetPivotPixelPosition({v.x, v.y});
               },
               PivotPixel(target), seconds)
        .SetTarget(o);
}

// Ends a picture's life on arrival. With no tween there is no arrival, so the object goes at once
// and is not left standing on the screen.
void DestroyLater(engine::TweenHandle& tween, GameObject* o) {
    engine::Handle<GameObject> flying(o);
    if (tween)
        tween.OnComplete([flying] { GameObject::Destroy(flying.get()); });
    else
        GameObject::Destroy(o);
}

// Puts up a bonus panel with "+amount"; false when the content has none.
bool ShowBonus(GameObject* bonus, const char* valueChild, int amount) {
    // On false no flight will follow, so the callers set the counter themselves.
    if (!bonus) return false;
    SoundManager::PlaySound(GameConstant::AUDIO_EAT_ITEM);
    bonus->SetActive(true);
    SetText(bonus->FindChild(valueChild), "+" + std::to_string(amount));
    return true;
}

}  // namespace

GameObject* MainScene::CompleteChild(const char* path) const {
    GameObject* panel = m_objComplete.get();
    return panel ? panel->FindChild(path) : nullptr;
}

// With a result, the play button is hidden (OnResetUi brings it back) and the counter starts from
// the balance before the level. Without one, the plain home screen shows the current total at
// once.
void MainScene::OnUpdateLevelResult(const std::optional<LevelResult>& obj) {
    const int mapLevel = MainModel::GetMapLevel();
    InitBossInfo(mapLevel);
    if (PopupSchedule::ShowsInterstitial(obj, mapLevel, MainModel::firstTime, MainModel::removeAds,
                                         MainModel::levelShowPopupRateUs,
                                         MainModel::levelShowInterstitial))
        if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    const std::string caption = PopupSchedule::Caption(obj, mapLevel);
    if (auto* label = m_textLevel.get()) {
        label->SetText(caption);
        if (auto* frame = label->gameObject()->parent()) frame->SetActive(!caption.empty());
    }
    if (obj) {
        SetShown(m_buttonPlay.get(), false);
        m_currentCoins = obj->oldCoin;
        // After a win this stays hidden until HomeMusicAfter shows it; after a failure it is there
        // from the start.
        SetShown(m_trySkinUi.get(), !obj->isComplete);
        OnUpdateCoin(obj->oldCoin);
        SetShown(m_objComplete.get(), obj->isComplete);
        SetShown(m_objFail.get(), !obj->isComplete);
        // Must be set before ShowLevelComplete, which adds the coins and the offer to an existing
        // record.
        m_resultShown = ResultShown{caption, obj->isComplete, 0, false, false};
        if (obj->isComplete)
            ShowLevelComplete(*obj);
        else
            ShowLevelFail();
    } else {
        SoundManager::PlaySound(GameConstant::AUDIO_MUSIC_HOME, true, true);
        SetShown(m_objComplete.get(), false);
        SetShown(m_objFail.get(), false);
        SetShown(m_buttonPlay.get(), true);
        m_currentCoins = MainModel::totalCoin;
        OnUpdateCoin(m_currentCoins);
        SetShown(m_trySkinUi.get(), true);
        m_resultShown.reset();
    }
    // Set last, so that the interstitial check above still sees the value from before this call.
    MainModel::firstTime = true;
}

// Starts routines that run side by side, none waiting for another: the popups after half a second,
// the "text-nothanks" delay, the music after four seconds and the coin flight at once.
void MainScene::ShowLevelComplete(const LevelResult& result) {
    SoundManager::PlaySound(GameConstant::AUDIO_VICTORY);
    std::vector<PostLevelStep> steps =
        PopupSchedule::AfterLevel(PostLevelInput::FromModel(result, m_showDecor));
    // The editor's automatic entry is used here, not once more when it gives the screen back.
    if (std::find(steps.begin(), steps.end(), PostLevelStep::EditTheme) != steps.end())
        m_showDecor = true;
    // The routine takes the list by value, because it resumes after this function has returned and
    // its locals are gone.
    if (!steps.empty()) StartRoutine(PostLevelSteps(std::move(steps)));

    // The instance and its state are used only once Initialize has succeeded. The animation plays
    // once, and its completion hides the object again.
    if (engine::SkeletonGraphic* effect = m_effectWin.get(); effect && effect->Initialize()) {
        GameObject* shown = effect->gameObject();
        shown->SetActive(true);
        engine::Handle<GameObject> handle(shown);
        m_effectWinDone = effect->instance().onComplete.Subscribe(
            [handle](engine::TrackEntry&) { SetShown(handle.get(), false); });
        if (auto* state = effect->state()) state->SetAnimation(0, "animation", false);
    }

    // Exactly one of the two double buttons is shown, picked by offer.video. The hand is a child
    // of the free button, so it stays unseen while the video button is up, whatever offer.hand
    // says.
    const DoubleRewardOffer offer =
        PopupSchedule::DoubleReward(result.mapLevel, MainModel::levelShowX2Reward);
    SetShown(CompleteChild("text-nothanks"), false);
    SetShown(CompleteChild("button-x2-reward-ads"), offer.video);
    SetShown(CompleteChild("button-x2-reward"), !offer.video);
    SetShown(CompleteChild("button-x2-reward/hand"), offer.hand);
    // The delay is kept in milliseconds: 3000 gives 3 seconds, and a negative value counts as 0.
    if (offer.noThanks)
        StartRoutine(NoThanksDelay(
            static_cast<float>(std::max<int64_t>(0, MainModel::timeDelayNothanks)) / 1000.0f));
    StartRoutine(HomeMusicAfter(4.0f));

    // Multiplied in 64 bits so that a large reward cannot overflow: 300,000 coins at a ratio of
    // 10,000 would make 3,000,000,000, more than an int holds. The label gets the full number,
    // while the record clamps it to the int range.
    const int64_t reward = int64_t{result.coin} * GameConstant::COIN_RATIO;
    SetText(CompleteChild("level-reward/text-level-value"), std::to_string(reward));
    if (m_resultShown) {
        m_resultShown->coins = static_cast<int>(std::clamp<int64_t>(reward, INT32_MIN, INT32_MAX));
        m_resultShown->x2Offered = true;
        m_resultShown->x2Video = offer.video;
    }
    StartRoutine(CoinFlight(result.coin));
}

void MainScene::ShowLevelFail() {
    SoundManager::PlaySound(GameConstant::AUDIO_GAMEOVER);
    StartRoutine(HomeMusicAfter(3.5f));
}

engine::Routine MainScene::PostLevelSteps(std::vector<PostLevelStep> steps) {
    co_await engine::WaitSeconds(0.5f);
    // Requested in the table's order in one moment; the popup manager shows them in turn.
    for (PostLevelStep step : steps) {
        switch (step) {
            case PostLevelStep::UnlockSkin:
                MainController::OpenPopup(PopupType::UnlockSkin);
                break;
            case PostLevelStep::Treasure:
                MainController::OpenPopup(PopupType::Treasure);
                break;
            case PostLevelStep::DailyReward:
                MainController::CheckAndShowDailyReward();
                break;
            case PostLevelStep::RateUs:
                MainController::OpenPopup(PopupType::RateUs);
                break;
            case PostLevelStep::LuckySpin:
                MainController::OpenPopup(PopupType::LuckySpin);
                break;
            case PostLevelStep::Shop:
                MainController::OpenPopup(PopupType::Shop);
                break;
            case PostLevelStep::EditTheme:
                EditThemeOnclick();
                break;
        }
    }
}

engine::Routine MainScene::NoThanksDelay(float seconds) {
    // The model is read only after the wait, since a double taken or a result cleared in the
    // meantime must keep the text hidden.
    co_await engine::WaitSeconds(seconds);
    // Not once the double was taken: the play button is back by then.
    if (MainModel::levelResult && !MainModel::levelResult->x2Taken)
        SetShown(CompleteChild("text-nothanks"), true);
}

engine::Routine MainScene::HomeMusicAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    SoundManager::PlaySound(GameConstant::AUDIO_MUSIC_HOME, true, true);
    SetShown(m_trySkinUi.get(), true);
}

// The result's flight and the bonus flights can overlap, so they share one looped sound and are
// counted. With two flights the count goes 1, 2, 1, 0: the first starts the sound and only the
// last stops it. Each start needs one stop.
void MainScene::StartCoinRain() {
    if (m_coinRainUsers++ == 0)
        m_coinRain = SoundManager::PlaySound(GameConstant::AUDIO_RAIN_COIN, true);
}

void MainScene::StopCoinRain() {
    // The floor of 0 matters: at -1 the next StartCoinRain would not see 0 and would stay silent.
    m_coinRainUsers = std::max(0, m_coinRainUsers - 1);
    if (m_coinRainUsers > 0) return;
    GameObject::Destroy(m_coinRain.get());
    m_coinRain.reset();
}

// Coins appear one by one at m_coinCompletePos and scatter over the holder. When all have settled
// the counter jumps to the total, and the coins then leave for it one by one.
engine::Routine MainScene::CoinFlight(int count) {
    if (count <= 0) co_return;
    GameObject* holder = m_coinCompleteHolder ? m_coinCompleteHolder->gameObject() : nullptr;
    GameObject* coinTemplate = holder ? holder->FindChild("coin") : nullptr;
    // Without a template nothing can fly, but the counter must still move from the old balance to
    // the total.
    if (!coinTemplate) {
        OnUpdateCoin(MainModel::totalCoin);
        co_return;
    }
    StartCoinRain();
    m_coins.clear();
    count = std::min(count, kMaxFlyingCoins);
    std::vector<engine::TweenHandle> scatter;
    // The scatter range is centred on zero in the holder's local space: a 400 by 200 area gives x
    // from -200 to 200 and y from -100 to 100.
    const engine::RectF area = m_coinCompleteHolder->rect();
    const engine::Vec2 size{area.w, area.h};
    for (int i = 0; i < count; ++i) {
        GameObject* coin = CopyPicture(coinTemplate, holder);
        if (!coin) break;
        m_coins.emplace_back(coin);
        if (auto* rt = coin->GetComponent<RectTransform>()) {
            const engine::Vec2 start = PivotPixel(m_coinCompletePos.get());
            rt->SetPivotPixelPosition({start.x, start.y});
        }
        const engine::Vec2 to{engine::Random::Range(-size.x / 2.0f, size.x / 2.0f),
                              engine::Random::Range(-size.y / 2.0f, size.y / 2.0f)};
        // A move takes 0.1 s while the next coin comes after 0.05 s, so moves overlap, and the
        // handles are kept to find out when the last one ends.
        scatter.push_back(engine::Tweens::LocalMoveTo(coin, to, 0.1f));
        co_await engine::WaitSeconds(0.05f);
    }
    // Every coin has landed (or gone with its object).
    co_await engine::WaitUntil([&scatter] {
        // The list lives in the routine's own frame, so the reference stays valid while the
        // routine is suspended.
        return std::none_of(scatter.begin(), scatter.end(),
                            [](const engine::TweenHandle& t) { return t.IsActive(); });
    });
    StopCoinRain();
    // The counter takes the whole total here, before the coins reach it; the flights that follow
    // change no number.
    OnUpdateCoin(MainModel::totalCoin);
    for (const auto& handle : m_coins) {
        GameObject* coin = handle.get();
        if (!coin) continue;
        SoundManager::PlaySound(GameConstant::AUDIO_EAT_COIN);
        engine::TweenHandle fly = FlyTo(coin, m_coinCompleteFinishPos.get(), 0.1f);
        DestroyLater(fly, coin);
        co_await engine::WaitSeconds(0.05f);
    }
    // The last coin left 0.05 s ago and needs 0.1 s, so this lets it arrive before the sweep below
    // removes whatever is left.
    co_await engine::WaitSeconds(0.1f);
    for (const auto& handle : m_coins)
        GameObject::Destroy(handle.get());
    m_coins.clear();
}

// A handle tests false once its object is destroyed, so pictures that have arrived drop out of the
// count even while their handles remain in the lists.
int MainScene::flyingObjects() const {
    int n = 0;
    for (const auto& h : m_coins)
        n += h ? 1 : 0;
    for (const auto& h : m_bonusObjects)
        n += h ? 1 : 0;
    return n;
}

// --- bonuses ------------------------------------------------------------------------------

void MainScene::OnBonusCoin(int coin) {
    if (ShowBonus(m_bonusCoin.get(), "text-coin-value", coin))
        StartRoutine(BonusCoinFlight());
    else
        OnUpdateCoin(MainModel::totalCoin);
}

engine::Routine MainScene::BonusCoinFlight() {
    // Counts overlapping runs: a second bonus that comes during the first keeps the panel up until
    // both are done.
    ++m_bonusCoinRuns;
    co_await engine::WaitSeconds(0.5f);
    StartCoinRain();
    OnUpdateCoin(MainModel::totalCoin);
    GameObject* bonus = m_bonusCoin.get();
    GameObject* icon = bonus ? bonus->FindChild("icon") : nullptr;
    // Ten pictures fly whatever the amount. Without an icon the loop still waits, so the panel
    // stays up for the same second and a half.
    for (int i = 0; i < 10; ++i) {
        if (GameObject* copy = CopyPicture(icon, icon ? icon->parent() : nullptr)) {
            m_bonusObjects.emplace_back(copy);
            engine::TweenHandle fly = FlyTo(copy, m_coinCompleteFinishPos.get(), 0.1f);
            DestroyLater(fly, copy);
        }
        co_await engine::WaitSeconds(0.1f);
    }
    StopCoinRain();
    // Only dead handles are dropped, because the list is shared with other runs whose pictures may
    // still be in the air.
    std::erase_if(m_bonusObjects, [](const engine::Handle<GameObject>& h) { return !h; });
    if (--m_bonusCoinRuns == 0) SetShown(m_bonusCoin.get(), false);
}

void MainScene::OnBonusHeart(int heart) {
    if (ShowBonus(m_bonusHeart.get(), "text-heart-value", heart))
        StartRoutine(BonusHeartFlight(heart));
    else
        OnUpdateHeart(MainModel::totalHeart);
}

engine::Routine MainScene::BonusHeartFlight(int heart) {
    ++m_bonusHeartRuns;
    // The total must already include the bonus: with 8 hearts after a gift of 3, start is 5 and
    // the landings show 6, 7 and 8. It is taken before the wait, so a change in the meantime does
    // not shift the sequence.
    const int start = MainModel::totalHeart - heart;
    co_await engine::WaitSeconds(0.5f);
    GameObject* bonus = m_bonusHeart.get();
    GameObject* icon = bonus ? bonus->FindChild("icon") : nullptr;
    GameObject* avatar = m_avatar ? m_avatar->gameObject() : nullptr;
    // The tween is tied to the flying heart and not to this scene, so its callback has to check
    // that the scene still exists.
    engine::Handle<MainScene> self(this);
    for (int i = 0; i < heart; ++i) {
        GameObject* copy = CopyPicture(icon, icon ? icon->parent() : nullptr);
        SoundManager::PlaySound(GameConstant::AUDIO_BONUS_HEART);
        const int shown = start + i + 1;
        engine::TweenHandle fly = FlyTo(copy, avatar, 0.2f);
        // Without an icon or an avatar to fly to, the counter still climbs by one heart per step,
        // only without a picture.
        if (copy && fly) {
            m_bonusObjects.emplace_back(copy);
            engine::Handle<GameObject> flying(copy);
            fly.OnComplete([self, flying, shown] {
                if (MainScene* s = self.get()) s->OnUpdateHeart(shown);
                GameObject::Destroy(flying.get());
            });
        } else {
            GameObject::Destroy(copy);
            OnUpdateHeart(shown);
        }
        // Equal to the flight time, so one heart lands about when the next leaves and the counter
        // climbs in order.
        co_await engine::WaitSeconds(0.2f);
    }
    std::erase_if(m_bonusObjects, [](const engine::Handle<GameObject>& h) { return !h; });
    if (--m_bonusHeartRuns == 0) SetShown(m_bonusHeart.get(), false);
}

void MainScene::OnBonusSkin(int skin) {
    GameObject* bonus = m_bonusSkin.get();
    if (!bonus) return;
    bonus->SetActive(true);
    if (GameObject* icon = bonus->FindChild("icon"))
        if (auto* view = icon->GetComponent<engine::SkeletonGraphic>())
            engine::SetSkin(*view, std::to_string(skin));
    StartRoutine(HideBonusSkin());
}

engine::Routine MainScene::HideBonusSkin() {
    co_await engine::WaitSeconds(2.0f);
    SetShown(m_bonusSkin.get(), false);
}

// Takes the double offer down and gives back the play button that OnUpdateLevelResult hid. Both
// double buttons are hidden, as either may be the one on show.
void MainScene::OnResetUi() {
    SetShown(CompleteChild("text-nothanks"), false);
    SetShown(CompleteChild("button-x2-reward"), false);
    SetShown(CompleteChild("button-x2-reward-ads"), false);
    SetShown(m_buttonPlay.get(), true);
}

}  // namespace ballrun
