#pragma once
// PlatformServices: what the game asks of the device itself: the system language, whether
// it runs on Android, application pause and resume, opening a URL, quitting, and where its
// data lives. The desktop build configures it from the command line (--lang, --platform).
//
// Call order: construct once at start-up from a PlatformDef; the app forwards window and
// lifecycle events to SetPaused; game code reads the rest. Main thread only.
//
// URLs: only http://, https:// and market:// addresses are accepted, without white space or
// control characters. Accepted ones are recorded and logged; a browser is started (through
// SDL_OpenURL, never a shell) only when PlatformDef::openUrlsInBrowser is set.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine::platform {

enum class PlatformKind { Desktop, Android };

// "desktop", "android" (the --platform values); nullopt otherwise.
std::optional<PlatformKind> ParsePlatformKind(std::string_view text);

struct SystemLanguageInfo {
    std::string name = "English";  // English name, as the game compares it: "Vietnamese"
    std::string code = "en";       // ISO 639-1, lower case
};

struct PlatformDef {
    // An ISO code ("vi", "vi_VN.UTF-8", "pt-BR") or an English language name ("Vietnamese").
    // Empty: from the environment (LC_ALL, then LC_MESSAGES, then LANG), English when unset.
    std::string language;
    PlatformKind kind = PlatformKind::Desktop;
    std::filesystem::path dataDir;  // empty: nothing is stored on disk
    bool openUrlsInBrowser = false;
};

class PlatformServices {
  public:
    explicit PlatformServices(PlatformDef def = {});

    const std::string& systemLanguage() const { return m_language.name; }
    const std::string& languageCode() const { return m_language.code; }

    PlatformKind kind() const { return m_def.kind; }
    bool IsAndroid() const { return m_def.kind == PlatformKind::Android; }

    const std::filesystem::path& dataDirectory() const { return m_def.dataDir; }

    // The app calls this when the application goes to the background (true) or comes back
    // (false); pauseEvent is raised on every change, never twice with the same value.
    void SetPaused(bool paused);
    bool paused() const { return m_paused; }
    Event<bool> pauseEvent;

    // Whether the screen may dim or sleep while the game runs; in a window the screen saver
    // is held off while set.
    void SetNeverSleep(bool neverSleep);
    bool neverSleep() const { return m_neverSleep; }
    // The frame rate the app paces a window to; 0 leaves pacing to the display.
    void SetTargetFrameRate(int framesPerSecond) {
        m_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0;
    }
    int targetFrameRate() const { return m_targetFrameRate; }

    // False, with a log line, when the URL is refused.
    bool OpenURL(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }

    // Ends the run at the end of the current frame (through the Engine, when there is one).
    void RequestQuit();
    bool quitRequested() const { return m_quitRequested; }
    Event<> quitEvent;

    static bool IsAcceptedUrl(std::string_view url);
    // Maps an ISO code, locale string or English name to the language; unknown input gives
    // the name "Unknown" with the code as given (lower case).
    static SystemLanguageInfo ResolveLanguage(std::string_view codeOrName);
    // The language of the environment's locale variables.
    static SystemLanguageInfo LanguageFromEnvironment();
    // Where a desktop run keeps its data unless told otherwise: $XDG_DATA_HOME/ballrun, else
    // ~/.local/share/ballrun, else ./ballrun-data. Not created here.
    static std::filesystem::path DefaultDataDirectory();

  private:
    PlatformDef m_def;
    SystemLanguageInfo m_language;
    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_neverSleep = false;
    int m_targetFrameRate = 0;
    std::vector<std::string> m_openedUrls;
};

}  // namespace engine::platform
