#pragma once
// Runs a command line for the executables' tests and collects what it printed.

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace ballrun::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // standard output (standard error too when asked)
};

inline ProcessResult RunProcess(const std::string& command) {
    ProcessResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace ballrun::testing
