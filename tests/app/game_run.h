#pragma once
// One headless run of the game for the executables' tests: its exit status, its summary and
// what it logged, with the data directory `dir`/data and, when given, a remote document.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace ballrun::testing {

struct GameRun {
    int exitCode = -1;
    nlohmann::json summary;
    std::string log;  // standard error
};

// A headless run in `dir`/data with the remote document `remote` (none: no network).
inline GameRun Start(const std::filesystem::path& dir, const std::string& args,
                     const nlohmann::json& remote = nullptr, const std::string& env = "") {
    std::string options = " --headless --data-dir " + (dir / "data").string() + " --summary - ";
    if (!remote.is_null()) {
        std::ofstream(dir / "remote.json")
            << (remote.is_string() ? remote.get<std::string>() : remote.dump());
        options += "--remote-config " + (dir / "remote.json").string() + " ";
    }
    const std::filesystem::path err = dir / "stderr.txt";
    auto r = RunProcess(env + " " + BALLRUN_EXE + options + args + " 2>" + err.string());
    GameRun out;
    out.exitCode = r.exitCode;
    out.summary = nlohmann::json::parse(r.output, nullptr, false);
    out.log = test_support::ReadText(err);
    return out;
}

}  // namespace ballrun::testing
