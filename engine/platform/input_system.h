#pragma once
// InputSystem: where every press of the game comes from, and its recording and replay.
//
//   auto* input = engine.AddSystem(std::make_unique<engine::InputSystem>(def));
//   input->StartRecording("run.txt", &error);   // --record FILE
//   input->StartReplayFile("run.txt", &error);  // --replay FILE
//
// BeginFrame (before fixed steps and Update) delivers this frame's input, in this order:
// replayed events due at this frame (Time::frameCount(); after an `after SCENE` line,
// counted from that scene's first frame, see input_replay.h), then events injected since
// the last frame, then, with a window, SDL's queue. A replayed tap finds the visible control
// that runs its handler (ui/visible_controls.h) and delivers a pointer down and up at its
// centre; with no such control it logs the replay line and goes on. Delivering a pointer event
// hands it to the ui::EventSystem (SetEventSystem, or the engine's own); a key going down presses
// the topmost active Button whose m_key names it (EventSystem::PressKey). Delivered events are
// recorded with their frame, so replaying a recording delivers each press at the start of
// the same frame as when it was played.
//
// SDL (only when SDL's video subsystem is up and `pollSdl`): quit asks the engine to quit;
// mouse (left button) and finger events become pointer events, mapped from window
// coordinates to target pixels by the app's mapping functions (the letterboxing backend
// knows the viewport); SDL's touch-to-mouse and mouse-to-touch emulation is switched off so
// one tap is one press. Key repeats are ignored. Window focus lost / gained (and the app
// going to the background / foreground) raise applicationPauseEvent(true / false), once per
// change. While a replay runs, live pointer and key input is ignored.
//
// Units: target pixels (the design resolution, origin top-left, y down). A pointer going
// down outside the target (in the letterbox bars) is dropped. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/platform/input_event.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/input_replay.h"
#include "engine/platform/pointer_event.h"
#include "engine/render/point2.h"

namespace engine {

namespace ui {
class EventSystem;
}

struct InputSystemDef {
    // The design resolution, in pixels; with a RenderSystem in the engine its size is used.
    int targetWidth = 1080;
    int targetHeight = 1920;
    bool pollSdl = true;
    // SDL mouse coordinates (window points) to target pixels; empty: the RenderSystem's
    // WindowToTarget, or used as they are without one.
    std::function<Point2(float, float)> windowToTarget;
    // SDL finger coordinates (0..1 across the window) to target pixels; empty: the
    // RenderSystem's NormalizedToTarget, or scaled by the target size without one.
    std::function<Point2(float, float)> normalizedToTarget;
};

class InputSystem final : public EngineSystem {
  public:
    explicit InputSystem(InputSystemDef def = {});
    ~InputSystem() override;

    void BeginFrame() override;

    // Queued for the next BeginFrame, like a real event (tests, tools).
    void InjectPointer(PointerKind kind, float x, float y, int id = 0);
    void InjectKey(std::string name, bool down = true);

    // Records into `path` (flushed per line); an empty path records into memory only.
    bool StartRecording(const std::string& path, std::string* error);
    // Writes `after NAME` into the recording for the scene that has just become active (call
    // from SceneManager::sceneLoaded): later events count from its first frame.
    void RecordSceneStart(const std::string& name);
    void StopRecording() { m_recorder.Close(); }
    const InputRecorder& recorder() const { return m_recorder; }

    // Plays replay text from the current frame on. On a bad line: false, `error` names the
    // line, and only the events before it are played.
    bool StartReplay(std::string_view text, std::string* error);
    bool StartReplayFile(const std::string& path, std::string* error);
    bool replaying() const { return m_replaying; }
    // True once every event of the replay was delivered.
    bool replayFinished() const { return m_replaying && m_replay.finished(); }
    const InputReplay& replay() const { return m_replay; }

    void SetTargetSize(int width, int height);
    int targetWidth() const { return m_def.targetWidth; }
    int targetHeight() const { return m_def.targetHeight; }
    // Null: the engine's EventSystem, looked up when needed.
    void SetEventSystem(ui::EventSystem* events) { m_events = events; }
    bool paused() const { return m_paused; }

    // true: the application lost focus or went to the background; false: it is back.
    static inline Event<bool> applicationPauseEvent;
    // Every delivered pointer event and key change, after the interface handled it.
    Event<const PointerEvent&> pointerEvent;
    Event<const std::string&, bool> keyEvent;

  private:
    struct Pending {
        bool key = false;
        PointerEvent pointer;
        std::string name;
        bool down = true;
    };

    void PollSdl();
    void DeliverTap(const InputEvent& tap);
    void DeliverPointer(PointerEvent e);
    void DeliverKey(const std::string& name, bool down);
    void SetPaused(bool paused);
    ui::EventSystem* events() const;

    InputSystemDef m_def;
    ui::EventSystem* m_events = nullptr;
    std::vector<Pending> m_injected;
    InputRecorder m_recorder;
    InputReplay m_replay;
    bool m_replaying = false;
    bool m_paused = false;
    std::unordered_map<int64_t, int> m_fingers;  // SDL finger id -> pointer id
    std::vector<int> m_pointersDown;
    Subscription m_sceneLoaded;
};

}  // namespace engine
