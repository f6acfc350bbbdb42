/*
 * Reports app activations and level events to the social SDK. Awake and each return from pause
 * lead to Activate, which initialises the SDK first when needed. The level events are static and
 * reach the SDK through the service registry, so they need no component.
 */
#include "game/services/facebook_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"
#include "engine/platform/social_sdk.h"

namespace ballrun {
namespace {

engine::platform::SocialSdk& Social() {
    return *engine::platform::Services::Get().social;
}

// The level travels as a named parameter, widened to int64_t; the event's own optional value stays
// empty.
void LogLevelEvent(const char* name, int level) {
    Social().LogAppEvent(name, std::nullopt, {{"level", int64_t{level}}});
}

}  // namespace

void FacebookManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    m_pauseSub = engine::platform::Services::Get().platform->pauseEvent.Subscribe(
        [this](bool pause) { OnApplicationPause(pause); });
    Activate();
}

void FacebookManager::OnDestroy() {
    // The pause handler captures `this`, so it must not outlive the component.
    m_pauseSub.reset();
}

void FacebookManager::OnApplicationPause(bool pause) {
    if (!pause) Activate();
}

void FacebookManager::Activate() {
    if (Social().IsInitialized()) {
        Social().ActivateApp();
        return;
    }
    // Reaches the SDK through the registry, not this component: the answer may come late.
    Social().Init([] { Social().ActivateApp(); });
}

void FacebookManager::TrackingStartLevel(int level) {
    LogLevelEvent("LEVEL_START", level);
}

void FacebookManager::TrackingCompleteLevel(int level) {
    LogLevelEvent("COMPLETE_LEVEL", level);
}

}  // namespace ballrun
