#pragma once
// A store row of a rescue skin: offered for a video once the player has passed its level;
// below that level it shows the level it waits for and can only be tried.

#include "game/core/store_config.h"
#include "game/skins/store_skin_item.h"

namespace ballrun {

class StoreRescueSkinItem : public StoreSkinItem {
  public:
    engine::Handle<engine::GameObject> m_buttonGetFree;
    engine::Handle<engine::ui::Label> m_textUnlock;
    RescueSkinConfig m_config;

    static void Reflect(engine::ComponentType<StoreRescueSkinItem>& t);

    void Init(const RescueSkinConfig& config, bool active, bool selected, bool unlock);
    void OnClickGetFree();

    int skin() const override { return m_config.skin; }
    std::string state() const override;
    // The level is reached: the record's level is below the current map level.
    static bool Unlocked(const RescueSkinConfig& config, int mapLevel);

  protected:
    void Refresh() override;
    void AddShownParts(std::vector<std::string>& parts) const override;

  private:
    bool m_owned = false;
    bool m_selected = false;
    bool m_unlock = false;
};

}  // namespace ballrun
