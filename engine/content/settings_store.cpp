#include "engine/content/settings_store.h"
#include "engine/content/parse_json.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

static_assert(sizeof(int) == 4, "settings integers are stored as 32-bit values");

constexpr std::string_view kFormatName = "ballrun-settings";
constexpr int kFormatVersion = 1;
// A settings file is a few kilobytes; anything this big is not ours and must not be slurped.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr std::string_view kDamagedInfix = ".damaged-";

// Messages name keys and paths only, never values: they may be private.
void SettingsLog(const std::string& message) {
    engine::Log::Warn("[settings] ", message);
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// Keys go through the JSON escaper so control characters cannot break the log line.
std::string QuotedKey(std::string_view key) {
    return nlohmann::json(std::string(key)).dump();
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the byte there starts none.
// Rejects overlong forms, surrogates and code points past U+10FFFF, like the JSON reader does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned b0 = byteAt(i);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byteAt(i + 1) < low || byteAt(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byteAt(i + k) < 0x80 || byteAt(i + k) > 0xBF) return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// The JSON writer throws on invalid UTF-8, so bad bytes are replaced before they are stored.
std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Returns `key` itself when it is valid UTF-8 (the usual case, no allocation), else its
// sanitized copy held in `storage`.
std::string_view NormalKey(std::string_view key, std::string& storage) {
    if (IsValidUtf8(key)) return key;
    storage = SanitizeUtf8(key);
    return storage;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::string error;
    if (engine::WriteFileAtomically(file, bytes, error)) return true;
    SettingsLog(error + "; settings not saved");
    return false;
}

// Moves `from` to `to` unless `to` exists. RENAME_NOREPLACE makes the check atomic; file
// systems without it get the check-then-rename fallback.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    std::error_code ec;
    if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0) return "unknown";
    return text;
}

// Reads one entry of "values"; returns the reason it is unusable, or nothing when it is fine.
std::optional<std::string> ParseValue(const nlohmann::json& entry,
                                      std::variant<int, std::string>& out) {
    if (!entry.is_object() || entry.size() != 1) {
        return std::string("expected an object with exactly one of \"i\" or \"s\"");
    }
    if (const auto it = entry.find("s"); it != entry.end()) {
        if (!it->is_string()) return std::string("\"s\" is not text");
        out = it->get<std::string>();
        return std::nullopt;
    }
    const auto it = entry.find("i");
    if (it == entry.end()) return std::string("expected \"i\" or \"s\"");
    if (!it->is_number_integer()) return std::string("\"i\" is not an integer");
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax))
            return std::string("\"i\" is out of 32-bit range");
        out = static_cast<int>(v);
    } else {
        const auto v = it->get<std::int64_t>();
        if (v < kMin || v > kMax) return std::string("\"i\" is out of 32-bit range");
        out = static_cast<int>(v);
    }
    return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Access access)
    : file_(std::move(file)), readOnly_(access == Access::ReadOnly) {
    if (!file_.empty()) Load();
}

void SettingsStore::Load() {
    if (!readOnly_) RemoveStaleTempFiles();

    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (ec) {
        MoveDamagedAside("cannot stat: " + ec.message());
        return;
    }
    // Opening a FIFO or device would block or read forever.
    if (status.type() != std::filesystem::file_type::regular) {
        MoveDamagedAside("not a regular file");
        return;
    }

    std::string bytes;
    std::string error;
    if (!engine::ReadSmallFile(file_, bytes, error, kMaxFileBytes)) {
        MoveDamagedAside(error);
        return;
    }
    // No parser exceptions, and no parser message in the log: it quotes file contents.
    const auto root = engine::ParseJson(bytes);
    if (root.is_discarded()) {
        MoveDamagedAside("not valid JSON");
        return;
    }
    if (!root.is_object()) {
        MoveDamagedAside("not a JSON object");
        return;
    }
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || *format != kFormatName) {
        MoveDamagedAside("\"format\" is not \"" + std::string(kFormatName) + "\"");
        return;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion) {
        MoveDamagedAside("unsupported \"version\" (this build reads version " +
                         std::to_string(kFormatVersion) + ")");
        return;
    }
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        MoveDamagedAside("\"values\" is not an object");
        return;
    }

    for (const auto& [key, entry] : values->items()) {
        Value value;
        if (const auto problem = ParseValue(entry, value)) {
            SettingsLog("skipping key " + QuotedKey(key) + " in " + Quoted(file_) + ": " +
                        *problem);
            continue;
        }
        values_.insert_or_assign(key, std::move(value));
    }
}

