#pragma once
// Deals the ball sort levels that are not set by hand and writes the level tables header.
//
// Levels are dealt per box count, from one seeded generator, so the tables come out the same on
// every machine. Every deal meets the level rules and is solved under the game's move rule by
// both solvers. Within one box count, later levels need at least as many moves as earlier ones:
// a pool of deals is measured by its fewest moves and each level takes the deal nearest to a
// target that climbs from the easy end of the pool to the hard end.

#include <cstdint>
#include <string>
#include <vector>

#include "games/sort/rules/SortBoard.h"

namespace sort_levels {

inline constexpr std::uint32_t kSeed = 20260101;

struct GeneratedLevel {
    sort::SortBoard board;  // all boxes of the level, bottom first
    int fewestMoves = 0;
    bool fixed = false;  // set by hand, kept as it is
};

// Every level 0 .. 499, fixed ones included. Levels 0 .. 259 come out as they always have;
// the later ones are dealt after them from a stream of their own.
std::vector<GeneratedLevel> generateLevels(std::uint32_t seed = kSeed);

// The header text of the tables (kBoxNumber and kType1 .. kType12).
std::string levelHeader(const std::vector<GeneratedLevel>& levels, std::uint32_t seed = kSeed);

}  // namespace sort_levels
