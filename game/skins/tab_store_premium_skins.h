#pragma once
// The store tab of the catalogue's premium skins, one row per record in list order.

#include <vector>

#include "game/core/store_config.h"
#include "game/skins/store_tab.h"

namespace ballrun {

class TabStorePremiumSkins : public StoreTab {
  public:
    static void Reflect(engine::ComponentType<TabStorePremiumSkins>& t) { ReflectCommon(t); }
    void Init(const std::vector<PremiumSkinConfig>& list);
};

}  // namespace ballrun
