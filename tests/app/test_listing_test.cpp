#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/app/run_process.h"

namespace {

// Every parameterised case lists (and fails) with its parameter as text: a type without a
// printer shows up as "N-byte object <..>", which says nothing about the case.
TEST(TestListing, ParametersPrintAsText) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    auto r = ballrun::testing::RunProcess("'" + self + "' --gtest_list_tests");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("GetParam() = "), std::string::npos) << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find("-byte object <"), std::string::npos) << line;
}

}  // namespace
