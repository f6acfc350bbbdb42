#include "engine/content/settings_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/settings.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using engine::Settings;
using engine::SettingsStore;

namespace {

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

int CountLinesContaining(const std::string& text, std::string_view needle) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(needle) != std::string::npos) ++count;
    }
    return count;
}

// One directory for the whole test, so a store reopened in a later phase (or after a killed
// writer) finds what the earlier one left.
class SettingsStoreTest : public ::testing::Test {
  protected:
    test_support::TempDir tmp_;
    const fs::path dir_ = tmp_.path();
    const fs::path file_ = dir_ / "settings.json";
};

TEST_F(SettingsStoreTest, MissingFileReadsDefaultsAndWritesNothing) {
    testing::internal::CaptureStderr();
    SettingsStore store(file_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.GetInt("x"), 0);
    EXPECT_EQ(store.GetInt("x", 7), 7);
    EXPECT_EQ(store.GetString("x", "def"), "def");
    EXPECT_FALSE(store.HasKey("x"));
    EXPECT_FALSE(store.quarantinedFile().has_value());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsStoreTest, EachKeyKeepsItsTypeAcrossReopen) {
    {
        SettingsStore store(file_);
        store.SetInt("n", 5);
        store.SetString("s", "hi");
        store.SetInt("retyped", 1);
        store.SetString("retyped", "now text");
        // The other type reads as the default, not as a conversion.
        EXPECT_EQ(store.GetInt("s", 9), 9);
        EXPECT_EQ(store.GetString("n", "d"), "d");
        EXPECT_EQ(store.GetInt("retyped", -3), -3);
        EXPECT_TRUE(store.HasKey("s"));
        EXPECT_TRUE(store.HasKey("n"));
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store(file_);
    EXPECT_EQ(store.GetInt("n"), 5);
    EXPECT_EQ(store.GetString("n", "d"), "d");
    EXPECT_EQ(store.GetString("s"), "hi");
    EXPECT_EQ(store.GetInt("s", 9), 9);
    EXPECT_EQ(store.GetString("retyped"), "now text");
    EXPECT_EQ(store.GetInt("retyped", -3), -3);
}

TEST_F(SettingsStoreTest, AwkwardKeysAndValuesSurviveReopen) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"max", INT_MAX}, {"min", INT_MIN}, {"zero", 0}, {"minus", -1}, {"", 42}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"unicode", "Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9F\x8F\x80"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"escapes", "quote\" backslash\\ newline\n tab\t ctrl\x01"},
        {"level/3.stars:best", "dots and slashes"},
        {"long", std::string(100000, 'z')},
    };
    {
        SettingsStore store(file_);
        for (const auto& [key, value] : ints)
            store.SetInt(key, value);
        for (const auto& [key, value] : texts)
            store.SetString(key, value);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store(file_);
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store.GetInt(key, 7), value) << key;
    for (const auto& [key, value] : texts)
        EXPECT_EQ(store.GetString(key, "?"), value) << key;
}

TEST_F(SettingsStoreTest, DeletesPersist) {
    {
        SettingsStore store(file_);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.SetString("drop.text", "x");
        store.DeleteKey("drop");
        store.DeleteKey("drop.text");
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetInt("drop", -1), -1);
        ASSERT_TRUE(store.Flush());
    }
    {
        SettingsStore store(file_);
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_FALSE(store.HasKey("drop.text"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("keep"));
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store(file_);
    EXPECT_FALSE(store.HasKey("keep"));
    EXPECT_FALSE(store.quarantinedFile().has_value());
}

// Removing the file behind the store's back shows whether a Flush wrote anything.
TEST_F(SettingsStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    SettingsStore store(file_);
    store.SetInt("n", 1);
    store.SetString("s", "a");
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(fs::exists(file_));

    fs::remove(file_);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(file_)) << "clean store rewrote the file";

    // Writes that change nothing leave the store clean.
    store.SetInt("n", 1);
    store.SetString("s", "a");
    store.DeleteKey("absent");
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(file_));

    store.SetInt("n", 2);
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_FALSE(store.dirty());

    // A freshly loaded store is clean too.
    SettingsStore reloaded(file_);
    fs::remove(file_);
    EXPECT_TRUE(reloaded.Flush());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsStoreTest, FailedFlushIsReportedAndRetriedLater) {
    // A regular file where the directory should be makes every write fail, even as root.
    const fs::path blocker = dir_ / "data";
    WriteBytes(blocker, "not a directory");
    SettingsStore store(blocker / "settings.json");
    store.SetInt("n", 3);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Flush());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find((blocker).string()), std::string::npos) << log;
    EXPECT_TRUE(store.dirty());

    fs::remove(blocker);
    fs::create_directories(blocker);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SettingsStore(blocker / "settings.json").GetInt("n"), 3);
}

