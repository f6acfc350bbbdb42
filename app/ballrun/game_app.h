#pragma once
// Boots the engine and the game, runs the frame loop (windowed or headless) and writes
// the run's summary.

#include <memory>

#include "app/ballrun/app_options.h"
#include "app/ballrun/exit_status.h"
#include "engine/core/engine.h"
#include "engine/platform/desktop_services.h"

namespace ballrun {

class GameApp {
  public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    // Exit code of the process.
    int Run();

  private:
    bool Boot();
    bool AddSystems();
    void WriteSummary(ExitStatus status);
    void CaptureLevel();
    bool UntilReached() const;
    // Headless, --until without --frames: nothing left in the run could bring the condition.
    bool UntilCannotCome() const;
    void WarnOfUnknownReplayScenes();
    void TakeScreenshot();

    void InstallServices(const std::string& dataDir);

    AppOptions m_options;
    std::unique_ptr<engine::platform::DesktopServices> m_services;
    std::unique_ptr<engine::Engine> m_engine;
    int64_t m_framesRun = 0;
    bool m_screenshotTaken = false;
    bool m_contentFailed = false;
    bool m_untilMet = false;   // the --until condition came at some frame
    int64_t m_idleSince = -1;  // first frame of the current stretch with nothing left to come
    bool m_replayScenesChecked = false;
    std::string m_untilGaveUp;  // why the run stopped waiting for --until, when it did
    struct LevelWatch;
    std::unique_ptr<LevelWatch> m_level;
};

}  // namespace ballrun
