#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace engine {

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool ReadSmallFile(const std::filesystem::path& file, std::string& out, std::string& error,
                   std::size_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + Quoted(file) + ": " + ErrnoText(errno);
        return false;
    }
    out.clear();
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + Quoted(file) + ": " + ErrnoText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) {
            error = Quoted(file) + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool SyncDirectory(const std::filesystem::path& dir, std::string& error) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open directory " + Quoted(dir) + ": " + ErrnoText(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = "cannot fsync directory " + Quoted(dir) + ": " + ErrnoText(errno);
    ::close(fd);
    return ok;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + Quoted(dir) + ": " + ec.message();
        return false;
    }
    // Same directory: rename is only atomic within one file system.
    std::string name = (dir / file.filename()).string();
    name += kAtomicTempInfix;
    name += "XXXXXX";
    std::vector<char> tempName(name.begin(), name.end());
    tempName.push_back('\0');
    // mkostemp picks a unique name with O_EXCL and mode 0600: contents may be private.
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file in " + Quoted(dir) + ": " + ErrnoText(errno);
        return false;
    }
    const std::filesystem::path tempPath(tempName.data());
    error.clear();
    if (!WriteAll(fd, bytes)) {
        error = "cannot write " + Quoted(tempPath) + ": " + ErrnoText(errno);
    } else if (::fsync(fd) != 0) {
        error = "cannot fsync " + Quoted(tempPath) + ": " + ErrnoText(errno);
    }
    // close can report a delayed write error (NFS and friends), so it is checked too.
    if (::close(fd) != 0 && error.empty())
        error = "cannot close " + Quoted(tempPath) + ": " + ErrnoText(errno);
    if (error.empty() && ::rename(tempPath.c_str(), file.c_str()) != 0) {
        error =
            "cannot rename " + Quoted(tempPath) + " to " + Quoted(file) + ": " + ErrnoText(errno);
    }
    if (!error.empty()) {
        ::unlink(tempPath.c_str());
        return false;
    }
    return SyncDirectory(dir, error);
}

}  // namespace engine
