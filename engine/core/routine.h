#pragma once
// Delayed routines as C++20 coroutines.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds(1.0f);   // game time: stops while the time scale is 0
//       co_await engine::WaitFrame();
//       co_await engine::WaitUntil([&] { return ready; });
//       co_await engine::WaitRealtime(0.5f);  // wall time (the fixed frame when headless)
//       co_await OtherRoutine();              // runs it to its end first
//       int v = co_await someTask;            // ends this routine if the task failed
//   }
//   StartRoutine(Blink());                    // Component::StartRoutine
//
// A routine runs synchronously up to its first wait when started, then is resumed by its
// owner once per frame after Update. It is owned by its component and destroyed with it
// (or when the component's object is deactivated, or by StopRoutine); a routine's body
// must therefore only touch its own component's state, or hold Handles to others.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/task.h"
#include "engine/core/time.h"

namespace engine {

enum class WaitState { Waiting, Ready, Abort };

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
};
struct WaitRealtime {
    float seconds;
    explicit WaitRealtime(float s) : seconds(s) {}
};
struct WaitFrame {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::function<WaitState()> wait;
        std::unique_ptr<Routine> child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };

        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitRealtime w);
        Suspend await_transform(WaitFrame);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(Routine&& r);

        template <class T>
        struct TaskAwaiter {
            std::shared_ptr<TaskState<T>> state;
            bool await_ready() const noexcept { return state->done && !state->failed; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            T await_resume() const { return *state->value; }
        };
        template <class T>
        TaskAwaiter<T> await_transform(const Task<T>& task) {
            auto s = task.state();
            wait = [s] {
                if (!s->done) return WaitState::Waiting;
                return s->failed ? WaitState::Abort : WaitState::Ready;
            };
            return TaskAwaiter<T>{s};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool done() const { return !m_handle || m_handle.done(); }
    // Resumes when its wait is over. Returns false once the routine has finished.
    bool Step();

  private:
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

}  // namespace engine
