#include "game/level/panel_boost_items.h"

#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/level/level_stats.h"
#include "game/services/ads_manager.h"

namespace ballrun {

namespace {

engine::GameObject* Part(engine::GameObject* slot, const char* name) {
    return slot ? slot->FindChild(name) : nullptr;
}

// Shows the slot exactly when its item is on offer, with the title and the price.
void Fill(engine::GameObject* slot, bool active, int ratio, const char* suffix, int price) {
    if (!slot) return;
    slot->SetActive(active);
    if (auto* o = Part(slot, "title"))
        if (auto* title = o->GetComponent<engine::ui::Label>())
            title->SetText("X" + std::to_string(ratio) + suffix);
    if (auto* buy = Part(slot, "button-buy")) {
        if (auto* button = buy->GetComponent<engine::ui::Button>())
            button->SetInteractable(MainModel::totalCoin >= price);
        if (auto* o = buy->FindChild("text"))
            if (auto* text = o->GetComponent<engine::ui::Label>())
                text->SetText(GameUtils::CoinToString(price));
    }
}

void HideButtons(engine::GameObject* slot) {
    for (const char* name : {"button-buy", "button-get"})
        if (auto* o = Part(slot, name)) o->SetActive(false);
}

}  // namespace

void PanelBoostItems::Reflect(engine::ComponentType<PanelBoostItems>& t) {
    t.Field("m_itemDamage", &PanelBoostItems::m_itemDamage)
        .Field("m_itemHealth", &PanelBoostItems::m_itemHealth);
}

void PanelBoostItems::Init() {
    m_subs.clear();
    m_subs += GameController::activeBoostItemEvent.Subscribe(
        [this](const AnyBoostItem& item) { OnActiveItem(item); });
    m_subs += GameController::useBoostItemEvent.Subscribe(
        [this](const AnyBoostItem& item) { OnUseItem(item); });
    m_count = 0;
}

void PanelBoostItems::Clear() {
    m_subs.clear();
}

void PanelBoostItems::OnEnable() {
    LevelStats::panels.emplace_back("PanelBoostItems");
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

void PanelBoostItems::OnDisable() {
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void PanelBoostItems::OnDestroy() {
    m_subs.clear();
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void PanelBoostItems::OnActiveItem(const AnyBoostItem& item) {
    bool active = false;
    if (const auto* damage = std::get_if<BoostDamageItem>(&item)) {
        m_damage = *damage;
        active = damage->active;
        Fill(m_itemDamage.get(), active, damage->ratio, " DAMAGE", damage->price);
    } else if (const auto* health = std::get_if<BoostHealthItem>(&item)) {
        m_health = *health;
        active = health->active;
        Fill(m_itemHealth.get(), active, health->ratio, " HEALTH", health->price);
    }
    if (active) ++m_count;
}

void PanelBoostItems::Buy(const AnyBoostItem& item, int price) {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (MainModel::totalCoin < price) return;
    MainController::UpdateCoin(-price);
    GameController::UseBoostItem(item);
}

void PanelBoostItems::Get(const char* placement, const AnyBoostItem& item) {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (AdsManager::Instance) AdsManager::Instance->ShowVideoReward(placement, item);
}

void PanelBoostItems::BuyItemDamageOnclick() {
    Buy(m_damage, m_damage.price);
}
void PanelBoostItems::GetItemDamageOnclick() {
    Get(GameConstant::ADS_GAME_BOOST_DAMAGE, m_damage);
}
void PanelBoostItems::BuyItemHealthOnclick() {
    Buy(m_health, m_health.price);
}
void PanelBoostItems::GetItemHealthOnclick() {
    Get(GameConstant::ADS_GAME_BOOST_HEALTH, m_health);
}

void PanelBoostItems::OnUseItem(const AnyBoostItem& item) {
    --m_count;
    if (std::holds_alternative<BoostDamageItem>(item))
        HideButtons(m_itemDamage.get());
    else if (std::holds_alternative<BoostHealthItem>(item))
        HideButtons(m_itemHealth.get());
    else
        return;
    // Once closed the boost phase is over: a late video reward must not end it a second time.
    if (m_count <= 0 && gameObject()->activeInHierarchy()) {
        StopAllRoutines();
        StartRoutine(WaitAndClose());
    }
}

engine::Routine PanelBoostItems::WaitAndClose() {
    co_await engine::WaitSeconds(0.5f);
    Done();
}

void PanelBoostItems::CloseOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    StopAllRoutines();
    Done();
}

void PanelBoostItems::Done() {
    GameController::BoostItem();
    gameObject()->SetActive(false);
}

}  // namespace ballrun
