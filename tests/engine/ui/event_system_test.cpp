#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/object_builder.h"
#include "engine/ui/mask.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_actions.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::GameObject;

using engine::PointerKind;
using engine::ui::Button;

// Canvas 100 x 200 units drawn 1:1: canvas (x, y) is pixel (x, 200 - y).
class EventSystemTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("canvas", {100, 200});
    }
    GameObject* canvas = nullptr;
};

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton(canvas, "a", {30, 100}, {40, 40}, &a);  // pixels x 10..50, y 80..120
    MakeButton(canvas, "b", {75, 100}, {30, 40}, &b);  // pixels x 60..90
    struct Case {
        const char* name;
        float downX, upX;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"down and up inside", 20, 40, 1, 0},
        {"released outside", 20, 55, 0, 0},
        {"pressed outside, released inside", 55, 20, 0, 0},
        {"pressed on one, released on the other", 20, 70, 0, 0},
    };
    for (const Case& c : cases) {
        a = b = 0;
        input->InjectPointer(PointerKind::Down, c.downX, 100);
        Frame();
        input->InjectPointer(PointerKind::Move, c.upX, 100);
        input->InjectPointer(PointerKind::Up, c.upX, 100);
        Frame();
        EXPECT_EQ(a, c.clicksA) << c.name;
        EXPECT_EQ(b, c.clicksB) << c.name;
    }
}

TEST_F(EventSystemTest, PressedControlTintsItsGraphicUntilReleased) {
    int clicks = 0;
    Button* button = MakeButton(canvas, "a", {50, 100}, {40, 40}, &clicks);
    auto* image = button->gameObject()->GetComponent<engine::ui::Image>();
    input->InjectPointer(PointerKind::Down, 50, 100);
    Frame();
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(image->tint(), button->m_pressedColor);
    input->InjectPointer(PointerKind::Up, 50, 100);
    Frame();
    EXPECT_EQ(image->tint(), button->m_normalColor);
    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), button->m_disabledColor);
}

TEST_F(EventSystemTest, DeadControlsSwallowPressesAndInactiveOnesAreSkipped) {
    int under = 0, over = 0;
    MakeButton(canvas, "under", {50, 100}, {60, 60}, &under);
    Button* top = MakeButton(canvas, "over", {50, 100}, {40, 40}, &over);

    Tap(50, 100);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    top->SetInteractable(false);  // still there and drawn: the press stops at it
    Tap(50, 100);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_FALSE(top->Press());

    top->gameObject()->SetActive(false);  // gone: the press reaches what lies below
    Tap(50, 100);
    EXPECT_EQ(under, 1);

    // A graphic that is not a raycast target lets presses through.
    top->gameObject()->SetActive(true);
    top->SetInteractable(true);
    top->gameObject()->GetComponent<engine::ui::Image>()->m_raycastTarget = false;
    Tap(50, 100);
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);
}

