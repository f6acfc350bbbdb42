#pragma once
// JsonLinesLog: an append-only file with one JSON object per line (".jsonl"), the format of
// the desktop analytics, social and notification records. Lines are appended with a single
// write on a file opened with O_APPEND, so a crash can at worst cut the last line short;
// readers skip such a line.
//
// Main thread only (one log object per file). An empty path makes a log that writes nothing.
// Lines are not fsynced: these are diagnostic records, not player data.

#include <filesystem>
#include <vector>

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::platform {

class JsonLinesLog {
  public:
    explicit JsonLinesLog(std::filesystem::path file);
    // `fileName` in `dataDir`; no file at all (appends do nothing) when `dataDir` is empty.
    JsonLinesLog(const std::filesystem::path& dataDir, std::string_view fileName)
        : JsonLinesLog(dataDir.empty() ? std::filesystem::path{} : dataDir / fileName) {}

    // Appends `line` (an object) as one line. Returns false when it could not be written;
    // the first failure is logged, later ones are not (a full disk must not flood the log).
    bool Append(const nlohmann::json& line);

    // Every line of `file` that parses as a JSON object, in file order; damaged lines and a
    // missing file give nothing.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return m_file; }

  private:
    std::filesystem::path m_file;
    bool m_dirMade = false;
    bool m_warned = false;
};

}  // namespace engine::platform
