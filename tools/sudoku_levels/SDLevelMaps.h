#pragma once
// The 200 sudoku level maps: drawing a puzzle for a level from fixed seeds, the rules every
// map must keep, and the map files ("Problem" and "Answer" layers of tile ids, read by the
// play screen).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sudoku_levels/SDSolver.h"
#include "tools/tmx/TmxMap.h"

namespace sudoku {

struct SDPuzzle {
    SDGrid problem{};
    SDGrid answer{};
};

// The givens a level of difficulty 1..4 has: 36-45, 30-35, 26-29, 22-25.
struct SDGivenBand {
    int low = 0;
    int high = 0;
};
SDGivenBand sdGivenBand(int difficulty);

// Draw `attempt` for `level` (deterministic: std::mt19937 draws only): a full grid, then the
// givens taken away in a random order as long as the solution stays unique, down to a count
// drawn from the level's band. Nothing when the digging stops above that count.
std::optional<SDPuzzle> draftSDPuzzle(int level, std::uint32_t attempt);

// Every rule the map of `level` breaks: a complete answer, givens that agree with it, at least
// one empty cell, exactly one solution (the answer), the givens of its difficulty's band and
// the difficulty of `kSDLevelType` by the logical rating.
std::vector<std::string> sdPuzzleFaults(const SDPuzzle& puzzle, int level);

tmx::TmxMap sdPuzzleToTmx(const SDPuzzle& puzzle);
// The puzzle of a map with 9 by 9 layers "Problem" and "Answer"; nothing with a fault text.
std::optional<SDPuzzle> sdPuzzleFromTmx(const tmx::TmxMap& map, std::string& fault);

// The committed attempt of each level (SDLevelPlan.inc), found by `--search`.
std::uint32_t plannedSDAttempt(int level);
std::optional<SDPuzzle> plannedSDPuzzle(int level);

}  // namespace sudoku
