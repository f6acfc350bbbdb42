#pragma once
// Routes pointers and bound keys to interface controls.
//
//   engine.AddSystem(std::make_unique<engine::ui::EventSystem>());
//
// The InputSystem calls HandlePointer and PressKey in its BeginFrame, so handlers run
// before any Update. Hit testing goes over the active, enabled canvases of the loaded
// scenes, topmost first (highest sorting layer and order; among equals the one drawn last),
// and within a canvas from the last-drawn graphic back (Canvas::Raycast: raycast targets
// only, clipped by masks, through iris holes). The first hit decides: the press goes to the
// nearest PointerHandler on the hit object or above it (see pointer_handler.h), or to
// nobody when there is none or it does not accept pointers.
//
// A click is a pointer going down and coming up over the same handler; a pointer that went
// down on a control drags it until it comes up, wherever it moves. Each pointer id is
// tracked on its own (multi-touch). A handler destroyed mid-press gets nothing more.
// Main thread only.

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/platform/pointer_event.h"
#include "engine/render/point2.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Graphic;
class PointerHandler;

class EventSystem final : public EngineSystem {
  public:
    struct Hit {
        Canvas* canvas = nullptr;
        GameObject* object = nullptr;  // null: nothing under the point
        Graphic* graphic = nullptr;    // null for an iris cover
    };

    void HandlePointer(const PointerEvent& event);
    // Presses the topmost interactable active Button whose m_key equals `key`
    // (case-insensitive) and that a tap at its centre would reach: a key does not go
    // through a panel drawn over its button any more than a tap does. False when there is
    // none.
    bool PressKey(std::string_view key);
    // The centre of `control`'s rect on the target when a press there reaches it (it has an
    // area and nothing drawn over it takes the press); nothing otherwise.
    std::optional<Point2> ReachableCentre(const Component& control) const;

    Hit Raycast(Point2 pixel) const;
    // The handler a press at `pixel` would reach (null when swallowed or nothing is there).
    Component* HandlerAt(Point2 pixel) const;
    bool IsPointerOverUi(Point2 pixel) const { return Raycast(pixel).object != nullptr; }
    bool pointerDown(int id) const { return m_presses.count(id) != 0; }

    // Active, enabled canvases of the loaded scenes in drawing order (bottom first).
    static std::vector<Canvas*> SortedCanvases();

  private:
    struct Press {
        Handle<Component> handler;
        Point2 pressPosition;
        Point2 last;
    };
    static PointerHandler* AsHandler(Component* c);

    std::unordered_map<int, Press> m_presses;
};

}  // namespace engine::ui
