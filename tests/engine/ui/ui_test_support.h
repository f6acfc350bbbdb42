#pragma once
// A scene with an engine, the interface event system and a headless input system, and
// helpers to lay out rectangles. Canvases are small (reference = target size) so that
// canvas units are target pixels, with y flipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

using engine::GameObject;
using engine::Vec2;

class UiTest : public ::testing::Test {
  protected:
    // Systems belong to the engine for the fixture's life; SetUp may run again in a test.
    UiTest() {
        events = eng.AddSystem(std::make_unique<engine::ui::EventSystem>());
        engine::InputSystemDef def;
        def.targetWidth = 100;
        def.targetHeight = 200;
        def.pollSdl = false;
        input = eng.AddSystem(std::make_unique<engine::InputSystem>(def));
        input->SetEventSystem(events);
    }
    void SetUp() override {
        engine::Time::Reset();
        scene = engine::SceneManager::CreateEmptyScene("ui");
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
    }

    void Frame() { eng.RunFrame(1.0 / 60.0); }
    // Down and up in the same frame.
    void Tap(float x, float y, int id = 0) {
        input->InjectPointer(engine::PointerKind::Down, x, y, id);
        input->InjectPointer(engine::PointerKind::Up, x, y, id);
        Frame();
    }

    static GameObject* MakeCanvas(const std::string& name, Vec2 size, int order = 0) {
        GameObject* o = GameObject::Create(name);
        auto* c = o->AddComponent<engine::ui::Canvas>();
        c->m_referenceResolution = size;
        c->sortingOrder = order;
        return o;
    }
    static GameObject* MakeRect(GameObject* parent, const std::string& name, Vec2 anchorMin,
                                Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->m_anchorMin = anchorMin;
        rt->m_anchorMax = anchorMax;
        rt->m_pivot = pivot;
        rt->m_sizeDelta = size;
        rt->SetAnchoredPosition(position);
        return o;
    }
    // A centred box at canvas point `center` with an image and a button counting clicks.
    engine::ui::Button* MakeButton(GameObject* parent, const std::string& name, Vec2 center,
                                   Vec2 size, int* clicks) {
        GameObject* o = MakeRect(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
        o->AddComponent<engine::ui::Image>();
        auto* b = o->AddComponent<engine::ui::Button>();
        subs += b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }

    engine::Engine eng;
    engine::Scene* scene = nullptr;
    engine::ui::EventSystem* events = nullptr;
    engine::InputSystem* input = nullptr;
    engine::Subscriptions subs;
};

}  // namespace uitest
