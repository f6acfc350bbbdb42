#include "engine/core/main_thread_queue.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_items;
std::atomic<int> g_pending{0};
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    g_items.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> items;
    {
        std::lock_guard lock(g_mutex);
        items.swap(g_items);
    }
    for (auto& fn : items)
        fn();
}

void MainThreadQueue::BeginWork() {
    ++g_pending;
}
void MainThreadQueue::EndWork() {
    --g_pending;
}
int MainThreadQueue::pendingWork() {
    return g_pending.load();
}

bool MainThreadQueue::WaitForWork(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pendingWork() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace engine
