#include "game/core/game_constant.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/content/parse_json.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace ballrun {
namespace {

std::string ReadFile(const char* path) {
    std::string text, error;
    return engine::ReadSmallFile(path, text, error) ? text : std::string();
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

std::string LoadDecodeString() {
    std::string value;
    if (const char* env = std::getenv("BALLRUN_DECODE_STRING"); env && *env) {
        value = env;
    } else {
        value = Trimmed(ReadFile(BALLRUN_DECODE_STRING_FILE));
    }
    bool ascii = true;
    for (unsigned char c : value)
        ascii = ascii && c >= 0x20 && c < 0x7f;
    if (value.size() != 16 || !ascii)
        engine::Log::Error("The content pass phrase setting is not 16 printable ASCII characters");
    return value;
}

const nlohmann::json& GameConfig() {
    static const nlohmann::json config = [] {
        auto doc = engine::ParseJson(ReadFile(BALLRUN_CONFIG_DIR "/game.json"));
        return doc.is_object() ? doc : nlohmann::json::object();
    }();
    return config;
}

std::string ConfigText(const char* key) {
    const auto& c = GameConfig();
    return c.contains(key) && c[key].is_string() ? c[key].get<std::string>() : std::string();
}

}  // namespace

const std::string& GameConstant::DECODE_STRING() {
    static const std::string value = LoadDecodeString();
    return value;
}

const std::string& GameConstant::URL_POLICY() {
    static const std::string value = ConfigText("url_policy");
    return value;
}

const std::string& GameConstant::URL_TERM() {
    static const std::string value = ConfigText("url_term");
    return value;
}

}  // namespace ballrun
