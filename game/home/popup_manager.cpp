/*
 * Turns the hub's open and close requests into popups that scale in and out, and decides who gets
 * the screen next. `m_prev` holds what is on screen, closing popups included, and `m_queue` what
 * waits. An open request goes to `OpenPopup` or into the queue; a close request plays its
 * animation and ends in `OnClosed`, which calls `ServeQueue` once `m_prev` is empty. `ServeQueue`
 * opens the next popup or returns the main UI. `Update` does the same a little later for a request
 * that opened nothing.
 */
#include "game/home/popup_manager.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/main_controller.h"
#include "game/home/popup_content.h"
#include "game/home/popup_daily_reward.h"

namespace ballrun {
namespace {

constexpr float kAnimationSeconds = 0.25f;

engine::GameObject* PanelOf(engine::GameObject* popup) {
    return popup ? popup->FindChild("panel") : nullptr;
}

}  // namespace

void PopupManager::Reflect(engine::ComponentType<PopupManager>& t) {
    t.Field("m_store", &PopupManager::m_store)
        .Field("m_dailyReward", &PopupManager::m_dailyReward)
        .Field("m_subscription", &PopupManager::m_subscription)
        .Field("m_removeAds", &PopupManager::m_removeAds)
        .Field("m_rateUs", &PopupManager::m_rateUs)
        .Field("m_luckySpin", &PopupManager::m_luckySpin)
        .Field("m_unlockSkin", &PopupManager::m_unlockSkin)
        .Field("m_treasure", &PopupManager::m_treasure)
        .Field("m_shop", &PopupManager::m_shop);
}

void PopupManager::Awake() {
    m_queue.clear();
    m_prev.clear();
    m_subs += MainController::openPopupEvent.Subscribe(
        [this](PopupType type, const std::any& data) { OnOpenPopup(type, data); });
    m_subs += MainController::closePopupEvent.Subscribe([this](PopupType t) { OnClosePopup(t); });
    m_subs += MainController::showDailyRewardEvent.Subscribe([this] { OnShowDailyReward(); });
}

// Running panel tweens are stopped here, so none goes on animating a panel for a manager that is
// gone.
void PopupManager::OnDestroy() {
    m_subs.clear();
    for (const Open& open : m_prev)
        if (auto* panel = PanelOf(open.object.get())) engine::Tweens::Kill(panel);
}

void PopupManager::Update() {
    if (!m_giveBackScreen) return;
    // Reset before serving, because returning the main UI may lead to a new request that sets the
    // flag again.
    m_giveBackScreen = false;
    if (m_prev.empty()) ServeQueue();
}

engine::GameObject* PopupManager::PopupObject(PopupType type) const {
    switch (type) {
        case PopupType::Store:
            return m_store.get();
        case PopupType::DailyReward:
            return m_dailyReward.get();
        case PopupType::LuckySpin:
            return m_luckySpin.get();
        case PopupType::Subscription:
            return m_subscription.get();
        case PopupType::RemoveAds:
            return m_removeAds.get();
        case PopupType::RateUs:
            return m_rateUs.get();
        case PopupType::UnlockSkin:
            return m_unlockSkin.get();
        case PopupType::Treasure:
            return m_treasure.get();
        case PopupType::Shop:
            return m_shop.get();
    }
    // Reached only by a value outside the enumerators, such as a number cast to `PopupType`.
    return nullptr;
}

std::vector<PopupType> PopupManager::openPopups() const {
    std::vector<PopupType> out;
    for (const Open& open : m_prev)
        out.push_back(open.type);
    return out;
}

void PopupManager::OnOpenPopup(PopupType type, const std::any& data) {
    // With the shop open, a rate-us request waits while a subscription request opens on top.
    // Closing the subscription leaves the shop in `m_prev`, so the queue still waits for the shop.
    if (type == PopupType::Subscription || m_prev.empty()) {
        if (!OpenPopup(type, data) && m_prev.empty()) m_giveBackScreen = true;
        return;
    }
    m_queue.push_back(PopupData{type, data});
}

bool PopupManager::OpenPopup(PopupType type, const std::any& data) {
    engine::GameObject* popup = PopupObject(type);
    if (!popup) return false;
    // The data is handed over before activation, so a component's `OnEnable` can already use it.
    for (PopupContent* content : popup->GetComponents<PopupContent>())
        content->OnPopupData(data);
    popup->SetActive(true);
    if (engine::GameObject* panel = PanelOf(popup)) {
        engine::Tweens::Kill(panel);
        panel->SetLocalScale({0.0f, 0.0f});
        engine::Tweens::ScaleTo(panel, 1.0f, kAnimationSeconds).SetEase(engine::Ease::OutBack);
    } else {
        // A missing panel costs only the animation: the popup is shown and recorded as open all
        // the same.
        engine::Log::Warn("popup '", popup->name(), "' has no child \"panel\" to animate");
    }
    m_prev.push_back(Open{type, popup});
    m_opened.push_back(type);
    return true;
}

void PopupManager::OnClosePopup(PopupType type) {
    engine::GameObject* popup = PopupObject(type);
    if (!popup) return;
    engine::GameObject* panel = PanelOf(popup);
    if (!panel) {
        OnClosed(popup);
        return;
    }
    // A close over a running open (or a second close) takes the panel from where it is now; the
    // tween it replaces never completes, so its bookkeeping runs once.
    engine::Tweens::Kill(panel);
    panel->SetLocalScale({1.0f, 1.0f});
    engine::Handle<PopupManager> self(this);
    engine::Handle<engine::GameObject> closing(popup);
    engine::Tweens::ScaleTo(panel, 0.0f, kAnimationSeconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self, closing] {
            if (PopupManager* manager = self.get()) manager->OnClosed(closing.get());
        });
}

void PopupManager::OnClosed(engine::GameObject* object) {
    if (object) object->SetActive(false);
    auto it = std::find_if(m_prev.begin(), m_prev.end(),
                           [&](const Open& open) { return open.object == object; });
    if (it != m_prev.end()) m_prev.erase(it);
    if (!m_prev.empty()) return;
    ServeQueue();
}

void PopupManager::ServeQueue() {
    while (!m_queue.empty()) {
        // Taken out of the queue before it opens, since opening runs popup code that may add
        // requests and so move the vector's elements. With a kind that has no object queued ahead
        // of a rate-us request, the first is dropped and the second opens.
        PopupData next = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        // A kind without an object opens nothing; the next request may.
        if (OpenPopup(next.pType, next.data)) return;
    }
    MainController::ShowMainUI();
}

void PopupManager::OnShowDailyReward() {
    engine::GameObject* popup = m_dailyReward.get();
    auto* daily = popup ? popup->GetComponent<PopupDailyReward>() : nullptr;
    // Asks through the hub, so the popup obeys the same queue as the others. When no reward is due
    // nothing is requested, and the screen stays as it is.
    if (daily && daily->HasReward()) MainController::OpenPopup(PopupType::DailyReward);
}

}  // namespace ballrun
