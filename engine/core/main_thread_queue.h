#pragma once
// Work handed from worker threads back to the main thread. Post may be called from any
// thread; the frame loop drains the queue once at the start of every frame, so a posted
// continuation always runs in a later frame than the one that started the work.

#include <chrono>
#include <functional>

namespace engine {

class MainThreadQueue {
  public:
    static void Post(std::function<void()> fn);
    // Frame loop only. Runs what was posted before this call.
    static void Drain();
    // Work running on other threads whose result is not yet queued (BeginWork when it
    // starts, EndWork right after it posted its result); lets headless runs and tests wait.
    static void BeginWork();
    static void EndWork();
    static int pendingWork();
    // Blocks until no such work is left or `timeout` has passed; false on the timeout. A
    // headless frame waits here so that every run of it is the same.
    static bool WaitForWork(std::chrono::milliseconds timeout = std::chrono::seconds(10));
};

}  // namespace engine
