#pragma once
// Levels made for the scaling benchmarks, written as Tiled maps the game loads like any other.
//
// The ball rolls right along a walled floor at the bottom and is never pressed, so it ends up
// resting against the far wall; the exit stands behind the wall at the start, out of reach. Above
// it, out of its reach, a grid of cells holds the crowd: coins two units apart, or monsters of the
// six kinds in turn, one per cell (6 × 5 units, a floor under every few cells and a short wall
// between cells, so walkers turn, boulders rest and flyers cross their cell). The grid is about as
// wide as it is tall, so a row holds about the square root of the crowd: a ray along a row meets
// that many colliders. The first row shows in the opening view; the rest is off screen.

#include <filesystem>

#include "bench/headless_game.h"

namespace bench {

enum class Crowd { Coins, Monsters };

// Writes the level into `dir` and returns it as a level choice without a replay.
LevelChoice WriteGeneratedLevel(Crowd crowd, int count, const std::filesystem::path& dir);

}  // namespace bench
