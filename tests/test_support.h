#pragma once
// Helpers the whole test suite shares: a temporary directory of its own, whole-file reads
// from the source tree, the shipped resources for a while, and the shipped level prefabs put
// into the prefab library.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/prefab_library.h"
#include "engine/content/resources.h"

namespace test_support {

// mkdtemp gives each instance a name no other test or test process has (ctest runs many at
// once); the directory and all in it go when this does. A forked child that leaves through
// _exit never runs the destructor, so the parent's directory outlives it.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ballrun-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        else
            ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// The whole file, or an empty string when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of the source tree, by its path from the top ("content/skeletons/ball.json").
inline std::string ReadSource(const std::filesystem::path& relativePath) {
    return ReadText(std::filesystem::path(BALLRUN_SOURCE_DIR) / relativePath);
}

// The resources the content tool wrote, for as long as this lives; then the resources point
// where they did before. The root is process-wide: left on the shipped files, it would hand
// a later test in the same process scenes and bundles that test means not to have.
class ShippedResources {
  public:
    ShippedResources() : m_previous(engine::Resources::root()) {
        engine::Resources::SetRoot(BALLRUN_RESOURCES_DIR);
    }
    ~ShippedResources() { engine::Resources::SetRoot(m_previous); }
    ShippedResources(const ShippedResources&) = delete;
    ShippedResources& operator=(const ShippedResources&) = delete;

  private:
    std::filesystem::path m_previous;
};

// Puts content/prefabs/level/NAME.json of each name into the prefab library under NAME, as
// the level bundle would provide it. Use as ASSERT_TRUE(PutShippedPrefabs({...})).
inline ::testing::AssertionResult PutShippedPrefabs(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string file = std::string("content/prefabs/level/") + name + ".json";
        auto doc = nlohmann::json::parse(ReadSource(file), nullptr, false);
        if (doc.is_discarded())
            return ::testing::AssertionFailure() << file << ": missing or not valid JSON";
        engine::PrefabLibrary::Put(name, doc["root"]);
    }
    return ::testing::AssertionSuccess();
}

// Puts every prefab of a shipped folder (content/prefabs/main) into the prefab library under
// its file name, as the folder's bundle would provide them.
inline ::testing::AssertionResult PutShippedPrefabFolder(const char* folder) {
    const std::filesystem::path dir = std::filesystem::path(BALLRUN_SOURCE_DIR) / folder;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        auto doc = nlohmann::json::parse(ReadText(entry.path()), nullptr, false);
        if (doc.is_discarded() || !doc.contains("root"))
            return ::testing::AssertionFailure() << entry.path() << ": not a prefab";
        engine::PrefabLibrary::Put(entry.path().stem().string(), doc["root"]);
    }
    if (ec) return ::testing::AssertionFailure() << dir << ": " << ec.message();
    return ::testing::AssertionSuccess();
}

}  // namespace test_support
