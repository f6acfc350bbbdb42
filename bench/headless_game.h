#pragma once
// The game booted for a benchmark as `ballrun --headless --level NAME --replay FILE` boots it
// (same services, systems, loading scene and ad screen; no window, no sound device, no pixels
// presented), with the run's progress in a folder of its own, and the pieces the level
// benchmarks share: which level to play, the thread's CPU clock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/platform/desktop_services.h"
#include "engine/render/render_system.h"

namespace bench {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int64_t kMaxFrames = 6000;  // a replay that never finishes stops here

struct LevelChoice {
    std::string name;
    std::filesystem::path replay;  // empty: nobody presses
    int objects = -1;
    std::filesystem::path file;  // a Tiled map on disk instead of the built content `name`
};

// The shipped level with a replay and the most objects. Levels keep being added, so the
// choice is made from what is on disk now.
LevelChoice MostPopulatedLevel();

// CPU seconds of the calling thread.
double CpuSeconds();

class HeadlessGame {
  public:
    HeadlessGame(const LevelChoice& level, const std::filesystem::path& dataDir);
    // The game as `ballrun --headless` starts it: the loading scene, then the home screen or
    // the forced first level, whatever the data directory's player has reached.
    explicit HeadlessGame(const std::filesystem::path& dataDir);
    // Leaves the process as a fresh one would start.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool ok() const { return m_replayOk && m_error.empty(); }
    // Why the level did not start; a level missing from the built bundle names itself here.
    std::string error() const;
    bool ready() const { return m_ready; }
    bool finished() const;
    // The home screen has drawn itself and takes taps.
    bool homeReady() const;
    int64_t frames() const { return m_frames; }
    engine::RenderSystem& render() { return *m_render; }

    // One frame as the game runs it headless: worker results are waited for, then exactly
    // 1/60 s of game time.
    void Frame();

  private:
    void Boot(const LevelChoice* level, const std::filesystem::path& dataDir);

    std::unique_ptr<engine::platform::DesktopServices> m_services;
    std::unique_ptr<engine::Engine> m_engine;
    engine::RenderSystem* m_render = nullptr;
    engine::Subscription m_readySub;
    bool m_replayOk = false;
    bool m_ready = false;
    std::string m_error;
    int64_t m_frames = 0;
};

// A fresh data folder, the game booted in it and played to its ready moment (or as far as
// it gets: check ready()).
std::unique_ptr<HeadlessGame> StartLevel(const LevelChoice& level,
                                         const std::filesystem::path& dataDir);

}  // namespace bench
