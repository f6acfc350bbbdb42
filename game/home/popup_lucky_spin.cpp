/*
 * Runs a prize wheel from the button press to the granted prize. A turn starts from the free-spin
 * button or from the hub's event; both reach `Spin`, whose tween ends in `SpinComplete`, which
 * reads the segment under the pointer and hands its name to `ShowResult`. The prize is granted
 * there, before the player answers the panel, so the panel's buttons only close it or also ask for
 * the doubling video. `m_spining` blocks a second turn while one runs, and `StopSpin` cuts a
 * running turn short so that it pays nothing.
 */
#include "game/home/popup_lucky_spin.h"

#include <map>

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/core/store_config.h"
#include "game/services/ads_manager.h"
#include "game/services/tracking_manager.h"

namespace ballrun {
namespace {

// `ShowResult` hides each of these children before it shows one, so an icon named in `kPrizes`
// must be listed here too, or it would stay visible beside the next prize's icon.
constexpr const char* kIcons[] = {"icon-heart",    "icon-heart-big",  "icon-coin",
                                  "icon-coin-big", "icon-coin-heart", "icon-skin"};

// Segment "6" gives 500 coins and 2 hearts: the grant, its text and its double-up agree.
constexpr PopupLuckySpin::Prize kPrizes[] = {
    {"1", 100, 0, false, "icon-coin", "YOU GOT\n+100 COINS", GameConstant::ADS_COIN_ONLY},
    {"2", 0, 1, false, "icon-heart", "YOU GOT\n+1 HEART", GameConstant::ADS_HEART_ONLY},
    {"3", 200, 0, false, "icon-coin-big", "YOU GOT\n+200 COINS", GameConstant::ADS_COIN_ONLY},
    {"4", 0, 2, false, "icon-heart-big", "YOU GOT\n+2 HEARTS", GameConstant::ADS_HEART_ONLY},
    {"5", 100, 0, false, "icon-coin", "YOU GOT\n+100 COINS", GameConstant::ADS_COIN_ONLY},
    {"6", 500, 2, false, "icon-coin-heart", "YOU GOT\n+500 COINS\n+2 HEARTS",
     GameConstant::ADS_COIN_HEART},
    {"7", 500, 0, false, "icon-coin-big", "YOU GOT\n+500 COINS", GameConstant::ADS_COIN_ONLY},
    {"8", 0, 1, false, "icon-heart", "YOU GOT\n+1 HEART", GameConstant::ADS_HEART_ONLY},
    {"9", 100, 0, false, "icon-coin", "YOU GOT\n+100 COINS", GameConstant::ADS_COIN_ONLY},
    {"10", 0, 0, true, "icon-skin", "YOU GOT\n 1 SKIN", nullptr},
};

void Click() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
}

void Show(const engine::Handle<engine::GameObject>& part, bool shown) {
    if (auto* o = part.get()) o->SetActive(shown);
}

// The type inside the `std::any` depends on the prize: segment "6" gives a map with coin 500 and
// heart 2, segment "3" a plain int 200, segment "4" a plain int 2. A reader must cast to exactly
// that type, and a bare int does not say whether it counts coins or hearts.
std::any DoubleUpData(const PopupLuckySpin::Prize& prize) {
    if (prize.coin > 0 && prize.heart > 0)
        return std::map<std::string, int>{{"coin", prize.coin}, {"heart", prize.heart}};
    return prize.coin > 0 ? prize.coin : prize.heart;
}

}  // namespace

// The returned pointer goes into the constant table, so it stays valid and must not be freed.
const PopupLuckySpin::Prize* PopupLuckySpin::FindPrize(const std::string& name) {
    for (const Prize& p : kPrizes)
        if (name == p.name) return &p;
    return nullptr;
}

void PopupLuckySpin::Reflect(engine::ComponentType<PopupLuckySpin>& t) {
    t.Field("m_spin", &PopupLuckySpin::m_spin)
        .Field("m_spinBorder", &PopupLuckySpin::m_spinBorder)
        .Field("m_buttonSpin", &PopupLuckySpin::m_buttonSpin)
        .Field("m_buttonSpinAds", &PopupLuckySpin::m_buttonSpinAds)
        .Field("m_textSpinCount", &PopupLuckySpin::m_textSpinCount)
        .Field("m_arrow", &PopupLuckySpin::m_arrow)
        .Field("m_rewards", &PopupLuckySpin::m_rewards)
        .Field("m_result", &PopupLuckySpin::m_result)
        .Field("m_textResult", &PopupLuckySpin::m_textResult)
        .Field("m_buttonX2Reward", &PopupLuckySpin::m_buttonX2Reward)
        .Field("m_buttonNoThank", &PopupLuckySpin::m_buttonNoThank)
        .Field("m_buttonGot", &PopupLuckySpin::m_buttonGot);
}

