#pragma once
// The store tab of the catalogue's coin skins, one row per record in list order.

#include <vector>

#include "game/core/store_config.h"
#include "game/skins/store_tab.h"

namespace ballrun {

class TabStoreCoinSkins : public StoreTab {
  public:
    static void Reflect(engine::ComponentType<TabStoreCoinSkins>& t) { ReflectCommon(t); }
    void Init(const std::vector<CoinSkinConfig>& list);
};

}  // namespace ballrun