TEST_F(SettingsStoreTest, FileIsTheDocumentedJson) {
    SettingsStore store(file_);
    store.SetInt("coins", 5);
    store.SetString("name", "text");
    ASSERT_TRUE(store.Flush());
    const auto root = nlohmann::json::parse(test_support::ReadText(file_));
    EXPECT_EQ(root.at("format"), "ballrun-settings");
    EXPECT_EQ(root.at("version"), 1);
    EXPECT_EQ(root.at("values"), nlohmann::json::parse(R"({"coins":{"i":5},"name":{"s":"text"}})"));
    // Only the real file is left: no temporary files.
    EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, InvalidUtf8IsReplacedConsistently) {
    const std::string badKey = "key\xC3";
    const std::string badValue = "\xFF\xFE ok \xED\xA0\x80";
    std::string inMemory;
    {
        SettingsStore store(file_);
        store.SetString(badKey, badValue);
        inMemory = store.GetString(badKey);
        EXPECT_NE(inMemory.find(" ok "), std::string::npos);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store(file_);
    EXPECT_FALSE(store.quarantinedFile().has_value());
    EXPECT_TRUE(store.HasKey(badKey));
    EXPECT_EQ(store.GetString(badKey), inMemory);
}

TEST_F(SettingsStoreTest, LeftoverTempFilesAreRemovedOnLoad) {
    WriteBytes(dir_ / "settings.json.tmp-a1B2c3", "half written");
    WriteBytes(dir_ / "other.json.tmp-a1B2c3", "someone else's");
    SettingsStore store(file_);
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(dir_ / "other.json.tmp-a1B2c3"));
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsStoreDamagedTest : public SettingsStoreTest,
                                 public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SettingsStoreDamagedTest, IsMovedAsideWithItsBytesAndDefaultsAreUsed) {
    const std::string& bytes = GetParam().bytes;
    WriteBytes(file_, bytes);

    testing::internal::CaptureStderr();
    SettingsStore store(file_);
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(store.quarantinedFile().has_value());
    const fs::path& moved = *store.quarantinedFile();
    EXPECT_EQ(moved.parent_path(), dir_);
    EXPECT_EQ(moved.filename().string().rfind("settings.json.damaged-", 0), 0u) << moved;
    EXPECT_EQ(test_support::ReadText(moved), bytes);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    // One line naming both paths.
    EXPECT_EQ(CountLinesContaining(log, file_.string()), 1) << log;
    EXPECT_NE(log.find(moved.string()), std::string::npos) << log;

    // Saving afterwards works and leaves the quarantined bytes alone.
    store.SetInt("coins", 2);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(test_support::ReadText(moved), bytes);
    SettingsStore reloaded(file_);
    EXPECT_FALSE(reloaded.quarantinedFile().has_value());
    EXPECT_EQ(reloaded.GetInt("coins"), 2);
}

const std::string kGood = R"({"format":"ballrun-settings","version":1,"values":{"coins":{"i":5}}})";

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsStoreDamagedTest,
    ::testing::Values(
        DamagedCase{"Empty", ""}, DamagedCase{"Binary", std::string("\x00\xFF\x13\x37", 4)},
        DamagedCase{"Truncated", kGood.substr(0, kGood.size() - 7)},
        DamagedCase{"TopLevelArray", "[1,2,3]"}, DamagedCase{"TopLevelString", "\"settings\""},
        DamagedCase{"WrongFormat", R"({"format":"other","version":1,"values":{"coins":{"i":5}}})"},
        DamagedCase{"NoFormat", R"({"version":1,"values":{"coins":{"i":5}}})"},
        DamagedCase{"NewerVersion", R"({"format":"ballrun-settings","version":2,"values":{}})"},
        DamagedCase{"VersionAsText", R"({"format":"ballrun-settings","version":"1","values":{}})"},
        DamagedCase{"ValuesNotObject", R"({"format":"ballrun-settings","version":1,"values":[]})"},
        DamagedCase{"NoValues", R"({"format":"ballrun-settings","version":1})"},
        DamagedCase{"InvalidUtf8",
                    "{\"format\":\"ballrun-settings\",\"version\":1,"
                    "\"values\":{\"coins\":{\"s\":\"\xC3\"}}}"}),
    [](const auto& param) { return std::string(param.param.name); });

