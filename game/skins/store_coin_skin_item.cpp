/*
 * Draws a coin skin's row from its record and two flags, owned and worn, and sends a press on buy
 * to the hub. Init is the one place that sets the flags and the controls; the tab calls it on a
 * build and Refresh calls it again after a skin event.
 */
#include "game/skins/store_coin_skin_item.h"

#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"

namespace ballrun {

void StoreCoinSkinItem::Reflect(engine::ComponentType<StoreCoinSkinItem>& t) {
    ReflectCommon(t);
    t.Field("m_buttonBuy", &StoreCoinSkinItem::m_buttonBuy)
        .Field("m_textPrice", &StoreCoinSkinItem::m_textPrice);
}

void StoreCoinSkinItem::Init(const CoinSkinConfig& config, bool active, bool selected) {
    m_config = config;
    m_owned = active;
    m_selected = selected;
    ShowCommon(config.skin, config.coin_ads);
    Show(m_check, selected);
    Show(m_buttonSelect, active && !selected);
    // Hidden once the skin is owned; otherwise it takes a press from the exact price up: at price
    // 300 a balance of 300 enables it, 299 does not.
    if (auto* buy = m_buttonBuy.get()) {
        buy->gameObject()->SetActive(!active);
        // The balance as it is now: a later change shows at the next refresh.
        buy->SetInteractable(MainModel::totalCoin >= config.price);
    }
    Show(m_buttonTry, !active);
    Show(m_buttnAds, active);
    if (auto* price = m_textPrice.get()) price->SetText(GameUtils::CoinToString(config.price));
}

void StoreCoinSkinItem::Refresh() {
    Init(m_config, Owned(m_config.skin), Worn(m_config.skin));
}

// Neither the flags nor the controls change here; the row waits for the next Refresh or rebuild.
void StoreCoinSkinItem::OnClickBuy() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    MainController::BuyCoinSkin(m_config.price, m_config.skin);
}

bool StoreCoinSkinItem::canBuy() const {
    auto* buy = m_buttonBuy.get();
    return buy && buy->gameObject()->activeSelf() && buy->interactable();
}

std::string StoreCoinSkinItem::state() const {
    if (m_selected) return m_owned ? "selected" : "tried";
    return m_owned ? "owned" : "price";
}

void StoreCoinSkinItem::AddShownParts(std::vector<std::string>& parts) const {
    if (auto* buy = m_buttonBuy.get(); buy && buy->gameObject()->activeSelf())
        parts.push_back("buy");
}

}  // namespace ballrun
