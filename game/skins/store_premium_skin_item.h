#pragma once
// A store row of a premium skin: never sold here (it comes as a prize or with the
// subscription, which makes every premium skin count as owned); it can be tried for a video.

#include "engine/ui/button.h"
#include "game/core/store_config.h"
#include "game/skins/store_skin_item.h"

namespace ballrun {

class StorePremiumSkinItem : public StoreSkinItem {
  public:
    engine::Handle<engine::ui::Button> m_buttonBuy;  // hidden in every state
    engine::Handle<engine::ui::Label> m_textPrice;   // not used
    PremiumSkinConfig m_config;

    static void Reflect(engine::ComponentType<StorePremiumSkinItem>& t);

    void Init(const PremiumSkinConfig& config, bool active, bool selected);
    void OnClickBuy();

    int skin() const override { return m_config.skin; }
    std::string state() const override;
    // Owned as the premium tab counts it: subscribed, or the skin is in the owned list.
    static bool Active(int skin);

  protected:
    void Refresh() override;

  private:
    bool m_owned = false;
    bool m_selected = false;
};

}  // namespace ballrun
