/*
 * Keeps a store row in step with the player's data and handles the presses common to all kinds. A
 * hub event reaches OnUpdate or OnSelect, which compare its skin with the row's own and call the
 * kind's Refresh; that ends in Init, which draws through ShowCommon and Show. Presses go the other
 * way, to the hub or the ads manager, and change nothing in the row directly.
 */
#include "game/skins/store_skin_item.h"

#include <algorithm>

#include "engine/anim/set_skin.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/services/ads_manager.h"

namespace ballrun {

void StoreSkinItem::Awake() {
    // The handlers capture this, so they must not outlive the row; OnDestroy drops them.
    m_subs += MainController::updateStoreSkinEvent.Subscribe([this](int s) { OnUpdate(s); });
    m_subs += MainController::changeSkinEvent.Subscribe(
        [this](int oldSkin, int newSkin) { OnSelect(oldSkin, newSkin); });
}

void StoreSkinItem::OnDestroy() {
    m_subs.clear();
}

void StoreSkinItem::OnUpdate(int s) {
    if (s == skin()) Refresh();
}

// Both ends of a change matter: going from skin 3 to 7, row 3 loses its mark and row 7 gains it,
// while the others stay untouched.
void StoreSkinItem::OnSelect(int oldSkin, int newSkin) {
    if (oldSkin == skin() || newSkin == skin()) Refresh();
}

void StoreSkinItem::OnclickSelect() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    MainController::SelectSkin(skin());
}

void StoreSkinItem::OnclickTry() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (AdsManager::Instance)
        AdsManager::Instance->ShowVideoReward(GameConstant::ADS_TRY_SKIN, skin());
}

// Unlike OnclickTry, the request carries no skin: this reward is not tied to the row.
void StoreSkinItem::OnclickAds() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (AdsManager::Instance) AdsManager::Instance->ShowVideoReward(GameConstant::ADS_COINS_500);
}

// The skeleton names its skins by number, so skin 12 is looked up as "12". StoreTab::Build runs
// CanWear with the same name before the first Init.
void StoreSkinItem::ShowCommon(int s, int coinAds) {
    if (auto* label = m_textAds.get()) label->SetText(GameUtils::CoinToString(coinAds));
    if (auto* preview = m_preview.get()) engine::SetSkin(*preview, std::to_string(s));
}

bool StoreSkinItem::CanWear(int s, const std::string& where) {
    auto* preview = m_preview.get();
    if (!preview) return true;
    auto data = preview->skeletonData();
    // A preview whose skeleton data is absent passes too, as there is nothing to search.
    if (!data || data->FindSkin(std::to_string(s))) return true;
    engine::Log::Error("Store catalogue: ", where, " names skin ", s,
                       ", which the ball has no skin for; left out");
    return false;
}

std::vector<std::string> StoreSkinItem::shownParts() const {
    std::vector<std::string> parts;
    if (Shown(m_check)) parts.push_back("check");
    if (Shown(m_buttonSelect)) parts.push_back("select");
    AddShownParts(parts);
    if (Shown(m_buttonTry)) parts.push_back("try");
    if (Shown(m_buttnAds)) parts.push_back("ads");
    return parts;
}

void StoreSkinItem::Show(const engine::Handle<engine::GameObject>& part, bool shown) {
    if (auto* o = part.get()) o->SetActive(shown);
}

// An absent part counts as not shown, matching Show, which skips it.
bool StoreSkinItem::Shown(const engine::Handle<engine::GameObject>& part) {
    auto* o = part.get();
    return o && o->activeSelf();
}

bool StoreSkinItem::Owned(int s) {
    const auto& owned = MainModel::unlockSkins;
    return std::find(owned.begin(), owned.end(), s) != owned.end();
}

bool StoreSkinItem::Worn(int s) {
    return MainModel::currentSkin == s;
}

}  // namespace ballrun
