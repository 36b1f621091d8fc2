#pragma once
// The path-joining level maps: each level's board is a random Hamiltonian path of the level's
// size (a snake mixed by backbite moves) cut into as many pieces as the level has pairs; the
// pieces' ends are the endpoints and the pieces themselves are the witness that the level can
// be solved, filling the board. Seeds are fixed by the level and the attempt, and the attempt
// of each level is the committed plan's, so the same build writes the same maps.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/path/rules/PathMap.h"
#include "tools/path_levels/PathSolver.h"
#include "tools/tmx/TmxMap.h"

namespace path {

struct PathPuzzle {
    PathMap map;
    PathSolution witness;
};

// How many pairs the level gets: more with the board's size and through the scene; the second
// group repeats the first group's sizes with fewer pairs (longer paths).
int pathPairTarget(int scene, int level);

// One attempt; nothing when its cut breaks a rule the generator keeps.
std::optional<PathPuzzle> draftPathPuzzle(int scene, int level, std::uint32_t attempt);
// The search steps within which the exact solver must solve a kept map.
inline constexpr std::int64_t kPathSolverBudget = 20000;

// The first attempt that keeps every rule and that the exact solver solves within the budget
// (slow: the build reads the committed plan instead).
std::uint32_t searchPathAttempt(int scene, int level);
// The level's puzzle of the committed plan.
std::optional<PathPuzzle> plannedPathPuzzle(int scene, int level);

// The rules every map keeps (empty when it keeps them): the level's exact size, ids 0..16,
// each colour twice, 1 to 15 pairs, no pair side by side, and a witness that joins every
// pair and fills the board with no path over 100 links.
std::vector<std::string> pathPuzzleFaults(const PathPuzzle& puzzle, int scene, int level);

tmx::TmxMap pathMapToTmx(const PathMap& map);
// The level's map from a file's map: exactly the level's size, one layer "Layer".
std::optional<PathMap> pathMapFromTmx(const tmx::TmxMap& map, int scene, int level,
                                      std::string& fault);

}  // namespace path
