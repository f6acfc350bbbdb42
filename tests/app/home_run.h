#pragma once
// Headless runs of the home screen for the executables' tests: a data directory of the
// test's own (with the stored values it is given), no forced first level, and a replay whose
// frames count from the home scene's start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/settings_store.h"
#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace home_run {

// Stores `ints` (key → value) in `dir`/data before a first run.
inline void Store(const std::filesystem::path& dir, const nlohmann::json& ints) {
    std::filesystem::create_directories(dir / "data");
    engine::SettingsStore store(dir / "data" / "settings.json");
    for (const auto& [key, value] : ints.items())
        store.SetInt(key, value.get<int>());
    ASSERT_TRUE(store.Flush());
}

// The summary of a run of `frames` frames playing `replay` (lines after "after Home").
inline nlohmann::json Run(const std::filesystem::path& dir, const std::string& replay, int frames,
                          const std::string& options = "") {
    std::ofstream(dir / "remote.json") << R"({"FORCE_PLAY_BEGIN": false})";
    std::ofstream(dir / "home.replay") << "# ballrun input v1\ntarget 1280 720\nafter Home\n"
                                       << replay;
    const std::string command =
        std::string(BALLRUN_EXE) + " --headless --data-dir " + (dir / "data").string() +
        " --remote-config " + (dir / "remote.json").string() + " --replay " +
        (dir / "home.replay").string() + " --frames " + std::to_string(frames) + " " + options +
        " --summary - 2>" + (dir / "stderr.txt").string();
    auto r = ballrun::testing::RunProcess(command);
    EXPECT_EQ(r.exitCode, 0) << test_support::ReadText(dir / "stderr.txt");
    EXPECT_EQ(test_support::ReadText(dir / "stderr.txt").find("no visible control"),
              std::string::npos)
        << "a replayed tap found nothing to press:\n"
        << test_support::ReadText(dir / "stderr.txt");
    return nlohmann::json::parse(r.output, nullptr, false);
}

// A stored value as the run left it.
inline int StoredInt(const std::filesystem::path& dir, const char* key) {
    engine::SettingsStore store(dir / "data" / "settings.json",
                                engine::SettingsStore::Access::ReadOnly);
    return store.GetInt(key, -12345);
}

}  // namespace home_run
