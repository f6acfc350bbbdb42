#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/input_replay.h"
#include "engine/ui/ui_actions.h"
#include "engine/ui/visible_controls.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::GameObject;

using engine::InputReplay;
using engine::PointerKind;

class InputReplayTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("canvas", {100, 200});
        MakeButton(canvas, "jump", {50, 50}, {100, 100}, &jumps)->m_key = "space";
        MakeButton(canvas, "pause", {90, 190}, {20, 20}, &pauses);
        subs +=
            MakeButton(canvas, "probe", {10, 190}, {20, 20}, &probes)->onClick.Subscribe([this] {
                clickFrames.push_back(engine::Time::frameCount());
            });
        GameObject* jump = canvas->FindChild("jump");
        subs += jump->GetComponent<engine::ui::Button>()->onClick.Subscribe(
            [this] { clickFrames.push_back(engine::Time::frameCount()); });
    }
    GameObject* canvas = nullptr;
    int jumps = 0, pauses = 0, probes = 0;
    std::vector<int64_t> clickFrames;
};

TEST_F(InputReplayTest, ReplayPressesOnTheRecordedFramesOnAnyTargetSize) {
    std::string error;
    ASSERT_TRUE(input->StartRecording("", &error)) << error;
    for (int frame = 1; frame <= 30; ++frame) {
        if (frame == 4)
            Tap(50, 150);
        else if (frame == 9) {
            input->InjectKey("space");
            Frame();
        } else if (frame == 15) {
            input->InjectPointer(PointerKind::Down, 10, 10, 2);
            Frame();
        } else if (frame == 17) {
            input->InjectPointer(PointerKind::Move, 12, 11, 2);
            input->InjectPointer(PointerKind::Up, 12, 11, 2);
            Frame();
        } else if (frame == 20) {
            input->InjectPointer(PointerKind::Down, -3, 50);  // in the letterbox bar: dropped
            input->InjectPointer(PointerKind::Up, -3, 50);
            Frame();
        } else {
            Frame();
        }
    }
    const std::string recording = input->recorder().text();
    const std::vector<int64_t> played = clickFrames;
    ASSERT_EQ(played, (std::vector<int64_t>{4, 9, 17}));
    EXPECT_EQ(input->recorder().eventCount(), 6u);
    input->StopRecording();

    // A fresh run on a target twice the size: the canvas lays out for it, the events scale.
    engine::SceneManager::Shutdown();
    engine::Time::Reset();
    clickFrames.clear();
    SetUp();  // the same interface again, on the same input system
    clickFrames.clear();
    canvas->GetComponent<engine::ui::Canvas>()->SetTargetSize(200, 400);
    input->SetTargetSize(200, 400);
    ASSERT_TRUE(input->StartReplay(recording, &error)) << error;
    ASSERT_TRUE(input->StartRecording("", &error));
    for (int frame = 1; frame <= 30; ++frame)
        Frame();
    EXPECT_EQ(clickFrames, played);
    EXPECT_TRUE(input->replayFinished());
    // Recording a replay writes the events again, in the new target's header.
    const std::string again = input->recorder().text();
    EXPECT_EQ(again.substr(again.find('\n', again.find("target")) + 1),
              recording.substr(recording.find('\n', recording.find("target")) + 1));
}

