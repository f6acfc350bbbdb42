#pragma once
// Whole-file reads and crash-safe writes for the small files the game keeps (settings,
// service caches and logs). Main thread or worker, no shared state; failures come back
// through the return value and `error` (naming the path), never by throwing.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads a whole file of at most `maxBytes` bytes. Larger files are refused, not truncated:
// a file that big is not ours.
bool ReadSmallFile(const std::filesystem::path& file, std::string& out, std::string& error,
                   std::size_t maxBytes = 1024 * 1024);

// Temporary file beside the target ("NAME.tmp-XXXXXX", mode 0600), fsync, rename over the
// target, fsync the directory: at every instant the target holds either its old or its new
// complete contents. Creates the parent directory.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);

// Makes a rename or unlink in `dir` durable. A file system that cannot fsync a directory
// (EINVAL) is as durable as it gets, which is not a failure.
bool SyncDirectory(const std::filesystem::path& dir, std::string& error);

// The infix of WriteFileAtomically's temporary files, for cleaning up after a crash.
inline constexpr std::string_view kAtomicTempInfix = ".tmp-";

}  // namespace engine
