/*
 * Checks the stored level tables of the sort game against the rules, the solvers and the game's
 * own tap handling. The fixed rows pin the levels set by hand; the other tests walk the tables
 * level by level, turning each level number into a board with sortLevelBoard. That board then goes
 * to the fault checker, to solveSort with its answer replayed through SortPlay, or to the
 * shortest-solution search. Comparisons between levels rely on walking them in ascending order.
 * The remaining tests cover level numbers beyond either end of the tables and boards built to
 * break a rule.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "games/sort/rules/SortLevel.h"
#include "games/sort/rules/SortPlay.h"
#include "games/sort/rules/SortSolver.h"

namespace sort {
namespace {

// The rows set by hand; every other level of the tables is dealt by tools/sort_levels.
const std::map<int, std::vector<std::vector<int>>>& fixedRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each box lists its balls from the bottom up, and a trailing {} is a real empty box
    // that counts: level 89 has 12 filled boxes and 3 empty ones, which makes 15.
    static const std::map<int, std::vector<std::vector<int>>> rows = {
        {0, {{1, 1}, {1, 1}}},
        {1, {{2, 2, 1}, {1, 1, 1}, {2, 2}}},
        {2, {{3, 2, 2, 1}, {3, 2, 3, 3}, {2, 1, 1, 1}, {}, {}}},
        {3, {{4, 5, 5, 2}, {1, 1, 4, 4}, {1, 3, 1, 5}, {2, 2, 2, 3}, {5, 4, 3, 3}, {}, {}}},
        {23,
         {{7, 1, 4, 6},
          {3, 6, 2, 7},
          {7, 9, 1, 10},
          {4, 10, 10, 3},
          {9, 5, 5, 4},
          {7, 10, 2, 1},
          {1, 5, 6, 3},
          {9, 2, 5, 2},
          {4, 3, 9, 6},
          {},
          {},
          {}}},
        {89,
         {{5, 1, 11, 8},
          {6, 4, 2, 2},
          {6, 10, 3, 3},
          {5, 13, 9, 1},
          {11, 8, 7, 4},
          {9, 10, 4, 1},
          {11, 5, 4, 6},
          {7, 13, 5, 11},
          {10, 2, 1, 8},
          {9, 3, 10, 2},
          {9, 13, 7, 6},
          {13, 3, 7, 8},
          {},
          {},
          {}}},
        {259,
         {{2, 10, 9, 8},
          {7, 7, 5, 8},
          {2, 9, 11, 10},
          {8, 2, 7, 10},
          {9, 11, 11, 5},
          {11, 7, 2, 8},
          {4, 4, 9, 4},
          {5, 10, 5, 3},
          {3, 4, 3, 3},
          {},
          {}}},
    };
    return rows;
}

// One table per box position, each holding kBoxCapacity places per level in a row. With four
// places to a box, level 2 starts at index 8 of every table. Levels may have more boxes than there
// are tables, as level 89 does; the boxes past the twelfth are empty there.
const std::int32_t* const kTables[kTableBoxes] = {kType1, kType2,  kType3,  kType4,
                                                  kType5, kType6,  kType7,  kType8,
                                                  kType9, kType10, kType11, kType12};

TEST(SortLevels, TheFixedRowsAndBoxCountsAreKept) {
    for (const auto& [level, boxes] : fixedRows()) {
        EXPECT_EQ(sortLevelBoard(level), SortBoard(boxes)) << "level " << level;
    }
    // Levels per box count.
    std::map<int, int> levels;
    for (int level = 0; level < kSortTableLevels; ++level) ++levels[kBoxNumber[level]];
    // The given levels' box counts, then the later levels' run of 14, 11, 15, 11, 14, 12, 14, 15.
    const std::map<int, int> expected = {{2, 1},  {3, 1},    {5, 1},   {7, 8},    {8, 1},  {9, 31},
                                         {10, 2}, {11, 178}, {12, 39}, {14, 164}, {15, 74}};
    EXPECT_EQ(levels, expected);
    // The tally cannot tell which level has which count, so two levels with swapped counts would
    // still pass it. These lines tie counts to particular levels.
    EXPECT_EQ(kBoxNumber[5], 8);
    EXPECT_EQ(kBoxNumber[7], 9);
    EXPECT_EQ(kBoxNumber[89], 15);
    EXPECT_EQ(kBoxNumber[259], 11);
}

TEST(SortLevels, EveryRowMeetsTheLevelRules) {
    std::set<std::vector<std::vector<int>>> seen;
    for (int level = 0; level < kSortTableLevels; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const int boxes = kBoxNumber[level];
        for (int box = 0; box < kTableBoxes; ++box) {
            // Set at the first empty place of a box and reset for the next box. A box stored as 2,
            // 0, 1, 0 fails at its third place, because a ball follows a gap.
            bool hole = false;
            for (int place = 0; place < kBoxCapacity; ++place) {
                const int colour = kTables[box][level * kBoxCapacity + place];
                // Balls only in the level's boxes, packed from the bottom.
                ASSERT_TRUE(colour == 0 || (box < boxes && !hole)) << "box " << box;
                hole = hole || colour == 0;
            }
        }
        const SortBoard board = sortLevelBoard(level);
        ASSERT_EQ(board.boxCount(), boxes);
        const std::vector<std::string> faults = sortLevelFaults(board, level);
        ASSERT_TRUE(faults.empty()) << board << "\n" << testing::PrintToString(faults);
        std::vector<std::vector<int>> key = board.boxes();
        // Sorting the boxes makes their order irrelevant, so a level that only rearranges an
        // earlier level's boxes counts as a copy. Renamed colours still make a different key.
        std::sort(key.begin(), key.end());
        ASSERT_TRUE(seen.insert(key).second) << "a second copy of an earlier level";
    }
}

TEST(SortLevels, EveryLevelIsWonByTapsUnderTheGamesRule) {
    for (int level = 0; level < kSortTableLevels; ++level) {
        const SortBoard board = sortLevelBoard(level);
        SCOPED_TRACE(testing::Message() << "level " << level << " " << board);
        const SortSolveResult solution = solveSort(board);
        ASSERT_TRUE(solution.moves);
        SortPlay game(board);
        for (const SortMove& move : *solution.moves) {
            // Checked before each move, so a solution that carries on after the board is already
            // won fails too.
            ASSERT_FALSE(game.isWon());
            ASSERT_EQ(game.tap(move.from).kind, SortTap::Lifted) << move;
            const SortTapResult result = game.tap(move.to);
            ASSERT_EQ(result.kind, SortTap::Moved) << move;
            // The game works out for itself how many balls travel, so equality here also compares
            // that count with the solver's, not just the two boxes.
            ASSERT_EQ(result.move, move);
        }
        EXPECT_TRUE(game.isWon());
    }
}

TEST(SortLevels, DealtLevelsNeedNoFewerMovesThanEarlierOnesOfTheirBoxCount) {
    std::map<int, std::pair<int, int>> last;  // box count -> (level, fewest moves)
    for (int level = 0; level < kSortTableLevels; ++level) {
        // Fixed levels are neither compared nor recorded, so they never become the mark a dealt
        // level has to reach.
        if (fixedRows().count(level)) continue;
        const SortBoard board = sortLevelBoard(level);
        // The shortest solution is a lower bound met with equality, so it cannot be beaten.
        const SortSolveResult shortest = shortestSortSolution(board);
        ASSERT_TRUE(shortest.moves) << "level " << level;
        const int moves = static_cast<int>(shortest.moves->size());
        ASSERT_GE(moves, sortMovesLowerBound(board));
        const auto at = last.find(board.boxCount());
        if (at != last.end()) {
            // Equal counts pass: after a level needing 30 moves, another 30 is accepted and 29 is
            // not.
            EXPECT_GE(moves, at->second.second)
                << "level " << level << " after level " << at->second.first;
        }
        last[board.boxCount()] = {level, moves};
    }
    // Within the largest group the last levels are clearly harder than the first.
    EXPECT_GT(last[11].second,
              static_cast<int>(shortestSortSolution(sortLevelBoard(26)).moves->size()));
}

TEST(SortLevels, AStoredLevelOutsideTheTablesIsBroughtIntoRange) {
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int, so
    // negating that literal would not give an int.
    const std::vector<std::pair<int, int>> cases = {
        {-1, 0},    {-2147483647 - 1, 0}, {0, 0},           {259, 259},
        {499, 499}, {500, 499},           {2147483647, 499}};
    for (const auto& [stored, level] : cases) EXPECT_EQ(clampSortLevel(stored), level) << stored;
    // The board and box count lookups bring the level into range themselves, so callers may pass a
    // raw stored number.
    EXPECT_EQ(sortLevelBoard(-3), sortLevelBoard(0));
    EXPECT_EQ(sortLevelBoard(100000), sortLevelBoard(499));
    EXPECT_EQ(sortBoxCount(100000), 15);
    EXPECT_FALSE(SortPlay(sortLevelBoard(260)).isWon());
    EXPECT_EQ(nextSortLevel(259), 260);
    EXPECT_EQ(nextSortLevel(498), 499);
    // The last level is followed by itself, so play stays on 499 instead of running off the
    // tables.
    EXPECT_EQ(nextSortLevel(499), 499);
    EXPECT_EQ(nextSortLevel(500), 499);
}

TEST(SortLevelRules, EveryBrokenRuleIsReported) {
    // All of these are judged as level 2, which has three filled boxes and two empty ones. In the
    // second board colour 1 appears 3 + 1 + 1 = 5 times, leaving only three balls of colour 3.
    const std::vector<std::pair<const char*, SortBoard>> cases = {
        {"finished at the start", SortBoard({{1, 1, 1, 1}, {2, 3, 2, 3}, {3, 2, 3, 2}, {}, {}})},
        {"five balls of a colour", SortBoard({{1, 1, 2, 1}, {2, 3, 2, 1}, {3, 1, 2, 3}, {}, {}})},
        {"filled after an empty box", SortBoard({{1, 2, 1, 2}, {}, {2, 1, 2, 1}, {}})},
        {"not full", SortBoard({{1, 2, 1}, {2, 1, 2}, {1, 2}, {}, {}})},
        {"colour out of range", SortBoard({{14, 1, 14, 1}, {1, 14, 1, 14}, {}, {}})},
        {"wrong filled count", SortBoard({{1, 2, 1, 2}, {2, 1, 2, 1}, {}, {}, {}})},
    };
    for (const auto& [name, board] : cases) {
        EXPECT_FALSE(sortLevelFaults(board, 2).empty()) << name;
    }
    // Boxes that are not full are accepted for level 1, though the "not full" board is rejected
    // for level 2, so the level number passed in matters. Both colours still have four balls here.
    EXPECT_TRUE(sortLevelFaults(SortBoard({{2, 2, 1}, {1, 1, 1}, {2, 2}}), 1).empty());
}

}  // namespace
}  // namespace sort
