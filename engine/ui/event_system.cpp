#include "engine/ui/event_system.h"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

PointerHandler* EventSystem::AsHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

std::vector<Canvas*> EventSystem::SortedCanvases() {
    std::vector<Canvas*> out;
    for (Scene* scene : SceneManager::loadedScenes())
        for (Canvas* c : scene->FindObjectsOfType<Canvas>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

EventSystem::Hit EventSystem::Raycast(Point2 pixel) const {
    const std::vector<Canvas*> canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas::Hit hit = (*it)->Raycast(pixel);
        if (hit.object) return {*it, hit.object, hit.graphic};
    }
    return {};
}

Component* EventSystem::HandlerAt(Point2 pixel) const {
    const Hit hit = Raycast(pixel);
    if (!hit.object) return nullptr;
    const GameObject* top = hit.canvas->gameObject();
    for (const GameObject* o = hit.object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->destroying() || !c->isActiveAndEnabled()) continue;
            if (PointerHandler* h = AsHandler(c.get()))
                return h->AcceptsPointer() ? c.get() : nullptr;  // a dead control swallows it
        }
        if (o == top) break;
    }
    return nullptr;
}

std::optional<Point2> EventSystem::ReachableCentre(const Component& control) const {
    const RectTransform::Layout layout = RectTransform::Resolve(*control.gameObject());
    const RectF r = RectTransform::Bounds(layout.rect, layout.toPixels);
    if (r.w < 0.5f || r.h < 0.5f) return std::nullopt;  // shrunk away
    const Point2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    if (HandlerAt(centre) != &control) return std::nullopt;  // covered, or off the target
    return centre;
}

void EventSystem::HandlePointer(const PointerEvent& e) {
    const Point2 at{e.x, e.y};
    switch (e.kind) {
        case PointerKind::Down: {
            // A down without an up (a lost release) ends the old press first.
            if (m_presses.count(e.id)) HandlePointer({PointerKind::Up, e.x, e.y, e.id});
            Component* target = HandlerAt(at);
            m_presses[e.id] = {target, at, at};
            if (PointerHandler* h = AsHandler(target)) h->OnPointerDown({at, at, {}, e.id});
            break;
        }
        case PointerKind::Move: {
            auto it = m_presses.find(e.id);
            if (it == m_presses.end()) break;
            Press& p = it->second;
            const PointerEventData data{at, p.pressPosition, at - p.last, e.id};
            p.last = at;
            if (PointerHandler* h = AsHandler(p.handler.get())) h->OnDrag(data);
            break;
        }
        case PointerKind::Up: {
            auto it = m_presses.find(e.id);
            if (it == m_presses.end()) break;
            const Press p = it->second;
            m_presses.erase(it);
            Component* target = p.handler.get();
            PointerHandler* h = AsHandler(target);
            if (!h) break;
            const PointerEventData data{at, p.pressPosition, at - p.last, e.id};
            h->OnPointerUp(data);
            // The up handler may have destroyed or disabled it; look again.
            if (p.handler.get() && HandlerAt(at) == target) h->OnPointerClick(data);
            break;
        }
    }
}

bool EventSystem::PressKey(std::string_view key) {
    if (key.empty()) return false;
    const std::vector<Canvas*> canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Pre-order is drawing order; the last match is the one on top.
        const auto buttons = (*it)->gameObject()->GetComponentsInChildren<Button>();
        for (auto b = buttons.rbegin(); b != buttons.rend(); ++b) {
            if ((*b)->m_key.empty() || !SameKey((*b)->m_key, key) || !(*b)->IsInteractable() ||
                !ReachableCentre(**b))
                continue;
            return (*b)->Press();
        }
    }
    return false;
}

}  // namespace engine::ui
