// The sudoku level maps as the build writes them, the solvers that prove and rate them, and
// the play screen's reader of the map format.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/SudokuLevels.h"
#include "games/sudoku/rules/SDMap.h"
#include "tools/sudoku_levels/SDLevelMaps.h"
#include "tools/sudoku_levels/SDSolver.h"
#include "tools/tmx/TmxMap.h"

namespace sudoku {
namespace {

// Reads cells row by row from the top, so column x of row y is at 9 * y + x. A dot or 0 is an
// empty cell, and other characters are passed over without using up a cell. The final count
// catches a text that is too short, whose last cells would otherwise quietly stay empty.
SDGrid gridOf(const std::string& text) {
    SDGrid grid{};
    size_t at = 0;
    for (char c : text) {
        if (c == '.' || c == '0') {
            grid[at++] = 0;
        } else if (c >= '1' && c <= '9') {
            grid[at++] = static_cast<std::uint8_t>(c - '0');
        }
    }
    EXPECT_EQ(at, 81u);
    return grid;
}

// Solved by singles alone.
const char* kEasy =
    "53..7...."
    "6..195..."
    ".98....6."
    "8...6...3"
    "4..8.3..1"
    "7...2...6"
    ".6....28."
    "...419..5"
    "....8..79";
// Needs far more than singles, pairs and triples.
const char* kHardest =
    "8........"
    "..36....."
    ".7..9.2.."
    ".5...7..."
    "....457.."
    "...1...3."
    "..1....68"
    "..85...1."
    ".9....4..";

// A layer the map lacks comes back with the map's size and no ids. The ids are copied, so a test
// can spoil them without touching the map.
SDLayerData layerOf(const tmx::TmxMap& map, const char* name) {
    const tmx::TmxLayer* layer = map.layer(name);
    return {map.width, map.height, layer ? layer->ids : std::vector<std::uint32_t>{}};
}

TEST(SDSolver, CountsSolutionsUpToTheLimit) {
    EXPECT_EQ(countSDSolutions(gridOf(kEasy)), 1);
    EXPECT_EQ(countSDSolutions(gridOf(kHardest)), 1);
    // The empty grid has far more solutions than either limit, so the count must stop at the
    // limit: 2 for 2 and 5 for 5.
    EXPECT_EQ(countSDSolutions(SDGrid{}, 2), 2);
    EXPECT_EQ(countSDSolutions(SDGrid{}, 5), 5);
    SDGrid clash = gridOf(kEasy);
    // Cell 0 already holds a 5. Givens that contradict each other must count as no solution.
    clash[2] = 5;  // a second 5 in the top row
    EXPECT_EQ(countSDSolutions(clash), 0);
    SDGrid solution{};
    // The third argument receives the solution found. Its cell 2 is a 4, the cell where the clash
    // above put a 5.
    ASSERT_EQ(countSDSolutions(gridOf(kEasy), 2, &solution), 1);
    EXPECT_TRUE(isCompleteSDGrid(solution));
    EXPECT_EQ(solution[2], 4);
}

TEST(SDSolver, RatesByTheTechniquesNeeded) {
    EXPECT_EQ(rateSDPuzzle(gridOf(kEasy)), 1);
    EXPECT_EQ(rateSDPuzzle(gridOf(kHardest)), 4);
}

TEST(SDLevelMaps, TheTableHoldsTheDifficultiesInTheirCounts) {
    // Indexed by difficulty 1 to 4. The four expected counts add up to 200, matching the last map
    // name, sd200.tmx.
    int counts[5] = {};
    for (int level = 0; level < kSDLevels; ++level) ++counts[kSDLevelType[level]];
    EXPECT_EQ(counts[1], 33);
    EXPECT_EQ(counts[2], 85);
    EXPECT_EQ(counts[3], 62);
    EXPECT_EQ(counts[4], 20);
    // The table is longer than the list of levels, and 0 marks the slots that have none.
    for (int i = kSDLevels; i < 720; ++i) EXPECT_EQ(kSDLevelType[i], 0);
    EXPECT_EQ(kSDLevelType[4], 2);
    EXPECT_EQ(kSDLevelType[91], 4);
    EXPECT_EQ(kSDLevelType[199], 3);
}

// Every written map: readable by the game, one solution equal to its answer, givens that agree,
// its difficulty by rating and by givens, the committed plan's puzzle, and no puzzle twice.
TEST(SDLevelMaps, EveryMapHasOneSolutionItsAnswerAndItsDifficulty) {
    // Collects the givens of each map; insert reports false in its second member when the same
    // grid was already there.
    std::set<SDGrid> seen;
    for (int level = 0; level < kSDLevels; ++level) {
        const std::string name = sdMapFileName(level);
        SCOPED_TRACE(name);
        std::string fault;
        const auto map =
            tmx::loadTmx(std::string(PLAYSHELF_RESOURCE_ROOT) + "/sdMaps/" + name, fault);
        // Must stop the test here, since the map is dereferenced below.
        ASSERT_TRUE(map) << fault;
        const SDLayerData problem = layerOf(*map, "Problem");
        const SDLayerData answer = layerOf(*map, "Answer");
        // The game's reader and the build tool's both go over the same map, so a file that only
        // one of them accepts fails.
        ASSERT_TRUE(readSDMap(&problem, &answer, fault)) << fault;
        const auto puzzle = sdPuzzleFromTmx(*map, fault);
        ASSERT_TRUE(puzzle) << fault;
        // Comparing with an empty list, rather than asking empty(), makes a failure print the
        // faults.
        EXPECT_EQ(sdPuzzleFaults(*puzzle, level), std::vector<std::string>{});
        // Ties the file on disk to the plan: a map left over from another plan fails here even if
        // it is a good puzzle.
        const auto planned = plannedSDPuzzle(level);
        ASSERT_TRUE(planned);
        EXPECT_EQ(planned->problem, puzzle->problem);
        EXPECT_EQ(planned->answer, puzzle->answer);
        EXPECT_TRUE(seen.insert(puzzle->problem).second);
    }
    EXPECT_EQ(sdMapFileName(0), "sd1.tmx");
    EXPECT_EQ(sdMapFileName(199), "sd200.tmx");
}

TEST(SDLevelMaps, TheRulesRefuseBrokenPuzzles) {
    SDPuzzle puzzle = *plannedSDPuzzle(0);
    // The untouched puzzle has to pass first, so that each refusal below comes from the one change
    // made to a copy.
    ASSERT_TRUE(sdPuzzleFaults(puzzle, 0).empty());
    SDPuzzle wrongGiven = puzzle;
    for (auto& d : wrongGiven.problem)
        if (d) {
            // Steps to the next digit and wraps 9 round to 1, for example 5 to 6. The result
            // always differs and stays within 1 to 9, so the given is wrong but well formed. The
            // break limits this to the first given.
            d = static_cast<std::uint8_t>(d % 9 + 1);
            break;
        }
    EXPECT_FALSE(sdPuzzleFaults(wrongGiven, 0).empty());
    SDPuzzle full = puzzle;
    // With every cell given there is nothing left to solve. The grid still agrees with its answer
    // and has one solution, so another rule must refuse it.
    full.problem = full.answer;
    EXPECT_FALSE(sdPuzzleFaults(full, 0).empty());
    SDPuzzle open = puzzle;
    open.problem = SDGrid{};
    EXPECT_FALSE(sdPuzzleFaults(open, 0).empty());  // many solutions
    // A level-1 puzzle is not a level of difficulty 4.
    EXPECT_FALSE(sdPuzzleFaults(puzzle, 91).empty());
}

// The reader turns map rows upside down (board rows count from the bottom) and refuses what
// the game cannot play.
TEST(SDMapReader, FlipsRowsAndRefusesMalformedLayers) {
    SDPuzzle puzzle = *plannedSDPuzzle(0);
    // The map is built in memory, so this test does not depend on the files on disk.
    const tmx::TmxMap map = sdPuzzleToTmx(puzzle);
    SDLayerData problem = layerOf(map, "Problem");
    SDLayerData answer = layerOf(map, "Answer");
    std::string fault;
    const auto read = readSDMap(&problem, &answer, fault);
    ASSERT_TRUE(read);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int given = puzzle.problem[size_t(9 * y + x)];
            // The board is indexed by column, then by row from the bottom: the top map row, y = 0,
            // lands in row 8, and y = 8 in row 0.
            EXPECT_EQ(read->problem[x][8 - y], given);
            // The reader keeps an answer only for cells the player has to fill; under a given it
            // holds 0.
            EXPECT_EQ(read->answer[x][8 - y], given ? 0 : puzzle.answer[size_t(9 * y + x)]);
        }
    }