void PopupLuckySpin::OnEnable() {
    m_subs += MainController::updateSpinEvent.Subscribe([this] { OnUpdateSpin(); });
    m_subs += MainController::doLuckySpinEvent.Subscribe([this] { OnSpin(); });
    // The event names the placement whose video ended, so videos for anything but the pending
    // double-up are ignored. Clearing the placement lets one request be answered once. Only the
    // outcome is recorded here; no coins or hearts are added.
    m_subs += AdsManager::videoEndEvent.Subscribe([this](const std::string& placement, bool paid) {
        if (placement != m_x2Placement) return;
        m_x2Placement.clear();
        m_doubled = paid;
    });
    m_spining = false;
    PlayBorder("idle");
    // Each opening starts from the same angle, even when the last turn was cut off midway.
    if (auto* wheel = m_spin.get()) wheel->SetLocalRotation(0.0f);
    Show(m_result, false);
    OnUpdateSpin();
}

void PopupLuckySpin::OnDisable() {
    m_subs.clear();
    // A turn cut short grants nothing, whoever hides the popup.
    StopSpin();
}

void PopupLuckySpin::PlayBorder(const char* animation) {
    if (auto* border = m_spinBorder.get())
        if (auto* state = border->state()) state->SetAnimation(0, animation, true);
}

// Exactly one of the two buttons is meant to show: with 2 spins the free one beside "(2)", with 0
// the video one beside "(0)".
void PopupLuckySpin::OnUpdateSpin() {
    const int spins = MainModel::spinQuatity;
    if (auto* label = m_textSpinCount.get()) label->SetText("(" + std::to_string(spins) + ")");
    if (auto* b = m_buttonSpin.get()) b->gameObject()->SetActive(spins > 0);
    if (auto* b = m_buttonSpinAds.get()) b->gameObject()->SetActive(spins <= 0);
}

// Starts a turn without taking a spin from the count, unlike `SpinOnclick`.
void PopupLuckySpin::OnSpin() {
    Spin();
}

// Sets both buttons, because a change of the spin count during a turn can swap which of them is
// visible.
void PopupLuckySpin::SetSpinInteractable(bool interactable) {
    if (auto* b = m_buttonSpin.get()) b->SetInteractable(interactable);
    if (auto* b = m_buttonSpinAds.get()) b->SetInteractable(interactable);
}

void PopupLuckySpin::Spin() {
    if (m_spining) return;
    m_soundSpin = SoundManager::PlaySound(GameConstant::AUDIO_SPIN_START);
    SetSpinInteractable(false);
    m_spining = true;
    PlayBorder("action");
    // The upper bound is exclusive, so k is 60 to 70. One segment is 36 degrees: k = 63 turns the
    // wheel by -2268 degrees, six full turns and three segments more. The rotation is relative, so
    // each turn goes on from where the last one stopped.
    const int k = engine::Random::Range(60, 71);
    // The tween runs for six seconds and may outlive the popup; the handle then yields null, where
    // a captured `this` would dangle.
    engine::Handle<PopupLuckySpin> self(this);
    engine::Tweens::LocalRotateTo(m_spin.get(), -36.0f * static_cast<float>(k), 6.0f)
        .SetRelative()
        .SetEase(engine::Ease::InOutQuint)
        .OnComplete([self] {
            if (PopupLuckySpin* s = self.get()) s->SpinComplete();
        });
}

void PopupLuckySpin::SpinOnclick() {
    Click();
    MainController::UpdateSpin(-1);
    Spin();
}

// Only asks for the video: no turn starts here and the spin count stays as it is.
void PopupLuckySpin::SpinAdsOnclick() {
    Click();
    if (AdsManager::Instance) AdsManager::Instance->ShowVideoReward(GameConstant::ADS_LUCKY_SPIN);
    TrackingManager::LuckySpin();
}

// Tests the segments in the order of `m_rewards`, so when the pointer touches two neighbours the
// earlier one in the list wins. Null handles are skipped.
std::optional<std::string> PopupLuckySpin::PrizeUnderArrow() const {
    const engine::Collider2D* arrow = m_arrow.get();
    if (!arrow) return std::nullopt;
    const engine::Bounds2D pointer = arrow->bounds();
    for (const auto& segment : m_rewards)
        if (const engine::Collider2D* c = segment.get(); c && c->bounds().Intersects(pointer))
            return c->gameObject()->name();
    return std::nullopt;
}

void PopupLuckySpin::SpinComplete() {
    m_spining = false;
    PlayBorder("idle");
    SetSpinInteractable(true);
    // Kept in the member, not just passed on, because `X2RewardOnclick` looks the prize up again
    // from it.
    if (std::optional<std::string> prize = PrizeUnderArrow()) m_reward = *prize;
    ShowResult(m_reward);
}