void SettingsStore::RemoveStaleTempFiles() const {
    // A Flush interrupted by a crash leaves its temp file behind; only this store writes such
    // names, so any found before the first Flush are leftovers.
    const std::string prefix = file_.filename().string() + std::string(engine::kAtomicTempInfix);
    std::error_code ec;
    std::filesystem::directory_iterator it(DirectoryOf(file_), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

bool SettingsStore::MoveDamagedAside(std::string_view reason) {
    if (readOnly_) {
        SettingsLog("settings file " + Quoted(file_) + " is damaged (" + std::string(reason) +
                    "); left it in place (read-only) and started from defaults");
        return false;
    }
    const std::string base = file_.string() + std::string(kDamagedInfix) + TimeStamp();
    int err = 0;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::filesystem::path target(attempt == 1 ? base : base + "-" + std::to_string(attempt));
        if (RenameNoReplace(file_, target, err)) {
            std::string syncError;
            SyncDirectory(DirectoryOf(file_), syncError);
            quarantined_ = target;
            damagedInPlace_ = false;
            SettingsLog("settings file " + Quoted(file_) + " is damaged (" + std::string(reason) +
                        "); moved it to " + Quoted(target) + " and started from defaults");
            return true;
        }
        if (err != EEXIST) break;
    }
    if (err == ENOENT) {
        // Gone between looking and moving: nothing left to protect.
        damagedInPlace_ = false;
        return true;
    }
    damagedInPlace_ = true;
    SettingsLog("settings file " + Quoted(file_) + " is damaged (" + std::string(reason) +
                ") and could not be moved aside (" + ErrnoText(err) +
                "); started from defaults and will not overwrite it");
    return false;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    std::string storage;
    const auto it = values_.find(NormalKey(key, storage));
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string storage;
    const auto it = values_.find(NormalKey(key, storage));
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    std::string storage;
    const std::string_view k = NormalKey(key, storage);
    const auto it = values_.find(k);
    if (it != values_.end()) {
        if (const int* old = std::get_if<int>(&it->second); old && *old == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(k), value);
    }
    dirty_ = true;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    std::string storage;
    const std::string_view k = NormalKey(key, storage);
    std::string text;
    if (IsValidUtf8(value)) {
        text = value;
    } else {
        SettingsLog("text for key " + QuotedKey(k) +
                    " is not valid UTF-8; bad bytes were replaced");
        text = SanitizeUtf8(value);
    }
    const auto it = values_.find(k);
    if (it != values_.end()) {
        if (const std::string* old = std::get_if<std::string>(&it->second); old && *old == text) {
            return;
        }
        it->second = std::move(text);
    } else {
        values_.emplace(std::string(k), std::move(text));
    }
    dirty_ = true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::string storage;
    return values_.find(NormalKey(key, storage)) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    std::string storage;
    const auto it = values_.find(NormalKey(key, storage));
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void SettingsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::string SettingsStore::Serialize() const {
    // ordered_json keeps "format" and "version" first, which reads better when opened by hand.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        if (const int* number = std::get_if<int>(&value)) {
            values[key] = {{"i", *number}};
        } else {
            values[key] = {{"s", std::get<std::string>(value)}};
        }
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    root["values"] = std::move(values);
    return root.dump(2) + "\n";
}

bool SettingsStore::Flush() {
    if (file_.empty() || readOnly_) {
        dirty_ = false;
        return true;
    }
    if (!dirty_) return true;
    if (damagedInPlace_ && !MoveDamagedAside("still in place from loading")) return false;
    if (!WriteFileAtomically(file_, Serialize())) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
