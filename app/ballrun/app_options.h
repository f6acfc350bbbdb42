#pragma once
// Command-line options of the game executable.

#include <cstdint>
#include <string>

#include "engine/render/sdl_backend.h"

namespace ballrun {

struct AppOptions {
    bool headless = false;
    std::string dataDir;       // empty: the user's data folder
    std::string resourcesDir;  // empty: the build's resources
    int64_t frames = -1;       // frame limit; -1 runs until quit
    std::string summary;       // "-" for standard output
    std::string scene = "Loading";
    std::string screenshot;
    uint64_t seed = 1;
    std::string ads = "full";  // full | none | no-reward | fail
    std::string remoteConfig;  // file path or http(s) address
    std::string lang;          // empty: from the environment
    std::string platform = "desktop";
    std::string level;      // test play of a level content by name
    std::string levelFile;  // test play of a Tiled map on disk
    int hearts = -1;        // test play: the hearts to start with (-1: the player's own)
    std::string until;      // complete | fail | end
    std::string record;     // write the run's input here
    std::string replay;     // play this input back
    int width = 1280;       // window size
    int height = 720;
    int msaa = engine::SdlBackendDef{}.msaa_samples;  // window multisampling: 0, 2 or 4
};

}  // namespace ballrun