void PopupLuckySpin::ShowResult(const std::string& reward) {
    SoundManager::PlaySound(GameConstant::AUDIO_SPIN_WIN);
    // Forget the previous prize's double-up, so that neither its outcome nor a late video end
    // counts for this one.
    m_doubled = false;
    m_x2Placement.clear();
    engine::GameObject* result = m_result.get();
    engine::GameObject* content = result ? result->FindChild("content") : nullptr;
    if (result) result->SetActive(true);
    if (content) {
        content->SetLocalScale({0.0f, 0.0f});
        engine::Tweens::ScaleTo(content, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
        for (const char* icon : kIcons)
            if (auto* o = content->FindChild(icon)) o->SetActive(false);
    }
    // The layout for coins and hearts comes first; the skin branch below swaps it for the single
    // "got" button, as a skin has no double-up.
    Show(m_buttonX2Reward, true);
    Show(m_buttonNoThank, true);
    Show(m_buttonGot, false);

    const Prize* prize = FindPrize(reward);
    if (!prize) return;
    const char* icon = prize->icon;
    std::string text = prize->text;
    if (prize->skin) {
        Show(m_buttonX2Reward, false);
        Show(m_buttonNoThank, false);
        Show(m_buttonGot, true);
        // The skin is unlocked before the icon is chosen, since the outcome decides the panel: an
        // id of 0 or more shows that skin's avatar, -1 switches both icon and text to the coin
        // prize.
        const int skin = UnlockRandomSkin();
        if (skin >= 0) {
            auto* picture = content ? content->FindChild(icon) : nullptr;
            auto* image = picture ? picture->GetComponent<engine::ui::Image>() : nullptr;
            if (image && GameAssetManager::api) GameAssetManager::api->GetAvatar(skin, image, true);
        } else {
            MainController::UpdateCoin(kNoSkinCoins);
            icon = "icon-coin-big";
            text = "YOU GOT\n+" + std::to_string(kNoSkinCoins) + " COINS";
        }
    } else {
        if (prize->coin) MainController::UpdateCoin(prize->coin);
        if (prize->heart) MainController::UpdateHeart(prize->heart);
    }
    if (content)
        if (auto* o = content->FindChild(icon)) o->SetActive(true);
    if (auto* label = m_textResult.get()) label->SetText(text);
}

int PopupLuckySpin::UnlockRandomSkin() {
    const StoreConfig config = StoreConfig::Parse(MainModel::storeConfig);
    // Must come before the draw: with an empty list there is no index to pick.
    if (config.premium_skins.empty()) {
        engine::Log::Warn(
            "Lucky spin: the store catalogue lists no premium skin; the skin "
            "prize gives ",
            kNoSkinCoins, " coins instead");
        return -1;
    }
    const int count = static_cast<int>(config.premium_skins.size());
    // The upper bound is exclusive here too: three premium skins give an index of 0, 1 or 2.
    const int skin =
        config.premium_skins[static_cast<size_t>(engine::Random::Range(0, count))].skin;
    MainController::BuyCoinSkin(0, skin);
    return skin;
}

void PopupLuckySpin::X2RewardOnclick() {
    Click();
    const Prize* prize = FindPrize(m_reward);
    if (prize && prize->x2Placement && AdsManager::Instance) {
        // Set before the video is requested, so that an end event raised inside the call already
        // finds its placement. A refused request clears it again.
        m_x2Placement = prize->x2Placement;
        if (!AdsManager::Instance->ShowVideoReward(prize->x2Placement, DoubleUpData(*prize)))
            m_x2Placement.clear();
    }
    Show(m_result, false);
    TrackingManager::LuckySpinX2();
}

void PopupLuckySpin::GotOnclick() {
    Click();
    Show(m_result, false);
}

void PopupLuckySpin::NoThankOnclick() {
    GotOnclick();
}

// Killing the tween keeps `SpinComplete` from running, and with it the grant. It works with no
// turn running as well, and `CloseOnclick` followed by `OnDisable` does call it twice.
void PopupLuckySpin::StopSpin() {
    if (auto* wheel = m_spin.get()) engine::Tweens::Kill(wheel);
    if (auto* sound = m_soundSpin.get()) engine::GameObject::Destroy(sound);
    m_soundSpin = {};
    if (m_spining) {
        m_spining = false;
        SetSpinInteractable(true);
    }
}

void PopupLuckySpin::CloseOnclick() {
    Click();
    // Stops the turn now and does not leave it to `OnDisable`: the popup stays active while its
    // closing animation plays, and a turn ending in that time would still pay out.
    StopSpin();
    MainController::ClosePopup(PopupType::LuckySpin);
}

}  // namespace ballrun
