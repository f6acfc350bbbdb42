#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/run_process.h"

namespace {

// ctest runs every test in a process of its own, so state one test leaves in a static (the
// resources root, a hub handler, a stored setting) never reaches another there. Here the
// tests that stay in this process run one after another in one process, as a developer runs
// them: each must still pass. The suites that start the game as a process of its own are left
// out; they share nothing in memory and take most of the time.
TEST(OneProcess, TheInProcessTestsPassOneAfterAnother) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter =
        "-OneProcess.*:ContentTool.*:LevelFiles.*:LevelReplays.*:LevelPlay.*:SmokeRun.*:"
        "StartUp.*:TestListing.*";
    auto r = ballrun::testing::RunProcess("'" + self + "' --gtest_brief=1 --gtest_filter='" +
                                          filter + "' 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
