#include "engine/platform/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/visible_controls.h"

namespace engine {
namespace {

// "Left Shift" -> "left-shift": one word, so replay lines stay splittable at spaces.
std::string KeyName(SDL_Keycode code) {
    std::string name = SDL_GetKeyName(code);
    for (char& c : name)
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

InputSystem::InputSystem(InputSystemDef def) : m_def(std::move(def)) {
    // Without these SDL reports a tap both as a finger and as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SetTargetSize(m_def.targetWidth, m_def.targetHeight);
    // Loads end a frame, so the new scene's first frame is the next one.
    m_sceneLoaded = SceneManager::sceneLoaded.Subscribe(
        [this](const std::string& name) { m_replay.SceneActivated(name, Time::frameCount() + 1); });
}

InputSystem::~InputSystem() = default;

void InputSystem::SetTargetSize(int width, int height) {
    m_def.targetWidth = std::max(1, width);
    m_def.targetHeight = std::max(1, height);
}

ui::EventSystem* InputSystem::events() const {
    if (m_events) return m_events;
    Engine* e = Engine::Get();
    return e ? e->GetSystem<ui::EventSystem>() : nullptr;
}

void InputSystem::BeginFrame() {
    // The target is the render system's design resolution whenever there is one.
    if (RenderSystem* rs = RenderSystem::Current())
        if (rs->width() != m_def.targetWidth || rs->height() != m_def.targetHeight)
            SetTargetSize(rs->width(), rs->height());
    if (m_replaying) {
        const float w = static_cast<float>(m_def.targetWidth);
        const float h = static_cast<float>(m_def.targetHeight);
        for (const InputEvent& e : m_replay.Take(Time::frameCount())) {
            if (e.type == InputEvent::Type::Key)
                DeliverKey(e.key, e.keyDown);
            else if (e.type == InputEvent::Type::Tap)
                DeliverTap(e);
            else
                DeliverPointer({e.pointer, e.nx * w, e.ny * h, e.pointerId});
        }
    }
    // Handlers may inject more; those wait for the next frame.
    std::vector<Pending> injected;
    injected.swap(m_injected);
    for (const Pending& p : injected) {
        if (p.key)
            DeliverKey(p.name, p.down);
        else
            DeliverPointer(p.pointer);
    }
    PollSdl();
}

void InputSystem::InjectPointer(PointerKind kind, float x, float y, int id) {
    Pending p;
    p.pointer = {kind, x, y, id};
    m_injected.push_back(p);
}

void InputSystem::InjectKey(std::string name, bool down) {
    Pending p;
    p.key = true;
    p.name = std::move(name);
    p.down = down;
    m_injected.push_back(std::move(p));
}

bool InputSystem::StartRecording(const std::string& path, std::string* error) {
    if (path.empty()) {
        m_recorder.Begin(m_def.targetWidth, m_def.targetHeight);
        return true;
    }
    return m_recorder.Open(path, m_def.targetWidth, m_def.targetHeight, error);
}

void InputSystem::RecordSceneStart(const std::string& name) {
    m_recorder.MarkScene(name, Time::frameCount() + 1);
}

void InputSystem::DeliverTap(const InputEvent& tap) {
    ui::EventSystem* es = events();
    std::optional<Point2> at = es ? ui::FindControl(*es, tap.handler, tap.index) : std::nullopt;
    if (!at) {
        Log::Warn("input replay line ", tap.line, ": no visible control runs ", tap.handler,
                  tap.index ? " [" + std::to_string(tap.index) + "]" : std::string(), " at frame ",
                  Time::frameCount(), "; the tap is skipped");
        return;
    }
    DeliverPointer({PointerKind::Down, at->x, at->y, 0});
    DeliverPointer({PointerKind::Up, at->x, at->y, 0});
}

bool InputSystem::StartReplay(std::string_view text, std::string* error) {
    std::string why;
    const bool ok = m_replay.Load(text, &why);
    if (!ok) Log::Error(why, "; the replay stops after the events before it");
    if (error) *error = why;
    m_replaying = true;
    return ok;
}

bool InputSystem::StartReplayFile(const std::string& path, std::string* error) {
    std::string text, why;
    if (!ReadSmallFile(path, text, why, InputReplay::kMaxFileBytes)) {
        why = "cannot read the input replay: " + why;
        if (text.size() > InputReplay::kMaxFileBytes) why += " (the limit of a replay file)";
        if (error) *error = why;
        Log::Error(why);
        return false;
    }
    return StartReplay(text, error);
}

void InputSystem::DeliverPointer(PointerEvent e) {
    auto down = std::find(m_pointersDown.begin(), m_pointersDown.end(), e.id);
    if (e.kind == PointerKind::Down) {
        const bool inside = e.x >= 0.0f && e.y >= 0.0f &&
                            e.x < static_cast<float>(m_def.targetWidth) &&
                            e.y < static_cast<float>(m_def.targetHeight);
        if (!inside) return;  // a tap in the letterbox bars
        if (down == m_pointersDown.end()) m_pointersDown.push_back(e.id);
    } else {
        // Moves and releases only mean something for a pointer that went down here.
        if (down == m_pointersDown.end()) return;
        if (e.kind == PointerKind::Up) m_pointersDown.erase(down);
    }
    if (m_recorder.recording()) {
        InputEvent r;
        r.frame = Time::frameCount();
        r.type = InputEvent::Type::Pointer;
        r.pointer = e.kind;
        r.nx = e.x / static_cast<float>(m_def.targetWidth);
        r.ny = e.y / static_cast<float>(m_def.targetHeight);
        r.pointerId = e.id;
        m_recorder.Add(r);
    }
    if (ui::EventSystem* es = events()) es->HandlePointer(e);
    pointerEvent.Raise(e);
}

void InputSystem::DeliverKey(const std::string& name, bool down) {
    if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos) return;
    if (m_recorder.recording()) {
        InputEvent r;
        r.frame = Time::frameCount();
        r.type = InputEvent::Type::Key;
        r.key = name;
        r.keyDown = down;
        m_recorder.Add(r);
    }
    if (down) {
        if (ui::EventSystem* es = events()) es->PressKey(name);
    }
    keyEvent.Raise(name, down);
}

void InputSystem::SetPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    applicationPauseEvent.Raise(paused);
}

void InputSystem::PollSdl() {
    if (!m_def.pollSdl || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const float w = static_cast<float>(m_def.targetWidth);
    const float h = static_cast<float>(m_def.targetHeight);
    RenderSystem* rs = RenderSystem::Current();
    auto mouse = [&](float x, float y) {
        if (m_def.windowToTarget) return m_def.windowToTarget(x, y);
        return rs ? rs->WindowToTarget(x, y) : Point2{x, y};
    };
    auto finger = [&](float x, float y) {
        if (m_def.normalizedToTarget) return m_def.normalizedToTarget(x, y);
        return rs ? rs->NormalizedToTarget(x, y) : Point2{x * w, y * h};
    };
    auto pointer = [&](PointerKind kind, Point2 p, int id) {
        if (!m_replaying) DeliverPointer({kind, p.x, p.y, id});
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                if (Engine* e = Engine::Get()) e->Quit();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                pointer(ev.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Down : PointerKind::Up,
                        mouse(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)), 0);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK))
                    break;
                pointer(PointerKind::Move,
                        mouse(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)), 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const int64_t sdlId = static_cast<int64_t>(ev.tfinger.fingerId);
                auto it = m_fingers.find(sdlId);
                if (it == m_fingers.end()) {
                    if (ev.type != SDL_FINGERDOWN) break;
                    int id = 1;  // the smallest id no finger holds
                    for (bool taken = true; taken;) {
                        taken = false;
                        for (auto& [k, v] : m_fingers)
                            if (v == id) taken = true, ++id;
                    }
                    it = m_fingers.emplace(sdlId, id).first;
                }
                const int id = it->second;
                const PointerKind kind = ev.type == SDL_FINGERDOWN ? PointerKind::Down
                                         : ev.type == SDL_FINGERUP ? PointerKind::Up
                                                                   : PointerKind::Move;
                if (kind == PointerKind::Up) m_fingers.erase(it);
                pointer(kind, finger(ev.tfinger.x, ev.tfinger.y), id);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (ev.key.repeat || m_replaying) break;
                DeliverKey(KeyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