// A read-only store reads the file and leaves the directory exactly as it found it: leftovers
// and a damaged file stay, and what is set lives in memory only. A store made read-only later
// stops writing from then on.
TEST_F(SettingsStoreTest, ReadOnlyStoresNeverChangeTheDirectory) {
    {
        SettingsStore store(file_);
        store.SetInt("coins", 25);
        ASSERT_TRUE(store.Flush());
    }
    const std::string good = test_support::ReadText(file_);
    WriteBytes(dir_ / "settings.json.tmp-a1B2c3", "half written");
    {
        SettingsStore store(file_, SettingsStore::Access::ReadOnly);
        EXPECT_EQ(store.GetInt("coins"), 25);
        store.SetInt("coins", 0);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(store.GetInt("coins"), 0);
    }
    EXPECT_EQ(test_support::ReadText(file_), good);
    EXPECT_TRUE(fs::exists(dir_ / "settings.json.tmp-a1B2c3"));

    WriteBytes(file_, "{damaged");
    {
        testing::internal::CaptureStderr();
        SettingsStore store(file_, SettingsStore::Access::ReadOnly);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.quarantinedFile().has_value());
        store.SetInt("coins", 3);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(test_support::ReadText(file_), "{damaged");
    EXPECT_EQ(FileNames(dir_).size(), 2u);

    WriteBytes(file_, good);
    SettingsStore store(file_);
    store.SetInt("coins", 30);
    store.MakeReadOnly();
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(test_support::ReadText(file_), good);
}

TEST_F(SettingsStoreTest, LaterDamageNeverOverwritesAnEarlierQuarantine) {
    // Three damages within the same second must still get three distinct names.
    std::vector<fs::path> moved;
    for (int i = 0; i < 3; ++i) {
        WriteBytes(file_, "damage " + std::to_string(i));
        testing::internal::CaptureStderr();
        SettingsStore store(file_);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store.quarantinedFile().has_value());
        moved.push_back(*store.quarantinedFile());
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test_support::ReadText(moved[static_cast<std::size_t>(i)]),
                  "damage " + std::to_string(i));
    }
}

TEST_F(SettingsStoreTest, WrongShapeValuesAreSkippedAndOthersKept) {
    // Bad entries carry a marker so the test can check values never reach the log.
    WriteBytes(file_, R"({"format":"ballrun-settings","version":1,"values":{
        "good.int": {"i": 7},
        "good.text": {"s": "hello"},
        "good.max": {"i": 2147483647},
        "good.min": {"i": -2147483648},
        "bad.both": {"i": 1, "s": "PRIVATE-1"},
        "bad.int.text": {"i": "PRIVATE-2"},
        "bad.unknown": {"x": "PRIVATE-3"},
        "bad.bare": "PRIVATE-4",
        "bad.array": ["PRIVATE-5"],
        "bad.text.array": {"s": ["PRIVATE-6"]},
        "bad.too.big": {"i": 2147483648},
        "bad.too.small": {"i": -2147483649},
        "bad.float": {"i": 1.5},
        "bad.bool": {"i": true},
        "bad.null": null,
        "bad.empty": {}
    }})");
    testing::internal::CaptureStderr();
    SettingsStore store(file_);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(store.quarantinedFile().has_value());
    EXPECT_EQ(store.GetInt("good.int"), 7);
    EXPECT_EQ(store.GetString("good.text"), "hello");
    EXPECT_EQ(store.GetInt("good.max"), INT_MAX);
    EXPECT_EQ(store.GetInt("good.min"), INT_MIN);
    for (const char* key :
         {"bad.both", "bad.int.text", "bad.unknown", "bad.bare", "bad.array", "bad.text.array",
          "bad.too.big", "bad.too.small", "bad.float", "bad.bool", "bad.null", "bad.empty"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_EQ(CountLinesContaining(log, std::string("\"") + key + "\""), 1) << key << "\n"
                                                                                << log;
    }
    EXPECT_EQ(log.find("PRIVATE"), std::string::npos) << log;
    EXPECT_EQ(log.find("good."), std::string::npos) << log;
}

