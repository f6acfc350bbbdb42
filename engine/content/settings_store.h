#pragma once
// SettingsStore: the player's persistent key-value data (progress, options), kept in one
// human-readable JSON file. See docs/settings-store.md for the file format.
//
// Values are 32-bit signed integers or UTF-8 text; each key holds one value and keeps its type.
// Reads never fail: a missing key, or a key holding the other type, reads as the default.
//
// Call order: construct (loads the file at once) -> Get/Set freely -> Flush at checkpoints
// (level end, options closed, quit). Nothing reaches the disk unless Flush is called; the
// destructor does not write.
//
// Threading: not thread-safe. Use one store from one thread (the main thread in the game).
// Do not call Flush every frame: it fsyncs the file and its directory, which can take
// milliseconds. Never open two stores on the same file at once; the last Flush wins.
//
// Crash safety: Flush writes a fresh temporary file next to the real one, fsyncs it and renames
// it over the old file, so a crash or power loss leaves either the old or the new contents,
// never a mix. A file that cannot be read or parsed is moved aside (its bytes are kept) and
// the store starts empty.
//
// Read-only: a store opened ReadOnly (or made so later) reads the file and never changes the
// directory: no temp-file clean-up, a damaged file stays where it is, and Flush writes
// nothing; what is set lives in memory until the store goes.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
  public:
    enum class Access { ReadWrite, ReadOnly };

    // Loads `file` at once. An empty path makes a memory-only store: it never touches the disk
    // and its Flush succeeds doing nothing. A missing file is an empty store. A damaged file is
    // moved to "<file>.damaged-YYYYmmdd-HHMMSS[-N]" and the store starts empty. Leftover
    // temporary files of an interrupted Flush ("<file>.tmp-*") are removed.
    explicit SettingsStore(std::filesystem::path file, Access access = Access::ReadWrite);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) = default;
    SettingsStore& operator=(SettingsStore&&) = default;
    ~SettingsStore() = default;

    // Text that is not valid UTF-8 (keys or values) has each bad byte replaced by U+FFFD, the
    // same way on every call, so the value read back equals the value that reaches the file.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since the last successful Flush (setting a key to the
    // value it already holds changes nothing). Returns true when the file holds the current
    // values; false, with a log line, when writing failed; the store then stays dirty, so a
    // later Flush tries again.
    bool Flush();

    // From now on nothing reaches the disk: later changes live in memory only.
    void MakeReadOnly() { readOnly_ = true; }

    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    // Where the damaged file found at load was moved to, if any.
    const std::optional<std::filesystem::path>& quarantinedFile() const { return quarantined_; }

  private:
    using Value = std::variant<int, std::string>;

    void Load();
    void RemoveStaleTempFiles() const;
    bool MoveDamagedAside(std::string_view reason);
    std::string Serialize() const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // The damaged file could not be moved aside: writing now would destroy it, so Flush retries
    // the move first and refuses to write while it fails.
    bool damagedInPlace_ = false;
    bool readOnly_ = false;
    std::optional<std::filesystem::path> quarantined_;
};

}  // namespace engine