TEST_F(InputReplayTest, MalformedLinesNameTheLineAndKeepWhatCameBefore) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // substring
        size_t kept;
    };
    const Case cases[] = {
        {"no header", "target 10 10\n", "line 1:", 0},
        {"empty text", "", "line 1:", 0},
        {"bad target", "# ballrun input v1\ntarget 0 10\n", "line 2: expected 'target", 0},
        {"missing target", "# ballrun input v1\n", "missing 'target", 0},
        {"frame not a number", "# ballrun input v1\ntarget 10 10\nx key space down\n",
         "line 3: bad frame", 0},
        {"negative frame", "# ballrun input v1\ntarget 10 10\n-4 key space down\n",
         "line 3: bad frame", 0},
        {"unknown type",
         "# ballrun input v1\ntarget 10 10\n1 key space down\n# note\n\n2 wheel 3\n",
         "line 6: unknown event type 'wheel'", 1},
        {"key without state", "# ballrun input v1\ntarget 10 10\n1 key space\n", "line 3:", 0},
        {"key state", "# ballrun input v1\ntarget 10 10\n1 key space pressed\n",
         "line 3: expected 'down' or 'up'", 0},
        {"pointer action", "# ballrun input v1\ntarget 10 10\n1 pointer tap 0.5 0.5\n",
         "unknown pointer action 'tap'", 0},
        {"pointer position", "# ballrun input v1\ntarget 10 10\n1 pointer down 0.5 half\n",
         "line 3: bad pointer position", 0},
        {"pointer not finite", "# ballrun input v1\ntarget 10 10\n1 pointer down nan 0.5\n",
         "bad pointer position", 0},
        {"pointer id", "# ballrun input v1\ntarget 10 10\n1 pointer down 0.5 0.5 -1\n",
         "bad pointer id", 0},
        {"frames backwards", "# ballrun input v1\ntarget 10 10\n5 key a down\n3 key a up\n",
         "line 4: frame 3 comes after frame 5", 1},
        {"tap without handler", "# ballrun input v1\ntarget 10 10\n1 tap\n", "line 3: expected", 0},
        {"tap handler", "# ballrun input v1\ntarget 10 10\n1 tap PanelPause\n",
         "expected a handler 'Component.Handler'", 0},
        {"tap handler parts", "# ballrun input v1\ntarget 10 10\n1 tap .HomeOnclick\n",
         "expected a handler", 0},
        {"tap number", "# ballrun input v1\ntarget 10 10\n1 tap A.B -1\n", "bad control number", 0},
        {"tap words", "# ballrun input v1\ntarget 10 10\n1 tap A.B 1 2\n", "line 3:", 0},
        {"after without scene", "# ballrun input v1\ntarget 10 10\nafter\n",
         "expected 'after SCENE'", 0},
        {"frame 0 after a scene", "# ballrun input v1\ntarget 10 10\nafter Level\n0 key a down\n",
         "line 4: frame 0 after 'after Level': its first frame is 1", 0},
        {"backwards within a scene",
         "# ballrun input v1\ntarget 10 10\n9 key a down\nafter Level\n4 key a up\n2 key a down\n",
         "line 6: frame 2 comes after frame 4", 2},
    };
    for (const Case& c : cases) {
        InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.Load(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(replay.events().size(), c.kept) << c.name;
    }
    // Windows line ends and comments are fine.
    InputReplay replay;
    std::string error;
    EXPECT_TRUE(
        replay.Load("# ballrun input v1\r\ntarget 8 8\r\n# hi\r\n2 pointer up 0.5 1 3\r\n", &error))
        << error;
    ASSERT_EQ(replay.events().size(), 1u);
    EXPECT_EQ(replay.events()[0].pointerId, 3);
}

