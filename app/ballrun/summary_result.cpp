#include "app/ballrun/summary_result.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/core/main_model.h"
#include "game/home/main_scene.h"
#include "game/home/popup_manager.h"

namespace ballrun {
namespace {

nlohmann::json Names(const std::vector<PopupType>& types) {
    nlohmann::json names = nlohmann::json::array();
    for (PopupType t : types)
        names.push_back(PopupTypeName(t));
    return names;
}

}  // namespace

void AddResultSummary(nlohmann::json& summary) {
    if (!summary.contains("home") || !summary["home"].is_object()) return;
    nlohmann::json& home = summary["home"];
    engine::Scene* scene = engine::SceneManager::activeScene();
    MainScene* screen = scene ? scene->FindObjectOfType<MainScene>(false) : nullptr;
    nlohmann::json result = nullptr;
    if (screen && screen->resultShown()) {
        const MainScene::ResultShown& r = *screen->resultShown();
        result = {{"caption", r.caption},
                  {"complete", r.complete},
                  {"coins", r.coins},
                  {"x2Offered", r.x2Offered},
                  {"x2Video", r.x2Video},
                  {"x2Taken", MainModel::levelResult && MainModel::levelResult->x2Taken}};
    }
    home["result"] = result;
    PopupManager* popups = scene ? scene->FindObjectOfType<PopupManager>(true) : nullptr;
    std::vector<PopupType> queued;
    if (popups)
        for (const PopupManager::PopupData& q : popups->queue())
            queued.push_back(q.pType);
    home["popups"] = Names(popups ? popups->opened() : std::vector<PopupType>{});
    home["popupQueue"] = Names(queued);
    home["popupsOpen"] = Names(popups ? popups->openPopups() : std::vector<PopupType>{});
}

}  // namespace ballrun
