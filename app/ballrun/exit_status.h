#pragma once
// The exit statuses of the game executable, the one place they are defined. Scripts and CI
// rely on them (listed for designers in docs/levels.md): keep the numbers.

namespace ballrun {

enum class ExitStatus : int {
    // The run ended as asked: the --until condition came, or none was given.
    GoalReached = 0,
    // The run could not start: a bad command line, a missing start scene, a replay that
    // cannot be read.
    CannotStart = 2,
    // A level could not be loaded (the one error names the file, object and reason).
    LevelNotLoaded = 3,
    // The run ended (frame limit, quit) before the --until condition came.
    UntilNotMet = 4,
    // The game's own content bundles never became ready (a wrong pass phrase, a damaged
    // payload): headless, nobody is there to read the loading screen's message.
    ContentNotLoaded = 5,
};

inline int ToExitCode(ExitStatus status) {
    return static_cast<int>(status);
}

}  // namespace ballrun