TEST_F(EventSystemTest, TopmostWinsAcrossCanvasesAndSiblings) {
    int low = 0, high = 0, later = 0;
    GameObject* front = MakeCanvas("front", {100, 200}, 5);  // created after, sorted above
    MakeButton(front, "high", {50, 100}, {40, 40}, &high);
    MakeButton(canvas, "low", {50, 100}, {40, 40}, &low);
    Tap(50, 100);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    front->GetComponent<engine::ui::Canvas>()->sortingOrder = -1;
    Button* second = MakeButton(canvas, "later", {50, 100}, {40, 40}, &later);
    Tap(50, 100);
    EXPECT_EQ(later, 1);  // the last sibling is drawn on top

    second->gameObject()->SetSiblingIndex(0);
    Tap(50, 100);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(EventSystemTest, IrisMaskLetsPressesThroughItsHoleOnly) {
    int clicks = 0;
    MakeButton(canvas, "play", {50, 100}, {100, 200}, &clicks);
    GameObject* cover = MakeRect(canvas, "iris", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* iris = cover->AddComponent<engine::ui::Mask>();
    iris->m_mode = engine::ui::MaskMode::Iris;
    // The hole: a 20 x 20 rect centred at canvas (50, 150), pixel (50, 50).
    GameObject* hole = MakeRect(cover, "hole", {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 150}, {20, 20});
    iris->m_hole = hole->GetComponent<engine::ui::RectTransform>();

    Tap(50, 100);  // under the cover
    EXPECT_EQ(clicks, 0);
    Tap(55, 55);  // inside the radius of 10
    EXPECT_EQ(clicks, 1);
    Tap(59, 59);  // in the hole's square, outside its circle
    EXPECT_EQ(clicks, 1);

    hole->GetComponent<engine::ui::RectTransform>()->m_sizeDelta = {400, 400};  // opened wide
    Tap(5, 195);
    EXPECT_EQ(clicks, 2);
    cover->SetActive(false);
    iris->m_hole.reset();
    cover->SetActive(true);  // no hole at all
    Tap(50, 50);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->AddComponent<engine::ui::ToggleGroup>();
    std::vector<engine::ui::Toggle*> toggles;
    std::vector<int> offEvents(3, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject* o = MakeRect(canvas, "t" + std::to_string(i), {0, 0}, {0, 0}, {0.5f, 0.5f},
                                 {20.0f + 30.0f * static_cast<float>(i), 100}, {20, 20});
        o->AddComponent<engine::ui::Image>();
        GameObject* check = MakeRect(o, "check", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* t = o->AddComponent<engine::ui::Toggle>();
        t->m_isOn = i == 0;
        t->m_graphic = check->AddComponent<engine::ui::Image>();
        t->SetGroup(group);
        subs += t->onValueChanged.Subscribe([&offEvents, i](bool on) {
            if (!on) ++offEvents[static_cast<size_t>(i)];
        });
        toggles.push_back(t);
    }
    auto states = [&] {
        return std::vector<bool>{toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()};
    };
    Tap(50, 100);  // the middle one
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(offEvents, (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(toggles[0]->m_graphic->enabled());
    EXPECT_TRUE(toggles[1]->m_graphic->enabled());

    Tap(50, 100);  // clicking the one that is on keeps it on
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));

    toggles[2]->SetIsOn(true);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));

    group->m_allowSwitchOff = true;
    Tap(80, 100);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

TEST_F(EventSystemTest, SliderFollowsThePressAndDrag) {
    // Slider 80 units wide from canvas x 10 to 90, fill area as wide.
    GameObject* root = MakeRect(canvas, "slider", {0, 0}, {0, 0}, {0, 0.5f}, {10, 100}, {80, 20});
    root->AddComponent<engine::ui::Image>();
    GameObject* area = MakeRect(root, "fill-area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* fill = MakeRect(area, "fill", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->AddComponent<engine::ui::Image>();
    auto* slider = root->AddComponent<engine::ui::Slider>();
    slider->m_fillRect = fill->GetComponent<engine::ui::RectTransform>();
    std::vector<float> seen;
    subs += slider->onValueChanged.Subscribe([&seen](float v) { seen.push_back(v); });

    input->InjectPointer(PointerKind::Down, 30, 100);
    Frame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    input->InjectPointer(PointerKind::Move, 70, 100);
    Frame();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->GetComponent<engine::ui::RectTransform>()->GetCanvasRect().w, 60.0f, 1e-3f);
    input->InjectPointer(PointerKind::Move, 500, 10);  // far off the slider: still dragging
    input->InjectPointer(PointerKind::Up, 500, 10);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(seen.size(), 3u);

    slider->SetInteractable(false);  // a progress bar
    Tap(30, 100);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EventSystemTest, KeysPressTheirBoundButton) {
    int jump = 0, pause = 0, hidden = 0;
    MakeButton(canvas, "jump", {50, 50}, {100, 100}, &jump)->m_key = "space";
    MakeButton(canvas, "pause", {90, 190}, {20, 20}, &pause)->m_key = "escape";
    Button* off = MakeButton(canvas, "off", {10, 190}, {20, 20}, &hidden);
    off->m_key = "return";
    off->gameObject()->SetActive(false);

    input->InjectKey("space");
    input->InjectKey("space", false);
    Frame();
    EXPECT_EQ(jump, 1);
    EXPECT_EQ(pause, 0);
    EXPECT_TRUE(events->PressKey("Escape"));
    EXPECT_EQ(pause, 1);
    EXPECT_FALSE(events->PressKey("return"));
    EXPECT_FALSE(events->PressKey("x"));
    EXPECT_EQ(hidden, 0);
}

// A key goes where a tap would: a panel drawn over its button, or a canvas above it, takes
// the key as it takes the tap, and the panel's own bound key still works.
TEST_F(EventSystemTest, WhatCoversABoundButtonTakesItsKeyAsItTakesTaps) {
    int jump = 0, pause = 0, close = 0;
    MakeButton(canvas, "jump", {50, 100}, {100, 200}, &jump)->m_key = "space";
    MakeButton(canvas, "pause", {90, 190}, {20, 20}, &pause)->m_key = "escape";
    GameObject* panel = MakeRect(canvas, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->AddComponent<engine::ui::Image>();
    MakeButton(panel, "close", {50, 100}, {20, 20}, &close)->m_key = "escape";
    auto press = [&](const char* key) {
        input->InjectKey(key);
        input->InjectKey(key, false);
        Frame();
    };
    press("space");
    press("escape");
    Tap(10, 10);
    EXPECT_EQ(jump, 0);
    EXPECT_EQ(pause, 0);
    EXPECT_EQ(close, 1);

    panel->SetActive(false);
    GameObject* cover = MakeCanvas("cover", {100, 200}, 9);
    MakeRect(cover, "fader", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
        ->AddComponent<engine::ui::Image>();
    press("space");
    EXPECT_EQ(jump, 0);

    cover->SetActive(false);
    press("space");
    press("escape");
    EXPECT_EQ(jump, 1);
    EXPECT_EQ(pause, 1);
}

struct Hud : engine::Component {
    int jumps = 0;
    std::vector<bool> music;
    void JumOnclick() { ++jumps; }
    void MusicOnclick(bool on) { music.push_back(on); }
};

TEST_F(EventSystemTest, ContentBindsHandlersByMethodName) {
    engine::ui::RegisterUiComponents();
    engine::ComponentRegistry::Add<Hud>("Hud");
    engine::ui::UiActions::Register<Hud>("JumOnclick", &Hud::JumOnclick);
    engine::ui::UiActions::Register<Hud>("MusicOnclick", &Hud::MusicOnclick);
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"id": "hud", "name": "Hud", "components": [{"type": "Hud"}, {"type": "Canvas",
          "m_referenceResolution": [100, 200], "m_sortingOrder": 3}],
         "children": [
          {"name": "Jump", "components": [
             {"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [1, 0.5],
              "m_sizeDelta": [0, 0], "m_anchoredPosition": [0, 0]},
             {"type": "Image", "m_color": "#00000000"},
             {"type": "Button", "m_key": "space",
              "m_onClick": [{"target": {"ref": "hud"}, "method": "JumOnclick"}, "Missing"]}]},
          {"name": "Music", "components": [
             {"type": "RectTransform", "m_anchorMin": [0, 1], "m_anchorMax": [0, 1],
              "m_pivot": [0, 1], "m_sizeDelta": [20, 20], "m_anchoredPosition": [5, -5]},
             {"type": "Image"},
             {"type": "Toggle", "m_isOn": true,
              "m_onValueChanged": [{"target": {"ref": "hud"}, "component": "Hud",
                                    "method": "MusicOnclick"}]}]}]}]})");
    std::string error;
    ASSERT_TRUE(engine::ObjectBuilder::BuildScene(doc, *scene, "hud.json", &error)) << error;
    Hud* hud = scene->FindObjectOfType<Hud>();
    ASSERT_NE(hud, nullptr);

    Tap(50, 150);  // the lower half
    input->InjectKey("space");
    Frame();
    EXPECT_EQ(hud->jumps, 2);
    Tap(10, 10);  // the music toggle, 20 units in the top-left corner inset by 5
    EXPECT_EQ(hud->music, (std::vector<bool>{false}));
}

}  // namespace
