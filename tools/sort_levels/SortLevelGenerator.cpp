#include "tools/sort_levels/SortLevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

#include "games/sort/rules/SortLevelRules.h"
#include "games/sort/rules/SortSolver.h"
#include "tools/sort_levels/GivenSortLevels.h"

namespace sort_levels {

namespace {

using Random = std::mt19937;  // its output sequence is fixed by the standard

// Deals whose fewest moves cost more than this to measure are left out, which keeps the tests
// that measure every level again quick.
constexpr std::int64_t kMeasureStates = 100'000;

template <typename T>
void shuffle(std::vector<T>& items, Random& random) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[random() % i]);
}

sort::SortBoard deal(Random& random, int boxCount, int filled) {
    std::vector<int> colours(sort::kMaxColour);
    std::iota(colours.begin(), colours.end(), 1);
    shuffle(colours, random);
    std::vector<int> balls;
    for (int c = 0; c < filled; ++c) balls.insert(balls.end(), sort::kBoxCapacity, colours[c]);
    shuffle(balls, random);
    std::vector<std::vector<int>> boxes(static_cast<size_t>(boxCount));
    for (int b = 0; b < filled; ++b) {
        boxes[b].assign(balls.begin() + b * sort::kBoxCapacity,
                        balls.begin() + (b + 1) * sort::kBoxCapacity);
    }
    return sort::SortBoard(std::move(boxes));
}

std::vector<std::vector<int>> canonicalBoxes(const sort::SortBoard& board) {
    std::vector<std::vector<int>> boxes = board.boxes();
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

struct Candidate {
    sort::SortBoard board;
    int fewestMoves;
};

// Fewest moves when both solvers solve the board within their limits, else -1.
int measure(const sort::SortBoard& board) {
    const sort::SortSolveResult shortest = sort::shortestSortSolution(board, kMeasureStates);
    if (!shortest.moves || !sort::solveSort(board).moves) return -1;
    return static_cast<int>(shortest.moves->size());
}

// A place in a sorted pool, as a whole fraction of its size (rounded down).
struct PoolQuantile {
    size_t numerator;
    size_t denominator;
    size_t of(size_t size) const { return std::min(size - 1, size * numerator / denominator); }
};

// Deals the levels `members` (in play order) of one box count, each needing at least as many
// moves as the one before, their targets climbing from quantile `from` to quantile `to` of a
// pool of deals ten times the group.
void dealGroup(Random& random, int boxCount, const std::vector<int>& members, PoolQuantile from,
               PoolQuantile to, std::set<std::vector<std::vector<int>>>& seen,
               std::vector<GeneratedLevel>& levels, int previous = 0) {
    const int filled = sort::filledBoxesFor(boxCount);
    const size_t m = members.size();
    std::vector<Candidate> pool;
    while (pool.size() < 10 * m + 40) {
        sort::SortBoard board = deal(random, boxCount, filled);
        if (!sort::sortLevelFaults(board, 2).empty()) continue;  // a box dealt finished
        if (!seen.insert(canonicalBoxes(board)).second) continue;
        const int moves = measure(board);
        if (moves > 0) pool.push_back(Candidate{std::move(board), moves});
    }
    std::vector<int> sortedMoves;
    for (const Candidate& c : pool) sortedMoves.push_back(c.fewestMoves);
    std::sort(sortedMoves.begin(), sortedMoves.end());
    const double hard = sortedMoves[to.of(sortedMoves.size())];
    const double easy =
        std::min(hard, std::max<double>(previous, sortedMoves[from.of(sortedMoves.size())]));

    std::vector<bool> used(pool.size(), false);
    for (size_t i = 0; i < m; ++i) {
        const double target = easy + (hard - easy) * (static_cast<double>(i) + 0.5) / m;
        size_t chosen = pool.size();
        for (size_t c = 0; c < pool.size(); ++c) {
            if (used[c] || pool[c].fewestMoves < previous) continue;
            if (chosen == pool.size() || std::abs(pool[c].fewestMoves - target) <
                                             std::abs(pool[chosen].fewestMoves - target)) {
                chosen = c;
            }
        }
        // The pool is ten times the group, so a deal at or above the last one is left unless
        // the group started high; then the hardest deal left is taken.
        if (chosen == pool.size()) {
            for (size_t c = 0; c < pool.size(); ++c) {
                if (!used[c] &&
                    (chosen == pool.size() || pool[c].fewestMoves > pool[chosen].fewestMoves)) {
                    chosen = c;
                }
            }
        }
        used[chosen] = true;
        previous = pool[chosen].fewestMoves;
        levels[members[i]] = GeneratedLevel{pool[chosen].board, previous, false};
    }
}

}  // namespace

