/*
 * Runs the content tool as a separate process and judges it by exit code and printed text alone.
 * The tests cover its encrypt and decrypt, inspect and build commands, each with input that must
 * fail. Sources are written to a temporary directory, except that inspect reads a bundle from the
 * resources directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ballrun::testing::RunProcess;

const std::string kTool = BALLRUN_CONTENT_EXE;

// Creates missing parent directories, so a test can write a nested path at once. The stream is a
// temporary, closed at the end of its statement, so the text is on disk before the tool runs.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(ContentTool, EncryptDecryptRoundTripAndBadPayload) {
    test_support::TempDir tmp;
    const fs::path& dir = tmp.path();
    // The line break and the multi-byte UTF-8 character must come back byte for byte, with no
    // newline added at the end.
    Write(dir / "plain.txt", "ball\nrun \xE2\x9C\x93");
    auto enc = RunProcess(kTool + " encrypt < " + (dir / "plain.txt").string() + " > " +
                          (dir / "payload").string());
    // An assertion rather than an expectation, as decrypting needs the payload written by this
    // step.
    ASSERT_EQ(enc.exitCode, 0);
    auto dec = RunProcess(kTool + " decrypt < " + (dir / "payload").string());
    EXPECT_EQ(dec.exitCode, 0);
    EXPECT_EQ(dec.output, "ball\nrun \xE2\x9C\x93");
    // Plain text is no valid payload. With no file name to report, the error must name standard
    // input, and 2>&1 brings it into the captured output.
    auto bad = RunProcess(kTool + " decrypt < " + (dir / "plain.txt").string() + " 2>&1");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("standard input"), std::string::npos) << bad.output;
}

TEST(ContentTool, InspectListsTheShippedBundles) {
    auto r = RunProcess(kTool + " inspect " + std::string(BALLRUN_RESOURCES_DIR) +
                        "/bundles/scene-main");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene bundle"), std::string::npos);
    EXPECT_NE(r.output.find("scene scenes/Home.json"), std::string::npos) << r.output;
    auto missing = RunProcess(kTool + " inspect /nonexistent/bundle 2>&1");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("/nonexistent/bundle"), std::string::npos);
}

// One build run must report several bad files, so the tool has to carry on past the first error
// and still exit with a failure.
TEST(ContentTool, BadSourcesNameTheFileAndFail) {
    test_support::TempDir tmp;
    const fs::path& src = tmp.path();
    Write(src / "bundles.json", R"({"scene-main": {"scenes": ["scenes/Home.json"]},
                                    "scene-level": {"scenes": ["scenes/Level.json"]}})");
    // The array is never closed, which makes this a JSON syntax error; broken.tmj below parses,
    // but has a number as its layers.
    Write(src / "scenes/Home.json", R"({"objects": [)");
    Write(src / "scenes/Level.json", R"({"objects": []})");
    Write(src / "levels/broken.tmj", R"({"type": "map", "layers": 5})");
    Write(src / "catalogue/store.json", "{}");
    Write(src / "icons/lost.json", R"({"skeleton": "nowhere"})");
    // The skeleton is missing here as well, yet the message looked for is the one about the size
    // field.
    Write(src / "icons/huge.json", R"({"skeleton": "nowhere", "size": [5000, 2]})");
    auto r = RunProcess(kTool + " build " + src.string() + " " + (src / "out").string() + " 2>&1");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("scenes/Home.json: not valid JSON"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("broken.tmj"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("lost.json: skeleton 'nowhere' not found"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("huge.json: field 'size'"), std::string::npos) << r.output;
}

}  // namespace
