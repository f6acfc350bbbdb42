#pragma once
// Helpers shared by the platform service tests: file writes and a main-thread pump that
// waits for worker results (the temporary directory and reads come from test_support).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/main_thread_queue.h"
#include "tests/test_support.h"

namespace platform_test {

using test_support::ReadText;
using test_support::TempDir;

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Runs the main-thread queue until `done()` holds; fails the test after a generous limit
// instead of hanging (this is not a speed check).
template <class Done>
void PumpUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        engine::MainThreadQueue::Drain();
        if (done()) break;
        if (std::chrono::steady_clock::now() > limit) {
            ADD_FAILURE() << "background work did not finish";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace platform_test