std::vector<GeneratedLevel> generateLevels(std::uint32_t seed) {
    Random random(seed);
    std::vector<GeneratedLevel> levels(kTableLevelCount);
    std::vector<bool> isFixed(kLevelCount, false);
    std::set<std::vector<std::vector<int>>> seen;

    for (const FixedLevel& fixed : fixedLevels()) {
        std::vector<std::vector<int>> boxes = fixed.boxes;
        boxes.resize(static_cast<size_t>(kGivenBoxNumber[fixed.level]));
        sort::SortBoard board(std::move(boxes));
        levels[fixed.level] = GeneratedLevel{board, measure(board), true};
        isFixed[fixed.level] = true;
        seen.insert(canonicalBoxes(board));
    }

    // The given levels first, exactly as they were first dealt.
    std::map<int, std::vector<int>> groups;  // box count -> the levels to deal, in order
    for (int level = 0; level < kLevelCount; ++level) {
        if (!isFixed[level]) groups[kGivenBoxNumber[level]].push_back(level);
    }
    for (const auto& [boxCount, members] : groups) {
        dealGroup(random, boxCount, members, {1, 10}, {9, 10}, seen, levels);
    }

    // Then the later levels, from a stream of their own, no easier than the given ones of their
    // box count: their targets climb from the middle of the pool (or the last given level) to
    // its hard end.
    Random later(seed + 1);
    std::map<int, std::vector<int>> laterGroups;
    for (int level = kLevelCount; level < kTableLevelCount; ++level) {
        laterGroups[boxNumberOf(level)].push_back(level);
    }
    for (const auto& [boxCount, members] : laterGroups) {
        int hardestGiven = 0;
        for (int level = 0; level < kLevelCount; ++level) {
            if (kGivenBoxNumber[level] == boxCount && !isFixed[level]) {
                hardestGiven = std::max(hardestGiven, levels[level].fewestMoves);
            }
        }
        dealGroup(later, boxCount, members, {1, 2}, {9, 10}, seen, levels, hardestGiven);
    }
    return levels;
}

std::string levelHeader(const std::vector<GeneratedLevel>& levels, std::uint32_t seed) {
    constexpr int kTableLevels = kTableLevelCount;
    constexpr int kLevelsPerLine = 5;
    std::ostringstream out;
    out << "#pragma once\n"
        << "// GENERATED by tools/sort_levels with seed " << seed << "; do not edit by hand.\n"
        << "// Regenerate:\n"
        << "//   cmake --build build --target sort_levels\n"
        << "//   build/tools/sort_levels/sort_levels data/SortLevels.h\n"
        << "//\n"
        << "// Ball sort levels. kBoxNumber[level] is the level's box count. Entry level * 4 + j "
           "of\n"
        << "// kTypeK is the colour (1 .. 13) of the ball at place j (0 bottom .. 3 top) of box\n"
        << "// K - 1, 0 for no ball.\n\n"
        << "#include <cstdint>\n\n"
        << "namespace sort {\n\n"
        << "// clang-format off\n"
        << "inline constexpr std::int32_t kBoxNumber[" << kTableLevels << "] = {\n";
    for (size_t level = 0; level < levels.size(); level += 20) {
        out << "   ";
        for (size_t l = level; l < std::min(levels.size(), level + 20); ++l) {
            out << " " << levels[l].board.boxCount() << ",";
        }
        out << "  // " << level << "\n";
    }
    out << "};\n";
    for (int box = 0; box < sort::kTableBoxes; ++box) {
        out << "\ninline constexpr std::int32_t kType" << box + 1 << "[" << kTableLevels * 4
            << "] = {\n";
        for (size_t level = 0; level < levels.size(); level += kLevelsPerLine) {
            out << "   ";
            const size_t end = std::min(levels.size(), level + kLevelsPerLine);
            for (size_t l = level; l < end; ++l) {
                const sort::SortBoard& board = levels[l].board;
                for (int place = 0; place < sort::kBoxCapacity; ++place) {
                    const bool has =
                        box < board.boxCount() && place < static_cast<int>(board.box(box).size());
                    out << " " << (has ? board.box(box)[place] : 0) << ",";
                }
            }
            out << "  // " << level << "-" << end - 1 << "\n";
        }
        out << "};\n";
    }
    out << "// clang-format on\n\n}  // namespace sort\n";
    return out.str();
}

}  // namespace sort_levels
