#include "app/ballrun/summary_home.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/desktop_analytics_sdk.h"
#include "engine/platform/desktop_notifications_sdk.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/desktop_social_sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/visible_controls.h"
#include "game/home/main_scene.h"
#include "game/services/notification_manager.h"

namespace ballrun {
namespace {

// "Component.Handler" of every action of the buttons a player can press now, in drawing order.
nlohmann::json VisibleButtons(const engine::ui::EventSystem* events) {
    nlohmann::json names = nlohmann::json::array();
    if (!events) return names;
    for (const auto& c : engine::ui::VisibleControls(*events))
        if (dynamic_cast<engine::ui::Button*>(c.control))
            for (const std::string& handler : c.handlers)
                names.push_back(handler);
    return names;
}

nlohmann::json Home(engine::Scene* scene, const engine::ui::EventSystem* events) {
    MainScene* home = scene ? scene->FindObjectOfType<MainScene>(false) : nullptr;
    if (!home) return nullptr;
    std::optional<std::string> countdown = home->spinCountdown();
    return {{"coins", home->m_currentCoins},
            {"hearts", home->shownHearts()},
            {"keySlots", home->keySlots()},
            {"spinCountdown", countdown ? nlohmann::json(*countdown) : nlohmann::json(nullptr)},
            {"bossProgress", home->bossProgress()},
            {"buttons", VisibleButtons(events)}};
}

nlohmann::json Services(const engine::platform::DesktopServices& services) {
    nlohmann::json analytics = nlohmann::json::object();
    for (const auto& [name, count] : services.analytics().eventCounts())
        analytics[name] = count;
    nlohmann::json appEvents = nlohmann::json::object();
    for (const auto& [name, count] : services.social().appEventCounts())
        appEvents[name] = count;
    nlohmann::json notification = nullptr;
    const auto& scheduled = services.notifications().notifications();
    if (auto it = scheduled.find(NotificationManager::ID_18H); it != scheduled.end()) {
        const auto& n = it->second.notification;
        notification = {{"id", it->first},
                        {"channel", it->second.channelId},
                        {"title", n.title},
                        {"text", n.text},
                        {"fireTime", std::chrono::duration_cast<std::chrono::seconds>(
                                         n.fireTime.time_since_epoch())
                                         .count()},
                        {"repeatSeconds", static_cast<long long>(n.repeatInterval.count())}};
    }
    return {{"analytics", analytics},
            {"appEvents", appEvents},
            {"activations", services.social().activations()},
            {"notification", notification}};
}

}  // namespace

void AddHomeSummary(nlohmann::json& summary, const engine::platform::DesktopServices& services,
                    const engine::ui::EventSystem* events) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    summary["scene"] = scene ? nlohmann::json(scene->name()) : nlohmann::json(nullptr);
    summary["home"] = Home(scene, events);
    summary["services"] = Services(services);
}

}  // namespace ballrun
