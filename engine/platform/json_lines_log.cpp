#include "engine/platform/json_lines_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/content/parse_json.h"
#include "engine/core/log.h"
#include "engine/platform/platform_files.h"

namespace engine::platform {

JsonLinesLog::JsonLinesLog(std::filesystem::path file) : m_file(std::move(file)) {}

bool JsonLinesLog::Append(const nlohmann::json& line) {
    if (m_file.empty()) return true;
    if (!m_dirMade && m_file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(m_file.parent_path(), ec);
        m_dirMade = !ec;
    }
    const std::string text = DumpJson(line) + "\n";
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    int err = ok ? 0 : errno;
    if (ok) {
        // One write per line: with O_APPEND concurrent writers cannot interleave inside it.
        ssize_t n;
        do {
            n = ::write(fd, text.data(), text.size());
        } while (n < 0 && errno == EINTR);
        ok = n == static_cast<ssize_t>(text.size());
        if (!ok) err = n < 0 ? errno : ENOSPC;
        ::close(fd);
    }
    if (!ok && !m_warned) {
        m_warned = true;
        Log::Warn("cannot append to \"", m_file.string(),
                  "\": ", std::error_code(err, std::generic_category()).message(),
                  "; further records are dropped silently");
    }
    return ok;
}

std::vector<nlohmann::json> JsonLinesLog::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::string text;
    std::string error;
    if (!ReadSmallFile(file, text, error, 64u * 1024u * 1024u)) return lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        auto value = ParseJson(line);
        if (!value.is_discarded() && value.is_object()) lines.push_back(std::move(value));
    }
    return lines;
}

}  // namespace engine::platform