    struct Case {
        const char* what;
        void (*spoil)(SDLayerData& problem, SDLayerData& answer);
    };
    const Case cases[] = {
        {"given 10", [](SDLayerData& p, SDLayerData&) { p.ids[4] = 10; }},
        {"answer 0 under an empty cell",
         [](SDLayerData& p, SDLayerData& a) {
             // Looks for the first empty cell because the reader gives 0 under a given anyway, so
             // a spoiled answer there would not test the cell that matters.
             for (size_t i = 0; i < 81; ++i)
                 if (!p.ids[i]) {
                     a.ids[i] = 0;
                     break;
                 }
         }},
        {"answer 12",
         [](SDLayerData& p, SDLayerData& a) {
             for (size_t i = 0; i < 81; ++i)
                 if (!p.ids[i]) {
                     a.ids[i] = 12;
                     break;
                 }
         }},
        {"a layer of 8 rows",
         [](SDLayerData& p, SDLayerData&) {
             p.height = 8;
             // 9 columns of 8 rows make 72 ids, so the layer agrees with itself and is refused for
             // its size, not for a wrong number of ids.
             p.ids.resize(72);
         }},
        {"too few ids", [](SDLayerData&, SDLayerData& a) { a.ids.resize(80); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh copies for each case keep one case's damage out of the next.
        SDLayerData p = problem, a = answer;
        c.spoil(p, a);
        // Cleared so that the message checked below must come from this case and not from the one
        // before.
        fault.clear();
        EXPECT_FALSE(readSDMap(&p, &a, fault));
        EXPECT_FALSE(fault.empty());
    }
    // A null pointer stands for a layer the map does not have, and the fault names it.
    EXPECT_FALSE(readSDMap(nullptr, &answer, fault));
    EXPECT_EQ(fault, "no layer \"Problem\"");
    EXPECT_FALSE(readSDMap(&problem, nullptr, fault));
}

}  // namespace
}  // namespace sudoku
