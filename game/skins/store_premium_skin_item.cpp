/*
 * Draws a premium skin's row, where a subscription counts as ownership. Refresh works the flags
 * out anew through Active and Worn and hands them to Init, which sets each control.
 */
#include "game/skins/store_premium_skin_item.h"

#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"

namespace ballrun {

void StorePremiumSkinItem::Reflect(engine::ComponentType<StorePremiumSkinItem>& t) {
    ReflectCommon(t);
    t.Field("m_buttonBuy", &StorePremiumSkinItem::m_buttonBuy)
        .Field("m_textPrice", &StorePremiumSkinItem::m_textPrice);
}

// A subscription adds nothing to the owned list, so once it is off, a skin outside that list
// counts as not owned at the next refresh.
bool StorePremiumSkinItem::Active(int s) {
    return MainModel::subscription || Owned(s);
}

void StorePremiumSkinItem::Init(const PremiumSkinConfig& config, bool active, bool selected) {
    m_config = config;
    m_owned = active;
    m_selected = selected;
    ShowCommon(config.skin, config.coin_ads);
    Show(m_check, selected);
    Show(m_buttonSelect, active && !selected);
    if (auto* buy = m_buttonBuy.get()) buy->gameObject()->SetActive(false);
    // A skin worn but not owned shows the check and the coins video, with select and try both
    // hidden; state() then says "tried".
    Show(m_buttonTry, !active && !selected);
    Show(m_buttnAds, active || selected);
}

void StorePremiumSkinItem::Refresh() {
    Init(m_config, Active(m_config.skin), Worn(m_config.skin));
}

void StorePremiumSkinItem::OnClickBuy() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    MainController::OpenPopup(PopupType::Subscription);
}

std::string StorePremiumSkinItem::state() const {
    if (m_selected) return m_owned ? "selected" : "tried";
    return m_owned ? "owned" : "try";
}

}  // namespace ballrun
