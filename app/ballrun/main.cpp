/*
 * Turns the command line into an AppOptions and runs the game with it. Each option is bound to a
 * field, parsing fills and checks them, and the result is moved into GameApp, whose Run gives the
 * process its exit code.
 */
#include <CLI/CLI.hpp>

#include "app/ballrun/game_app.h"

int main(int argc, char** argv) {
    // Options hold references to these fields, so this must outlive the parse. A field whose
    // option is not given keeps its default.
    ballrun::AppOptions o;
    CLI::App app{"ballrun: a one-button ball platformer"};
    app.add_flag("--headless", o.headless, "run without a window or sound device");
    app.add_option("--data-dir", o.dataDir, "where the player's progress is kept");
    app.add_option("--resources", o.resourcesDir, "built resources directory");
    // The check sees the raw text, and an empty string from it means accepted. The default of -1
    // never passes through it, so leaving the option out still means no limit.
    app.add_option("--frames", o.frames, "stop after this many frames")
        ->check(CLI::Validator(
            [](const std::string& v) {
                // A negative count would never be reached: the run would go on for ever.
                return v.find('-') == std::string::npos
                           ? std::string()
                           : "Value " + v + " is negative: a run lasts 0 frames or more";
            },
            "N>=0"));
    app.add_option("--summary", o.summary,
                   "write a JSON summary of the run to FILE (- for stdout)");
    app.add_option("--scene", o.scene, "scene to start in");
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame");
    app.add_option("--seed", o.seed, "seed of the game's random choices");
    // InstallServices falls back to full fill for a mode it cannot parse, so without this check a
    // typing mistake would quietly run with ads.
    app.add_option("--ads", o.ads, "ad fill of the simulated ad network")
        ->check(CLI::IsMember({"full", "none", "no-reward", "fail"}));
    app.add_option("--remote-config", o.remoteConfig,
                   "remote configuration: a JSON file or http(s) address");
    app.add_option("--lang", o.lang, "system language (ISO code or English name)");
    app.add_option("--platform", o.platform, "platform whose paths run")
        ->check(CLI::IsMember({"desktop", "android"}));
    auto* level =
        app.add_option("--level", o.level, "play this level content (progress is not stored)");
    // Giving both this and --level is a parse error, so a test play has one source.
    app.add_option("--level-file", o.levelFile,
                   "play a Tiled map from disk (progress is not stored)")
        ->excludes(level);
    // -1 is outside the range: the player's own hearts are kept only by leaving the option out.
    app.add_option("--hearts", o.hearts,
                   "test play: start with this many hearts, to try save points (not stored)")
        ->check(CLI::Range(0, 1000000));
    // UntilReached answers false for a word it does not know, so a misspelt condition could never
    // be met.
    app.add_option("--until", o.until, "headless: stop when the level completes, fails or ends")
        ->check(CLI::IsMember({"complete", "fail", "end"}));
    app.add_option("--record", o.record, "record every press with its frame number to FILE");
    app.add_option("--replay", o.replay, "play the presses recorded in FILE back");
    app.add_option("--width", o.width, "window width");
    app.add_option("--height", o.height, "window height");
    app.add_option("--msaa", o.msaa, "window multisampling, samples per pixel (0 turns it off)")
        ->check(CLI::IsMember({0, 2, 4}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; any other mistake is a run that cannot start.
        return app.exit(e) == 0 ? 0 : ballrun::ToExitCode(ballrun::ExitStatus::CannotStart);
    }
    // The options are moved from here on and must not be read again.
    ballrun::GameApp game(std::move(o));
    return game.Run();
}
