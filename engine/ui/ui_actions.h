#pragma once
// The methods content may bind to controls (see ui_action.h). A module registers its
// handlers once, next to its component registrations:
//
//   engine::ui::UiActions::Register<MainScene>("PlayOnclick", &MainScene::PlayOnclick);
//   engine::ui::UiActions::Register<PanelPause>("MusicOnclick", &PanelPause::MusicOnclick);
//
// Methods take nothing, a bool (a toggle's new state), a float (a slider's value) or a
// GameObject* (the action's argument object; by default the control's own object).
// Invoke calls the method on the first component of the target object that has it (and
// whose typeName matches the action's component, when given); an action that finds no
// method logs a warning and does nothing. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_action.h"

namespace engine::ui {

class UiActions {
  public:
    template <class T>
    static void Register(std::string method, void (T::*fn)()) {
        Add(std::move(method), Accepts<T>, [fn](Component& c, double, GameObject*) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*fn)();
            return t != nullptr;
        });
    }
    template <class T>
    static void Register(std::string method, void (T::*fn)(bool)) {
        Add(std::move(method), Accepts<T>, [fn](Component& c, double value, GameObject*) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*fn)(value != 0.0);
            return t != nullptr;
        });
    }
    template <class T>
    static void Register(std::string method, void (T::*fn)(float)) {
        Add(std::move(method), Accepts<T>, [fn](Component& c, double value, GameObject*) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*fn)(static_cast<float>(value));
            return t != nullptr;
        });
    }
    template <class T>
    static void Register(std::string method, void (T::*fn)(GameObject*)) {
        Add(std::move(method), Accepts<T>, [fn](Component& c, double, GameObject* argument) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*fn)(argument);
            return t != nullptr;
        });
    }

    // `value`: the control's new value (toggles pass 1 or 0); ignored by methods without one.
    static bool Invoke(const UiAction& action, double value = 0.0);
    static void InvokeAll(const std::vector<UiAction>& actions, double value = 0.0);
    static bool Has(std::string_view method);
    // The component Invoke would call, without calling it; null when none has the method.
    static Component* Resolve(const UiAction& action);
    static void Clear();  // tests

  private:
    using Call = std::function<bool(Component&, double, GameObject*)>;
    template <class T>
    static bool Accepts(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    static void Add(std::string method, bool (*accepts)(const Component&), Call call);
};

}  // namespace engine::ui
