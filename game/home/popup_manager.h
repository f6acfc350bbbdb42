#pragma once
// Shows the home screen's popups, one at a time. Nobody calls it: a popup is asked for through
// the hub (MainController::OpenPopup / ClosePopup), and a request that arrives while a popup is
// open, or still opening or closing, waits in a queue served first in first out as the screen
// frees. Each popup object carries a child "panel", the window that scales in (0.25 s,
// back-out) and out (0.25 s, back-in). When the last popup has closed and nothing waits, the
// hub's showMainUIEvent gives the screen back to the home screen. `Subscription` always opens
// at once, over whatever is open.
//
// A new popup needs no code here: its object goes under the manager in the content and its
// field below names it; a component on it that derives from PopupContent receives the
// request's data when it opens (docs/home.md).

#include <any>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/home/popup_type.h"

namespace ballrun {

class PopupManager : public engine::Component {
  public:
    // One request waiting for the screen; its data is the value the request carried.
    struct PopupData {
        PopupType pType = PopupType::Store;
        std::any data;
    };

    engine::Handle<engine::GameObject> m_store;
    engine::Handle<engine::GameObject> m_dailyReward;
    engine::Handle<engine::GameObject> m_subscription;
    engine::Handle<engine::GameObject> m_removeAds;
    engine::Handle<engine::GameObject> m_rateUs;
    engine::Handle<engine::GameObject> m_luckySpin;
    engine::Handle<engine::GameObject> m_unlockSkin;
    engine::Handle<engine::GameObject> m_treasure;
    engine::Handle<engine::GameObject> m_shop;

    static void Reflect(engine::ComponentType<PopupManager>& t);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnOpenPopup(PopupType type, const std::any& data);
    void OnClosePopup(PopupType type);
    void OnShowDailyReward();

    // The popup object of a kind, or null (a kind without an object, or outside 0-8).
    engine::GameObject* PopupObject(PopupType type) const;
    // Popups open now (opening, shown or closing), in the order they were opened.
    std::vector<PopupType> openPopups() const;
    // Requests waiting, oldest first.
    const std::vector<PopupData>& queue() const { return m_queue; }
    // Every popup opened since the home scene started, in order.
    const std::vector<PopupType>& opened() const { return m_opened; }

  private:
    struct Open {
        PopupType type;
        engine::Handle<engine::GameObject> object;
    };
    // Opens at once; false when the kind has no object (nothing happens, nothing is recorded).
    bool OpenPopup(PopupType type, const std::any& data);
    void OnClosed(engine::GameObject* object);
    // The screen is free: the oldest request that has an object opens, else the main UI returns.
    void ServeQueue();

    std::vector<PopupData> m_queue;
    std::vector<Open> m_prev;
    std::vector<PopupType> m_opened;
    // A request opened nothing while the screen was free: the home screen hid its panel on that
    // same request, so it gets the screen back once every handler of the request has run.
    bool m_giveBackScreen = false;
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
