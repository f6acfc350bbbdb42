#include "engine/ui/ui_actions.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::ui {
namespace {

struct Entry {
    std::string method;
    bool (*accepts)(const Component&);
    std::function<bool(Component&, double, GameObject*)> call;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void UiActions::Add(std::string method, bool (*accepts)(const Component&), Call call) {
    Entries().push_back({std::move(method), accepts, std::move(call)});
}

bool UiActions::Has(std::string_view method) {
    for (const Entry& e : Entries())
        if (e.method == method) return true;
    return false;
}

void UiActions::Clear() {
    Entries().clear();
}

Component* UiActions::Resolve(const UiAction& action) {
    GameObject* target = action.target.get();
    if (!target) return nullptr;
    for (Component* c : target->GetComponents<Component>()) {
        if (!action.component.empty() && c->typeName() != action.component) continue;
        for (const Entry& e : Entries())
            if (e.method == action.method && e.accepts(*c)) return c;
    }
    return nullptr;
}

bool UiActions::Invoke(const UiAction& action, double value) {
    GameObject* target = action.target.get();
    if (!target) {
        Log::Warn("ui action '", action.method, "': its target object is gone");
        return false;
    }
    // Copied: a handler may register more methods or add components while running.
    const std::vector<Entry> entries = Entries();
    const auto components = target->GetComponents<Component>();
    for (Component* c : components) {
        if (!action.component.empty() && c->typeName() != action.component) continue;
        for (const Entry& e : entries)
            if (e.method == action.method && e.call(*c, value, action.argument.get())) return true;
    }
    Log::Warn("ui action '", action.method, "': no component of '", target->name(),
              "' has that method");
    return false;
}

void UiActions::InvokeAll(const std::vector<UiAction>& actions, double value) {
    for (const UiAction& a : actions)
        Invoke(a, value);
}

}  // namespace engine::ui
