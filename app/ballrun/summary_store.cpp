#include "app/ballrun/summary_store.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/core/main_model.h"
#include "game/decoration/theme_ui.h"
#include "game/home/popup_lucky_spin.h"
#include "game/skins/popup_store.h"
#include "game/skins/store_coin_skin_item.h"
#include "game/skins/store_skin_item.h"

namespace ballrun {
namespace {

nlohmann::json Store(engine::Scene& scene) {
    PopupStore* store = scene.FindObjectOfType<PopupStore>(true);
    if (!store || !store->gameObject()->activeInHierarchy()) return nullptr;
    nlohmann::json items = nlohmann::json::array();
    for (StoreSkinItem* item : store->visibleItems()) {
        nlohmann::json row = {
            {"skin", item->skin()}, {"state", item->state()}, {"parts", item->shownParts()}};
        if (auto* coin = dynamic_cast<StoreCoinSkinItem*>(item)) row["canBuy"] = coin->canBuy();
        items.push_back(row);
    }
    const std::string tab = store->openTab();
    return {{"tab", tab.empty() ? nlohmann::json(nullptr) : nlohmann::json(tab)}, {"items", items}};
}

nlohmann::json Spin(engine::Scene& scene) {
    PopupLuckySpin* spin = scene.FindObjectOfType<PopupLuckySpin>(true);
    nlohmann::json lastPrize = nullptr;
    bool doubled = false;
    if (spin) {
        if (!spin->m_reward.empty()) lastPrize = spin->m_reward;
        doubled = spin->doubled();
    }
    return {{"free", MainModel::spinQuatity}, {"lastPrize", lastPrize}, {"doubled", doubled}};
}

nlohmann::json Room(engine::Scene& scene) {
    ThemeUI* room = scene.FindObjectOfType<ThemeUI>(true);
    if (!room) return nullptr;
    nlohmann::json slots = nlohmann::json::object();
    for (const ThemeUI::Slot& s : ThemeUI::Slots())
        slots[s.name] = {{"choice", room->m_selected[s.name]}, {"owned", room->m_unlocked[s.name]}};
    return {{"editing", room->editing()}, {"slots", slots}};
}

}  // namespace

void AddStoreSummary(nlohmann::json& summary) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    auto home = summary.find("home");
    if (!scene || home == summary.end() || !home->is_object()) return;
    (*home)["store"] = Store(*scene);
    (*home)["spin"] = Spin(*scene);
    (*home)["room"] = Room(*scene);
}

}  // namespace ballrun
