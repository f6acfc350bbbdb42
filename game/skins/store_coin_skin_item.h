#pragma once
// A store row of a skin sold for coins: buy it when the balance reaches its price, try it
// for a video, wear it once owned.

#include "engine/ui/button.h"
#include "game/core/store_config.h"
#include "game/skins/store_skin_item.h"

namespace ballrun {

class StoreCoinSkinItem : public StoreSkinItem {
  public:
    engine::Handle<engine::ui::Button> m_buttonBuy;
    engine::Handle<engine::ui::Label> m_textPrice;
    CoinSkinConfig m_config;

    static void Reflect(engine::ComponentType<StoreCoinSkinItem>& t);

    void Init(const CoinSkinConfig& config, bool active, bool selected);
    void OnClickBuy();

    int skin() const override { return m_config.skin; }
    std::string state() const override;
    // Whether the buy control takes a press (set when the row was last drawn).
    bool canBuy() const;

  protected:
    void Refresh() override;
    void AddShownParts(std::vector<std::string>& parts) const override;

  private:
    bool m_owned = false;
    bool m_selected = false;
};

}  // namespace ballrun
