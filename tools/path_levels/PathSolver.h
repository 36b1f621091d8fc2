#pragma once
// An exact solver of path-joining boards: pairwise disjoint orthogonal paths, one per pair,
// through empty cells, that together fill every cell. It grows the most constrained colour
// first and prunes boards where a free cell is a dead end, a pair is cut apart or a free region
// is out of every unfinished colour's reach. A search gives up after a budget of steps.

#include <cstdint>
#include <string>
#include <vector>

#include "games/path/rules/PathMap.h"

namespace path {

enum class PathSolveResult { Solved, Unsolvable, GaveUp };

// One path per pair: cell indices (y * columns + x) from one endpoint to the other.
struct PathSolution {
    std::vector<std::vector<int>> paths;
};

PathSolveResult solvePathMap(const PathMap& map, PathSolution* solution = nullptr,
                             std::int64_t budget = 2'000'000);

// Whether the paths join each pair of `map` once, each an orthogonal walk from one endpoint
// to the other through empty cells, no cell used twice, every cell filled, no path longer
// than `maxLinks` links.
bool isPathSolution(const PathMap& map, const PathSolution& solution, int maxLinks,
                    std::string* fault = nullptr);

}  // namespace path
