#include "engine/platform/platform_services.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::platform {

namespace {

struct LanguageRow {
    std::string_view code;
    std::string_view name;
};

// English names as the game's language checks spell them; old and alternative codes map to
// the same language.
constexpr std::array<LanguageRow, 46> kLanguages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"no", "Norwegian"},     {"nn", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// A refused URL is logged for diagnosis; its control characters must not reach the log.
std::string Printable(std::string_view s) {
    std::string out(s.substr(0, 80));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '?';
    }
    return out;
}

}  // namespace

std::optional<PlatformKind> ParsePlatformKind(std::string_view text) {
    if (text == "desktop") return PlatformKind::Desktop;
    if (text == "android") return PlatformKind::Android;
    return std::nullopt;
}

SystemLanguageInfo PlatformServices::ResolveLanguage(std::string_view codeOrName) {
    const std::string_view input = Trim(codeOrName);
    if (input.empty() || input == "C" || input == "POSIX" || Lower(input).rfind("c.", 0) == 0)
        return {};
    const std::string lowered = Lower(input);
    for (const auto& row : kLanguages) {
        if (Lower(row.name) == lowered) return {std::string(row.name), std::string(row.code)};
    }
    if (lowered == "chinesesimplified" || lowered == "chinese") return {"ChineseSimplified", "zh"};
    if (lowered == "chinesetraditional") return {"ChineseTraditional", "zh"};

    // Locale form: language[_-]region-or-script[.charset][@modifier].
    std::string_view locale = lowered;
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t sep = locale.find_first_of("_-");
    const std::string_view code = locale.substr(0, sep);
    const std::string_view rest = sep == std::string_view::npos ? "" : locale.substr(sep + 1);
    if (code == "zh") {
        const bool traditional = rest.find("hant") != std::string_view::npos || rest == "tw" ||
                                 rest == "hk" || rest == "mo";
        return {traditional ? "ChineseTraditional" : "ChineseSimplified", "zh"};
    }
    for (const auto& row : kLanguages) {
        if (row.code == code) return {std::string(row.name), std::string(row.code)};
    }
    return {"Unknown", std::string(code)};
}

SystemLanguageInfo PlatformServices::LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return ResolveLanguage(value);
    }
    return {};
}

std::filesystem::path PlatformServices::DefaultDataDirectory() {
    // Relative values are not valid in these variables and would make the data follow the
    // working directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "ballrun";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "ballrun";
    return "ballrun-data";
}

PlatformServices::PlatformServices(PlatformDef def) : m_def(std::move(def)) {
    m_language =
        m_def.language.empty() ? LanguageFromEnvironment() : ResolveLanguage(m_def.language);
}

void PlatformServices::SetPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    pauseEvent.Raise(paused);
}

void PlatformServices::SetNeverSleep(bool neverSleep) {
    m_neverSleep = neverSleep;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool PlatformServices::IsAcceptedUrl(std::string_view url) {
    if (url.size() > 2048) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    const std::string lowered = Lower(url.substr(0, 9));
    for (const std::string_view scheme : {"http://", "https://", "market://"}) {
        if (lowered.rfind(scheme, 0) == 0) return url.size() > scheme.size();
    }
    return false;
}

bool PlatformServices::OpenURL(std::string_view url) {
    if (!IsAcceptedUrl(url)) {
        Log::Warn("platform: refused to open a URL that is not http, https or market: \"",
                  Printable(url), "\"");
        return false;
    }
    m_openedUrls.emplace_back(url);
    Log::Info("platform: open URL ", url);
    if (m_def.openUrlsInBrowser && SDL_OpenURL(m_openedUrls.back().c_str()) != 0)
        Log::Warn("platform: could not open the URL: ", SDL_GetError());
    return true;
}

void PlatformServices::RequestQuit() {
    if (m_quitRequested) return;
    m_quitRequested = true;
    quitEvent.Raise();
    if (Engine* engine = Engine::Get()) engine->Quit();
}

}  // namespace engine::platform