// --- crash safety -----------------------------------------------------------------------

// Every key of iteration i is derived from i, so a file mixing two iterations is detectable.
// The blob changes length with i so a torn write cannot look whole.
std::string Blob(int i) {
    return std::string(static_cast<std::size_t>(i % 64) * 64, static_cast<char>('a' + i % 26)) +
           std::to_string(i);
}

// Runs in the forked child: writes snapshots forever, reporting each completed Flush on `fd`.
// Never returns; leaves only through _exit so no parent state (gtest, atexit) runs twice.
[[noreturn]] void RunWriter(const fs::path& file, int fd) {
    SettingsStore store(file);
    if (store.quarantinedFile()) ::_exit(2);
    int i = store.GetInt("a", 0);
    for (;;) {
        ++i;
        store.SetInt("a", i);
        store.SetString("name", "run-" + std::to_string(i));
        store.SetInt("b", i * 3);
        store.SetString("blob", Blob(i));
        store.SetInt("c", -i);
        if (!store.Flush()) ::_exit(3);
        if (::write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
}

// Returns the last iteration the child reported, or 0 when it reported none.
int DrainReports(int fd) {
    int last = 0;
    int value = 0;
    while (::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        last = value;
    return last;
}

TEST_F(SettingsStoreTest, KilledWriterAlwaysLeavesOneCompleteSnapshot) {
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(file_, fds[1]);
        }
        ::close(fds[1]);

        // Kill only once the child is flushing, at a different moment each round.
        pollfd ready{fds[0], POLLIN, 0};
        const bool started = ::poll(&ready, 1, 5000) == 1;
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped by itself, exit code " << WEXITSTATUS(status);
        const int reported = DrainReports(fds[0]);
        ::close(fds[0]);
        ASSERT_TRUE(started && reported > 0) << "writer never completed a Flush";

        SettingsStore store(file_);
        ASSERT_FALSE(store.quarantinedFile().has_value()) << "round " << round;
        const int i = store.GetInt("a", -1);
        // The rename after the last report may have landed too, nothing later.
        EXPECT_TRUE(i == reported || i == reported + 1) << i << " vs reported " << reported;
        EXPECT_EQ(store.GetString("name"), "run-" + std::to_string(i));
        EXPECT_EQ(store.GetInt("b", -1), i * 3);
        EXPECT_EQ(store.GetString("blob"), Blob(i));
        EXPECT_EQ(store.GetInt("c", 1), -i);
    }
    // Loading removed the killed writers' temp files; nothing was ever quarantined.
    EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"settings.json"});
}

// --- the static facade -------------------------------------------------------------------

class SettingsTest : public SettingsStoreTest {};

TEST_F(SettingsTest, WithoutOpenUsesAMemoryStore) {
    Settings::Close();
    EXPECT_FALSE(Settings::IsOpen());
    EXPECT_TRUE(Settings::Store().file().empty());
    Settings::SetInt("facade.memory", 4);
    Settings::SetString("facade.memory.text", "t");
    EXPECT_EQ(Settings::GetInt("facade.memory"), 4);
    EXPECT_EQ(Settings::GetString("facade.memory.text"), "t");
    EXPECT_TRUE(Settings::Flush());
    EXPECT_FALSE(Settings::Store().dirty());
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("facade.memory"));
}

TEST_F(SettingsTest, OpenCreatesTheDirectoryAndCloseSaves) {
    const fs::path data = dir_ / "nested" / "data";
    Settings::Open(data);
    ASSERT_TRUE(Settings::IsOpen());
    EXPECT_EQ(Settings::Store().file(), data / "settings.json");
    EXPECT_TRUE(fs::is_directory(data));
    Settings::SetInt("level.1.stars", 3);
    Settings::SetString("player", "ada");
    Settings::Close();
    EXPECT_FALSE(Settings::IsOpen());
    EXPECT_FALSE(Settings::HasKey("level.1.stars")) << "file values leaked into the memory store";

    // Opening again while open saves the first store before switching.
    Settings::Open(data);
    EXPECT_EQ(Settings::GetInt("level.1.stars"), 3);
    EXPECT_EQ(Settings::GetString("player"), "ada");
    Settings::DeleteKey("player");
    Settings::Open(data);
    EXPECT_FALSE(Settings::HasKey("player"));
    Settings::Close();
}

}  // namespace
