#pragma once
// The boost items panel shown before a boss fight when the boss offers an active item: one
// slot per item (damage, health), each with its title ("X2 DAMAGE"), a buy button showing the
// price (enabled when the player had the coins as the items were announced) and a button that
// gets the item for a rewarded video. An item is taken once. When every shown item is taken
// (0.5 s later) or the panel is closed, it reports the end of the boost phase (BoostItem) and
// hides. The ad banner shows while the panel is visible.
//
// Slots are objects with the children "title" (Label), "button-buy" (Button, with a Label
// child "text") and "button-get" (Button).

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/level/game_controller.h"

namespace ballrun {

class PanelBoostItems : public engine::Component {
  public:
    engine::Handle<engine::GameObject> m_itemDamage;
    engine::Handle<engine::GameObject> m_itemHealth;
    BoostDamageItem m_damage;
    BoostHealthItem m_health;
    int32_t m_count = 0;  // shown items not yet taken

    static void Reflect(engine::ComponentType<PanelBoostItems>& t);
    // Called by the HUD when it is created and destroyed.
    void Init();
    void Clear();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnActiveItem(const AnyBoostItem& item);
    void OnUseItem(const AnyBoostItem& item);
    void BuyItemDamageOnclick();
    void GetItemDamageOnclick();
    void BuyItemHealthOnclick();
    void GetItemHealthOnclick();
    void CloseOnclick();

  private:
    void Buy(const AnyBoostItem& item, int price);
    void Get(const char* placement, const AnyBoostItem& item);
    engine::Routine WaitAndClose();
    void Done();

    engine::Subscriptions m_subs;
};

}  // namespace ballrun
