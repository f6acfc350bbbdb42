#pragma once
// Settings: the static facade over the one SettingsStore the game uses, so game code can say
// Settings::SetInt("level.3.stars", 2) without passing a store around.
//
// Call order: Settings::Open(dataDir) once at start-up, Get/Set during play, Settings::Flush at
// checkpoints, Settings::Close() at quit (it flushes). Before Open and after Close every call
// goes to a memory-only store that is never written, so tests and tools that never open
// settings keep working; its values live until the process ends and are not carried into the
// file store by Open.
//
// Threading: main thread only, like SettingsStore. Do not call Flush every frame (it fsyncs).

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/settings_store.h"

namespace engine {

class Settings {
  public:
    // Uses "settings.json" in `dataDir`, creating the directory if needed (not when read-only).
    // Opening while open flushes and closes the current store first.
    static void Open(const std::filesystem::path& dataDir,
                     SettingsStore::Access access = SettingsStore::Access::ReadWrite);
    // The opened store keeps every later change in memory (see SettingsStore::MakeReadOnly);
    // the memory-only store is never written anyway.
    static void MakeReadOnly() { Store().MakeReadOnly(); }
    // Flushes (a failure is logged) and forgets the file store.
    static void Close();
    static bool IsOpen();
    // The opened store, or the memory-only store when none is open.
    static SettingsStore& Store();

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Flush() { return Store().Flush(); }

    static constexpr std::string_view kFileName = "settings.json";
};

}  // namespace engine
