#pragma once
// The store tab of the catalogue's rescue skins, one row per record in list order.

#include <vector>

#include "game/core/store_config.h"
#include "game/skins/store_tab.h"

namespace ballrun {

class TabStoreRescueSkins : public StoreTab {
  public:
    static void Reflect(engine::ComponentType<TabStoreRescueSkins>& t) { ReflectCommon(t); }
    void Init(const std::vector<RescueSkinConfig>& list);
};

}  // namespace ballrun
