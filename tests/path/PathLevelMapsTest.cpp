// The path-joining size tables, the level maps as the build writes them, the reader that the
// play screen refuses broken maps with, and the exact solver.

#include <gtest/gtest.h>

#include <string>

#include "data/PathLevels.h"
#include "games/path/rules/PathMap.h"
#include "tools/path_levels/PathLevelMaps.h"
#include "tools/path_levels/PathSolver.h"
#include "tools/tmx/TmxMap.h"

namespace path {
namespace {

TEST(PathTables, SizesFollowTheScenes) {
    struct Case {
        int scene, level, columns, rows;
    };
    const Case cases[] = {{0, 0, 5, 5},    {0, 29, 5, 5},  {4, 3, 9, 9},    {5, 0, 5, 5},
                          {9, 9, 9, 9},    {10, 0, 6, 6},  {14, 29, 6, 6},  {15, 0, 7, 7},
                          {34, 0, 10, 10}, {35, 0, 5, 6},  {35, 29, 5, 11}, {39, 29, 9, 15},
                          {38, 20, 8, 13}, {40, 0, 8, 10}, {44, 0, 12, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.level));
        EXPECT_EQ(kWidth[size_t(c.scene * 30 + c.level)], c.columns);
        EXPECT_EQ(kHeight[size_t(c.scene * 30 + c.level)], c.rows);
    }
    for (int i = kPathLevels; i < kPathTableSize; ++i) {
        EXPECT_EQ(kWidth[size_t(i)], 0);
        EXPECT_EQ(kHeight[size_t(i)], 0);
    }
}

// A sample of the written maps (every fifth, and the whole last scene of the largest boards):
// the level's exact size, readable by the game, the committed plan's map, every rule kept,
// and solved by the exact solver. The generator's own check runs all 1,350.
TEST(PathLevelMaps, SampledMapsKeepTheFormatAndAreSolvable) {
    for (int i = 0; i < kPathLevels; ++i) {
        const int scene = i / kPathSceneLevels, level = i % kPathSceneLevels;
        if (i % 5 != 0 && scene != kPathScenes - 1) continue;
        const std::string name = pathMapFileName(scene, level);
        SCOPED_TRACE(name);
        std::string fault;
        const auto tiled =
            tmx::loadTmx(std::string(PLAYSHELF_RESOURCE_ROOT) + "/pathMaps/" + name, fault);
        ASSERT_TRUE(tiled) << fault;
        const auto map = pathMapFromTmx(*tiled, scene, level, fault);
        ASSERT_TRUE(map) << fault;
        const auto planned = plannedPathPuzzle(scene, level);
        ASSERT_TRUE(planned);
        EXPECT_EQ(planned->map.ids, map->ids);
        EXPECT_EQ(pathPuzzleFaults(*planned, scene, level), std::vector<std::string>{});
        // No pair lies along one row or column with a straight witness between.
        for (const std::vector<int>& piece : planned->witness.paths) {
            bool row = true, column = true;
            for (int cell : piece) {
                row = row && cell / map->columns == piece.front() / map->columns;
                column = column && cell % map->columns == piece.front() % map->columns;
            }
            EXPECT_FALSE(row || column);
        }
        PathSolution solution;
        ASSERT_EQ(solvePathMap(*map, &solution, kPathSolverBudget), PathSolveResult::Solved);
        EXPECT_TRUE(isPathSolution(*map, solution, 100, &fault)) << fault;
    }
    EXPECT_EQ(pathMapFileName(0, 0), "level_1_1.tmx");
    EXPECT_EQ(pathMapFileName(44, 29), "level_45_30.tmx");
}

TEST(PathLevelMaps, PairsGrowThroughTheSceneAndWithTheBoard) {
    for (int scene = 0; scene < kPathScenes; ++scene) {
        for (int level = 1; level < kPathSceneLevels; ++level)
            if (pathRowsOf(scene, level) == pathRowsOf(scene, level - 1)) {
                EXPECT_GE(pathPairTarget(scene, level), pathPairTarget(scene, level - 1));
            }
        for (int level = 0; level < kPathSceneLevels; ++level) {
            EXPECT_GE(pathPairTarget(scene, level), 1);
            EXPECT_LE(pathPairTarget(scene, level), 15);
        }
    }
    EXPECT_LT(pathPairTarget(0, 0), pathPairTarget(44, 0));
    // The second group repeats the first group's boards with fewer pairs.
    EXPECT_LT(pathPairTarget(5, 29), pathPairTarget(0, 29));
}

PathMap mapOf(int columns, const std::vector<int>& ids) {
    PathMap map;
    map.columns = columns;
    map.rows = int(ids.size()) / columns;
    map.ids = ids;
    return map;
}

TEST(PathLevelMaps, TheRulesRefuseBrokenPuzzles) {
    PathPuzzle puzzle = *plannedPathPuzzle(0, 0);
    ASSERT_TRUE(pathPuzzleFaults(puzzle, 0, 0).empty());
    PathPuzzle unpaired = puzzle;
    unpaired.map.ids[size_t(unpaired.witness.paths[0].front())] = 16;
    EXPECT_FALSE(pathPuzzleFaults(unpaired, 0, 0).empty());
    PathPuzzle gap = puzzle;
    gap.witness.paths[0].pop_back();
    EXPECT_FALSE(pathPuzzleFaults(gap, 0, 0).empty());
    EXPECT_FALSE(pathPuzzleFaults(puzzle, 1, 0).empty());  // the wrong size for scene 1
}

TEST(PathSolver, SolvesFillsAndRefuses) {
    // 2 . 2
    // 3 . 3 : solvable only through the middle column for each pair
    const PathMap easy = mapOf(3, {2, 1, 2, 3, 1, 3});
    PathSolution solution;
    ASSERT_EQ(solvePathMap(easy, &solution), PathSolveResult::Solved);
    EXPECT_TRUE(isPathSolution(easy, solution, 100));
    // The pairs cross: no disjoint paths.
    const PathMap crossed = mapOf(2, {2, 3, 3, 2});
    EXPECT_EQ(solvePathMap(crossed), PathSolveResult::Unsolvable);
    // A hole that walls a pair apart.
    const PathMap walled = mapOf(3, {2, 0, 2});
    EXPECT_EQ(solvePathMap(walled), PathSolveResult::Unsolvable);
    // A solution that leaves a cell empty, jumps, or is longer than allowed is refused.
    const PathMap board = mapOf(3, {2, 1, 1, 1, 1, 2});
    EXPECT_TRUE(isPathSolution(board, PathSolution{{{0, 3, 4, 1, 2, 5}}}, 100));
    EXPECT_FALSE(isPathSolution(board, PathSolution{{{0, 1, 2, 5}}}, 100));
    EXPECT_FALSE(isPathSolution(board, PathSolution{{{0, 4, 3, 1, 2, 5}}}, 100));
    EXPECT_FALSE(isPathSolution(board, PathSolution{{{0, 3, 4, 1, 2, 5}}}, 4));
}

TEST(PathMapReader, RefusesMapsThatBreakTheFormat) {
    std::string fault;
    PathLayerData layer{3, 2, {2, 1, 2, 1, 1, 1}};
    const auto map = readPathMap(&layer, 3, 2, fault);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->id(2, 0), 2);
    EXPECT_EQ(map->endpointCount(), 2);
    // Flip bits are ignored; tiles beyond the level's size are never read.
    PathLayerData bigger{4, 3, {2, 1, 2, 99, 1, 1, 1, 99, 99, 99, 99, 99}};
    bigger.ids[0] |= 0x80000000u;
    const auto cut = readPathMap(&bigger, 3, 2, fault);
    ASSERT_TRUE(cut) << fault;
    EXPECT_EQ(cut->ids, map->ids);

    EXPECT_FALSE(readPathMap(nullptr, 3, 2, fault));
    PathLayerData small{2, 2, {2, 1, 2, 1}};
    EXPECT_FALSE(readPathMap(&small, 3, 2, fault));
    EXPECT_NE(fault.find("smaller"), std::string::npos);
    PathLayerData outOfRange{3, 2, {2, 1, 2, 17, 1, 17}};
    EXPECT_FALSE(readPathMap(&outOfRange, 3, 2, fault));
    PathLayerData noPair{3, 2, {1, 1, 1, 0, 1, 1}};
    EXPECT_FALSE(readPathMap(&noPair, 3, 2, fault));
    PathLayerData shortData{3, 2, {2, 1, 2}};
    EXPECT_FALSE(readPathMap(&shortData, 3, 2, fault));
}

}  // namespace
}  // namespace path
