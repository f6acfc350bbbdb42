/*
 * Draws a rescue skin's row, where the level gate comes before ownership. Unlocked turns the
 * record's level and the map level into a flag, Init stores it beside owned and worn and sets the
 * controls, and state() reads the same three flags back.
 */
#include "game/skins/store_rescue_skin_item.h"

#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/tracking_manager.h"

namespace ballrun {

void StoreRescueSkinItem::Reflect(engine::ComponentType<StoreRescueSkinItem>& t) {
    ReflectCommon(t);
    t.Field("m_buttonGetFree", &StoreRescueSkinItem::m_buttonGetFree)
        .Field("m_textUnlock", &StoreRescueSkinItem::m_textUnlock);
}

// The comparison is strict: a record of level 5 is still locked on map level 5 and opens on 6.
bool StoreRescueSkinItem::Unlocked(const RescueSkinConfig& config, int mapLevel) {
    return config.level < mapLevel;
}

void StoreRescueSkinItem::Init(const RescueSkinConfig& config, bool active, bool selected,
                               bool unlock) {
    m_config = config;
    m_owned = active;
    m_selected = selected;
    m_unlock = unlock;
    ShowCommon(config.skin, config.coin_ads);
    if (auto* label = m_textUnlock.get()) {
        label->gameObject()->SetActive(!unlock);
        if (!unlock) label->SetText("UNLOCK AT LEVEL " + std::to_string(config.level));
    }
    // Below its level the skin can be tried, and nothing else, whatever the player holds.
    Show(m_check, unlock && selected);
    // Once unlocked, an unowned skin shows get and try, an owned one shows the coins video, plus
    // select while it is not worn.
    Show(m_buttonSelect, unlock && active && !selected);
    Show(m_buttonGetFree, unlock && !active);
    Show(m_buttonTry, !unlock || !active);
    Show(m_buttnAds, unlock && active);
}

// The map level is read again here, so a row drawn as locked can open on a skin event without a
// rebuild of its tab.
void StoreRescueSkinItem::Refresh() {
    Init(m_config, Owned(m_config.skin), Worn(m_config.skin),
         Unlocked(m_config, MainModel::GetMapLevel()));
}

void StoreRescueSkinItem::OnClickGetFree() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (AdsManager::Instance)
        AdsManager::Instance->ShowVideoReward(GameConstant::ADS_GET_SKIN, m_config.skin);
    TrackingManager::WatchAdsUnlockSkin(m_config.skin);
}

// The lock is tested first, so a worn or owned skin below its level still reports "locked".
std::string StoreRescueSkinItem::state() const {
    if (!m_unlock) return "locked";
    if (m_selected) return m_owned ? "selected" : "tried";
    return m_owned ? "owned" : "video";
}

// At most one of the two is added, since Init shows get only when unlocked and the label only when
// locked.
void StoreRescueSkinItem::AddShownParts(std::vector<std::string>& parts) const {
    if (Shown(m_buttonGetFree)) parts.push_back("get");
    if (auto* label = m_textUnlock.get(); label && label->gameObject()->activeSelf())
        parts.push_back("unlock");
}

}  // namespace ballrun
