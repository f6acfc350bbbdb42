#include "engine/core/routine.h"

namespace engine {

using P = Routine::promise_type;

P::Suspend P::await_transform(WaitSeconds w) {
    double end = Time::time() + static_cast<double>(w.seconds);
    wait = [end] { return Time::time() + 1e-6 >= end ? WaitState::Ready : WaitState::Waiting; };
    return {};
}

P::Suspend P::await_transform(WaitRealtime w) {
    double end = Time::unscaledTime() + static_cast<double>(w.seconds);
    wait = [end] {
        return Time::unscaledTime() + 1e-6 >= end ? WaitState::Ready : WaitState::Waiting;
    };
    return {};
}

P::Suspend P::await_transform(WaitFrame) {
    int64_t frame = Time::frameCount();
    wait = [frame] { return Time::frameCount() > frame ? WaitState::Ready : WaitState::Waiting; };
    return {};
}

P::Suspend P::await_transform(WaitUntil w) {
    wait = [c = std::move(w.condition)] { return c() ? WaitState::Ready : WaitState::Waiting; };
    return {};
}

P::Suspend P::await_transform(Routine&& r) {
    // A child that finished at once leaves nothing to wait for: the owner goes on at its
    // next step, as after any other wait.
    if (!r.done()) child = std::make_unique<Routine>(std::move(r));
    wait = {};
    return {};
}

bool Routine::Step() {
    if (done()) return false;
    auto& p = m_handle.promise();
    if (p.child) {
        if (p.child->Step()) return true;
        p.child.reset();
    } else if (p.wait) {
        WaitState s = p.wait();
        if (s == WaitState::Waiting) return true;
        if (s == WaitState::Abort) {
            Destroy();
            return false;
        }
    }
    p.wait = {};
    m_handle.resume();
    return !done();
}

}  // namespace engine