TEST_F(InputReplayTest, ABadReplayPlaysUpToTheBadLineAndStops) {
    std::string error;
    EXPECT_FALSE(input->StartReplay(
        "# ballrun input v1\ntarget 100 200\n2 key space down\n3 key space sideways\n"
        "4 key space down\n",
        &error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(input->replayFinished());
}

// A component whose handlers content binds to, under its registered name.
struct TestPanel : engine::Component {
    int closes = 0;
    void CloseOnclick() { ++closes; }
};

class ReplayTapTest : public InputReplayTest {
  protected:
    void SetUp() override {
        InputReplayTest::SetUp();
        closeButtons.clear();
        engine::ui::UiActions::Register<TestPanel>("CloseOnclick", &TestPanel::CloseOnclick);
        panel = static_cast<TestPanel*>(
            canvas->AttachComponent(std::make_unique<TestPanel>(), "TestPanel"));
        for (Vec2 at : {Vec2{20, 100}, Vec2{80, 100}}) {
            auto* b = MakeButton(canvas, "close", at, {20, 20}, &buttonClicks);
            b->m_onClick.push_back({canvas, "", "CloseOnclick"});
            closeButtons.push_back(b);
        }
    }
    void TearDown() override {
        engine::ui::UiActions::Clear();
        InputReplayTest::TearDown();
    }
    void Play(const std::string& lines, int frames) {
        std::string error;
        ASSERT_TRUE(input->StartReplay("# ballrun input v1\ntarget 100 200\n" + lines, &error))
            << error;
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    using Vec2 = engine::Vec2;
    TestPanel* panel = nullptr;
    std::vector<engine::ui::Button*> closeButtons;
    int buttonClicks = 0;
};

TEST_F(ReplayTapTest, ATapPressesTheNthVisibleControlThatRunsTheHandler) {
    int second = 0;
    subs += closeButtons[1]->onClick.Subscribe([&] { ++second; });
    Play("2 tap TestPanel.CloseOnclick 1\n3 tap TestPanel.CloseOnclick\n", 4);
    EXPECT_EQ(panel->closes, 2);
    EXPECT_EQ(second, 1) << "number 1 is the second in drawing order";
    const auto visible = engine::ui::VisibleControls(*events);
    ASSERT_EQ(visible.size(), 2u) << "only controls bound to a handler";
    EXPECT_EQ(visible[0].handlers, std::vector<std::string>{"TestPanel.CloseOnclick"});
    EXPECT_EQ(visible[0].centre.x, 20.0f);
}

// Hidden, shrunk, dead or covered controls cannot be tapped; the replay says which line
// found nothing and goes on.
TEST_F(ReplayTapTest, ControlsAPlayerCannotPressAreNotTapped) {
    std::vector<std::function<void()>> hide = {
        [&] { closeButtons[0]->gameObject()->SetActive(false); },
        [&] {
            closeButtons[0]->gameObject()->SetLocalScale({0, 0});
        },
        [&] { closeButtons[0]->SetInteractable(false); },
        [&] {  // a cover drawn over it takes the press
            MakeButton(canvas, "cover", {20, 100}, {40, 40}, &buttonClicks);
        },
    };
    for (auto& h : hide) {
        SetUp();
        closeButtons[1]->gameObject()->SetActive(false);
        h();
        engine::LogCapture log;
        Play("2 tap TestPanel.CloseOnclick\n3 key space down\n", 4);
        EXPECT_EQ(panel->closes, 0);
        EXPECT_TRUE(
            log.Contains("input replay line 3: no visible control runs TestPanel.CloseOnclick"))
            << log.text();
        EXPECT_EQ(jumps, 1) << "the replay goes on";
        TearDown();
        jumps = 0;
    }
    SetUp();  // for the fixture's own TearDown
}

// `after SCENE` counts frames from the next activation of that scene; a recording writes the
// taps as pointer lines and the scene starts it was told of, and plays back the same.
TEST_F(ReplayTapTest, FramesAfterASceneCountFromItsFirstFrame) {
    auto rebuild = [this](const char* name) {
        engine::SceneManager::CreateEmptyScene(name);  // raises sceneLoaded now
        if (std::string(name) == "Level") input->RecordSceneStart(name);
        canvas = MakeCanvas("canvas", {100, 200});
        subs += MakeButton(canvas, "jump", {50, 50}, {100, 100}, &jumps)->onClick.Subscribe([this] {
            clickFrames.push_back(engine::Time::frameCount());
        });
    };
    std::string error;
    ASSERT_TRUE(input->StartRecording("", &error));
    ASSERT_TRUE(
        input->StartReplay("# ballrun input v1\ntarget 100 200\n"
                           "2 pointer down 0.5 0.75\n2 pointer up 0.5 0.75\n"
                           "900 key a down\n"  // dropped: its scene goes first
                           "after Level\n3 pointer down 0.5 0.75\n3 pointer up 0.5 0.75\n"
                           "after Level\n1 pointer down 0.5 0.75\n1 pointer up 0.5 0.75\n",
                           &error))
        << error;
    for (int i = 0; i < 4; ++i)
        Frame();
    rebuild("Home");  // not the scene the replay waits for
    for (int i = 0; i < 3; ++i)
        Frame();
    rebuild("Level");  // after frame 7: its first frame is 8
    for (int i = 0; i < 5; ++i)
        Frame();
    rebuild("Level");  // after frame 12
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(clickFrames, (std::vector<int64_t>{2, 10, 13}));
    EXPECT_TRUE(input->replayFinished());
    const std::string recording = input->recorder().text();
    EXPECT_NE(recording.find("after Level\n3 pointer down"), std::string::npos) << recording;
    EXPECT_NE(recording.find("after Level\n1 pointer down"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("after Home"), std::string::npos) << "only the scenes it is told of";
}

// SDL's own queue, with the dummy video driver: no display needed.
TEST_F(InputReplayTest, SdlEventsBecomeOnePressEachAndFocusPauses) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    engine::InputSystemDef def;
    def.targetWidth = 100;
    def.targetHeight = 200;
    def.windowToTarget = [](float x, float y) { return engine::Point2{x / 2, y / 2}; };
    engine::InputSystem sdlInput(def);
    sdlInput.SetEventSystem(events);
    std::vector<bool> pauses_;
    auto sub = engine::InputSystem::applicationPauseEvent.Subscribe(
        [&pauses_](bool p) { pauses_.push_back(p); });

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    // A tap as a finger, followed by the mouse click SDL would emulate from it.
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.75f;
    push(e);
    e.type = SDL_FINGERUP;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 300;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    // A real mouse click in window coordinates (twice the target) on the pause button.
    e.button.which = 0;
    e.button.x = 180;
    e.button.y = 20;
    e.type = SDL_MOUSEBUTTONDOWN;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    push(e);
    e.key.repeat = 1;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    sdlInput.BeginFrame();
    EXPECT_EQ(jumps, 2);  // the finger tap and the space key, not the emulated click
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(pauses_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(eng.quitRequested());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
