#include "engine/content/settings.h"
#include "engine/core/log.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace engine {

namespace {

struct State {
    std::unique_ptr<SettingsStore> opened;
    SettingsStore memory{std::filesystem::path{}};
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void Settings::Open(const std::filesystem::path& dataDir, SettingsStore::Access access) {
    Close();
    std::error_code ec;
    if (access == SettingsStore::Access::ReadWrite)
        std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        // Still open the store: reads work, and Flush reports each failed save.
        Log::Warn("[settings] cannot create data directory \"", dataDir.string(),
                  "\": ", ec.message());
    }
    GetState().opened = std::make_unique<SettingsStore>(dataDir / kFileName, access);
}

void Settings::Close() {
    State& state = GetState();
    if (!state.opened) return;
    state.opened->Flush();
    state.opened.reset();
}

bool Settings::IsOpen() {
    return GetState().opened != nullptr;
}

SettingsStore& Settings::Store() {
    State& state = GetState();
    return state.opened ? *state.opened : state.memory;
}

}  // namespace engine
