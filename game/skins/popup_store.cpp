/*
 * Runs the skin store popup and its three tabs. OnPopupData parses the catalogue into m_config; a
 * toggle handler then calls ShowTab to switch containers and fills the returned tab from that
 * catalogue. Init therefore has to run before a tab opens, since a tab gets the catalogue as it
 * stands at that moment. The coin label is kept current by an event held only while the popup is
 * enabled.
 */
#include "game/skins/popup_store.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/skins/tab_store_coin_skins.h"
#include "game/skins/tab_store_premium_skins.h"
#include "game/skins/tab_store_rescue_skins.h"

namespace ballrun {

// The strings are the fields' names for content, separate from the C++ names, so renaming a member
// should leave its string alone.
void PopupStore::Reflect(engine::ComponentType<PopupStore>& t) {
    t.Field("m_togglePremium", &PopupStore::m_togglePremium)
        .Field("m_tabPremiumSkins", &PopupStore::m_tabPremiumSkins)
        .Field("m_tabCoinSkins", &PopupStore::m_tabCoinSkins)
        .Field("m_tabRescueSkin", &PopupStore::m_tabRescueSkin)
        .Field("m_textPremiumSkins", &PopupStore::m_textPremiumSkins)
        .Field("m_textCoinSkins", &PopupStore::m_textCoinSkins)
        .Field("m_textRescueSkins", &PopupStore::m_textRescueSkins)
        .Field("m_textCoin", &PopupStore::m_textCoin)
        .Field("m_activeColor", &PopupStore::m_activeColor)
        .Field("m_deactiveColor", &PopupStore::m_deactiveColor);
}

void PopupStore::Init(const std::string& config) {
    m_config = StoreConfig::Parse(config);
}

void PopupStore::OnPopupData(const std::any& data) {
    // A request without the text (not the hub's) opens on the catalogue the game holds.
    const auto* text = std::any_cast<std::string>(&data);
    Init(text ? *text : MainModel::storeConfig);
}

void PopupStore::OnEnable() {
    m_subs += MainController::updateCoinEvent.Subscribe([this](int coin) { OnUpdateCoin(coin); });
    // Comes after the subscription, so an update raised by this call already reaches the label.
    MainController::UpdateCoin(0);
    StartRoutine(SelectPremiumTab());
}

void PopupStore::OnDisable() {
    // OnEnable subscribes every time, so without this each reopening would add another coin
    // handler.
    m_subs.clear();
}

// Waits two frames, then switches the toggle itself rather than calling its handler, so the
// toggle's state agrees with the tab shown.
engine::Routine PopupStore::SelectPremiumTab() {
    co_await engine::WaitFrame();
    co_await engine::WaitFrame();
    if (auto* toggle = m_togglePremium.get()) toggle->SetIsOn(true);
}

void PopupStore::OnUpdateCoin(int coin) {
    if (auto* label = m_textCoin.get()) label->SetText(GameUtils::CoinToString(coin));
}

// Resets all labels and hides all containers before turning one on, so at most one tab is active.
// Missing labels and containers are skipped. Null comes back when the wanted container or its Tab
// component is missing, and the caller then fills nothing.
template <class Tab>
Tab* PopupStore::ShowTab(engine::GameObject* container, engine::ui::Label* label) {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    for (auto* l : {m_textPremiumSkins.get(), m_textCoinSkins.get(), m_textRescueSkins.get()})
        if (l) l->SetColor(m_deactiveColor);
    for (auto* c : {m_tabPremiumSkins.get(), m_tabCoinSkins.get(), m_tabRescueSkin.get()})
        if (c) c->SetActive(false);
    if (label) label->SetColor(m_activeColor);
    if (!container) return nullptr;
    container->SetActive(true);
    return container->GetComponent<Tab>();
}

void PopupStore::TabPremiumSkinOnclick(bool isOn) {
    // Being switched off needs no work here, because ShowTab for the newly chosen tab hides the
    // old one.
    if (!isOn) return;
    auto* tab = ShowTab<TabStorePremiumSkins>(m_tabPremiumSkins.get(), m_textPremiumSkins.get());
    if (tab) tab->Init(m_config.premium_skins);
}

void PopupStore::TabCoinSkinOnclick(bool isOn) {
    if (!isOn) return;
    auto* tab = ShowTab<TabStoreCoinSkins>(m_tabCoinSkins.get(), m_textCoinSkins.get());
    if (tab) tab->Init(m_config.coin_skins);
}

void PopupStore::TabRescueSkinOnclick(bool isOn) {
    if (!isOn) return;
    auto* tab = ShowTab<TabStoreRescueSkins>(m_tabRescueSkin.get(), m_textRescueSkins.get());
    if (tab) tab->Init(m_config.rescue_skins);
}

void PopupStore::CloseOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    MainController::ClosePopup(PopupType::Store);
}

// Asks for the base StoreTab, so one lookup serves all three tab types. Null when no container is
// active or the active one has no such component.
StoreTab* PopupStore::ShownTab() const {
    for (auto* c : {m_tabPremiumSkins.get(), m_tabCoinSkins.get(), m_tabRescueSkin.get()})
        if (c && c->activeSelf()) return c->GetComponent<StoreTab>();
    return nullptr;
}

// Checks the containers in the same order as ShownTab, so both settle on the same one; empty text
// means none is active.
std::string PopupStore::openTab() const {
    if (auto* c = m_tabPremiumSkins.get(); c && c->activeSelf()) return "premium";
    if (auto* c = m_tabCoinSkins.get(); c && c->activeSelf()) return "coin";
    if (auto* c = m_tabRescueSkin.get(); c && c->activeSelf()) return "rescue";
    return "";
}

std::vector<StoreSkinItem*> PopupStore::visibleItems() const {
    StoreTab* tab = ShownTab();
    return tab ? tab->items() : std::vector<StoreSkinItem*>{};
}

}  // namespace ballrun
