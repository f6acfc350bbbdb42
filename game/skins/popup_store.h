#pragma once
// The skin store popup: three tabs (premium, coin and rescue skins) built from the store
// catalogue, the coin balance and the close control. It holds no data of its own: every
// row reads the player's data and changes it through the hub. The popup manager hands it
// the catalogue text (Init) and shows and hides it; every opening lands on the premium tab
// two frames later.

#include <any>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/render/color.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/core/store_config.h"
#include "game/home/popup_content.h"

namespace ballrun {

class StoreSkinItem;
class StoreTab;

class PopupStore : public engine::Component, public PopupContent {
  public:
    engine::Handle<engine::ui::Toggle> m_togglePremium;
    engine::Handle<engine::GameObject> m_tabPremiumSkins;
    engine::Handle<engine::GameObject> m_tabCoinSkins;
    engine::Handle<engine::GameObject> m_tabRescueSkin;
    engine::Handle<engine::ui::Label> m_textPremiumSkins;
    engine::Handle<engine::ui::Label> m_textCoinSkins;
    engine::Handle<engine::ui::Label> m_textRescueSkins;
    engine::Handle<engine::ui::Label> m_textCoin;
    engine::Color m_activeColor;
    engine::Color m_deactiveColor;
    StoreConfig m_config;

    static void Reflect(engine::ComponentType<PopupStore>& t);

    void Init(const std::string& config);
    // The popup manager's hand-over: the catalogue text of the open request.
    void OnPopupData(const std::any& data) override;
    void OnEnable() override;
    void OnDisable() override;

    void TabPremiumSkinOnclick(bool isOn);
    void TabCoinSkinOnclick(bool isOn);
    void TabRescueSkinOnclick(bool isOn);
    void CloseOnclick();
    void OnUpdateCoin(int coin);

    // "premium", "coin" or "rescue": the tab shown now; empty before any.
    std::string openTab() const;
    // The rows of the tab shown now.
    std::vector<StoreSkinItem*> visibleItems() const;

  private:
    engine::Routine SelectPremiumTab();
    // Shows the tab in `container` alone and returns its component.
    template <class Tab>
    Tab* ShowTab(engine::GameObject* container, engine::ui::Label* label);
    StoreTab* ShownTab() const;

    engine::Subscriptions m_subs;
};

}  // namespace ballrun
