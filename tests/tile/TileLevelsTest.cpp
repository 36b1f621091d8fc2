#include <gtest/gtest.h>

#include <random>

#include "data/TileData.h"
#include "games/tile/rules/TileDealSolver.h"
#include "games/tile/rules/TileDealer.h"
#include "games/tile/rules/TileMapRules.h"
#include "games/tile/rules/TilePlay.h"
#include "tools/tile_levels/TileLevelCheck.h"
#include "tools/tile_levels/TileLevelPlan.h"
#include "tools/tile_levels/TileMapFile.h"
#include "tools/tmx/TmxMap.h"

namespace tile {
namespace {

// One tower of 21 tiles, its picks forced from the top: a pair and five single kinds fill
// seven slots (the seventh pick loses), after which every kind pairs up and clears.
TileBoard towerBoard() {
    const int fromTop[21] = {1, 1, 2, 3, 4, 5, 6, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7};
    TileGrid grid(21, 16, 16);
    for (int n = 1; n <= 21; ++n) grid.set(n, 0, 0, true);
    std::vector<DealtTile> dealt(21);
    for (int n = 1; n <= 21; ++n) dealt[n - 1].kind = fromTop[21 - n];
    return TileBoard(grid, dealt);
}

// Plays a solver's picks through the game's own rules.
TileOutcome replay(const TileBoard& board, const std::vector<int>& picks) {
    TilePlay play(board);
    for (int id : picks) {
        const TileMove move = play.pick(id);
        if (!move.accepted || move.outcome != TileOutcome::Playing) return move.outcome;
    }
    return play.outcome();
}

TEST(TileDealSolver, ATowerThatFillsSevenSlotsIsLostAndWonWithEight) {
    const TileBoard board = towerBoard();
    EXPECT_EQ(TileDealSolver(7).solve(board).verdict, DealVerdict::Lost);
    const DealSolution eight = TileDealSolver(8).solve(board);
    ASSERT_EQ(eight.verdict, DealVerdict::Won);
    TilePlay play(board);
    play.grantEighthSlot();
    for (int id : eight.picks) play.pick(id);
    EXPECT_EQ(play.outcome(), TileOutcome::Won);
}

TEST(TileDealSolver, ADealNotDecidedWithinTheBudgetIsUnknownNotWon) {
    // Every pick is a search state, so 21 picks cannot be decided with five.
    EXPECT_EQ(TileDealSolver(8, 5).solve(towerBoard()).verdict, DealVerdict::Unknown);
}

TEST(TileDealSolver, ItsWinsReplayAsWinsUnderTheGameRules) {
    TileMapRecipe recipe;
    recipe.cols = 18;
    recipe.rows = 18;
    recipe.layers = 4;
    recipe.offsets = {LayerOffset::Diagonal, LayerOffset::Horizontal, LayerOffset::Vertical};
    recipe.fill = {80, 70, 60};
    const auto grid = generateTileMap(recipe, 60);
    ASSERT_TRUE(grid);
    const TileDealSolver solver(7);
    for (int deal = 0; deal < 20; ++deal) {
        const TileBoard board = tileLevelDeal(*grid, 3, 10, deal);
        const DealSolution solution = solver.solve(board);
        ASSERT_EQ(solution.verdict, DealVerdict::Won) << "deal " << deal;
        EXPECT_EQ(replay(board, solution.picks), TileOutcome::Won) << "deal " << deal;
    }
}

// A tower of 21 tiles of four kinds: its picks are forced from the top, so whether a deal is
// winnable depends only on the order the deal gives it.
TEST(TileDealer, ADealTheSolverCannotWinIsDealtAgainFromTheSameStream) {
    TileGrid tower(21, 16, 16);
    for (int n = 1; n <= 21; ++n) tower.set(n, 0, 0, true);
    const TileDealSolver solver(kSetUpTraySlots);
    // The first seed whose first deal is lost.
    std::uint32_t seed = 0;
    while (solver.solve(TileBoard::deal(tower, 4, 0, std::mt19937(seed))).verdict !=
           DealVerdict::Lost) {
        ASSERT_LT(++seed, 1000u);
    }
    std::mt19937 stream(seed);
    const TileRandom random = [&stream] { return static_cast<std::uint32_t>(stream()); };
    const CheckedDeal kept = dealWinnable(tower, 4, 0, random);
    ASSERT_TRUE(kept.proved);
    EXPECT_GT(kept.deals, 1);
    EXPECT_EQ(solver.solve(kept.board).verdict, DealVerdict::Won);
    // The kept deal is the one the stream gave after the lost ones.
    std::mt19937 again(seed);
    const TileRandom replayed = [&again] { return static_cast<std::uint32_t>(again()); };
    TileBoard expected;
    for (int d = 0; d < kept.deals; ++d) expected = TileBoard::deal(tower, 4, 0, replayed);
    EXPECT_EQ(kept.board, expected);

    // A first deal that is won is kept as it is.
    std::uint32_t wonSeed = 0;
    while (solver.solve(TileBoard::deal(tower, 4, 0, std::mt19937(wonSeed))).verdict !=
           DealVerdict::Won) {
        ASSERT_LT(++wonSeed, 1000u);
    }
    const CheckedDeal first = dealWinnable(tower, 4, 0, std::mt19937(wonSeed));
    EXPECT_EQ(first.deals, 1);
    EXPECT_EQ(first.board, TileBoard::deal(tower, 4, 0, std::mt19937(wonSeed)));

    // When no deal can be won the bound stops it and the last deal is kept, unproved.
    TileGrid seven(7, 16, 16);
    for (int n = 1; n <= 7; ++n) seven.set(n, 0, 0, true);
    const CheckedDeal none = dealWinnable(seven, 3, 0, std::mt19937(1), 4, 1);
    EXPECT_FALSE(none.proved);
    EXPECT_EQ(none.deals, 4);
}

TEST(TileLevelCheck, DeepCoverWithFewSpareTriplesIsRejectedALightMapAccepted) {
    // Level 29 of scene 1 deals 23 kinds, so 69 tiles leave no spare triple.
    TileMapRecipe deep;
    deep.layers = 4;
    deep.baseWidth = 6;
    deep.baseHeight = 6;
    deep.offsets = {LayerOffset::Diagonal, LayerOffset::Horizontal, LayerOffset::Vertical};
    deep.fill = {90, 90, 90};
    const auto deepGrid = generateTileMap(deep, 69);
    ASSERT_TRUE(deepGrid);
    EXPECT_TRUE(tileMapFaults(*deepGrid, 23).empty());
    const TileLevelReport rejected = checkTileLevel(*deepGrid, 0, 28, 200);
    EXPECT_FALSE(rejected.accepted()) << rejected;
    EXPECT_TRUE(rejected.faults.empty()) << rejected;
    EXPECT_GE(rejected.firstFailedDeal, 0);

    TileMapRecipe light;
    light.layers = 2;
    light.offsets = {LayerOffset::Diagonal};
    light.fill = {40};
    const auto lightGrid = generateTileMap(light, 69);
    ASSERT_TRUE(lightGrid);
    const TileLevelReport accepted = checkTileLevel(*lightGrid, 0, 28, 200);
    EXPECT_TRUE(accepted.accepted()) << accepted;
}

TEST(TileMapFile, MapsRoundTripAndOnlyLayer1ToLayerNAreAccepted) {
    TileGrid grid(2, 16, 16);
    grid.set(1, 0, 14, true);
    grid.set(2, 1, 13, true);
    tmx::TmxMap map = tileMapToTmx(grid);
    std::string fault;
    const auto text = tmx::writeTmx(map);
    const auto back = tmx::readTmx(text, fault);
    ASSERT_TRUE(back) << fault;
    const auto again = tileGridFromTmx(*back, fault);
    ASSERT_TRUE(again) << fault;
    EXPECT_EQ(*again, grid);

    map.layers[1].name = "Layer3";
    EXPECT_FALSE(tileGridFromTmx(map, fault));
    map.layers[1].name = "Layer2";
    map.addLayer("Objects");
    EXPECT_FALSE(tileGridFromTmx(map, fault));
    EXPECT_EQ(tileMapFileName(0, 0), "tile1_1.tmx");
    EXPECT_EQ(tileMapFileName(4, 59), "tile5_60.tmx");
}

// Every map the build wrote: the map rules, and 200 set-ups of it each keep a deal the solver
// won (`tile_levels_gen --check` runs a thousand per map).
class TileMapsOfScene : public ::testing::TestWithParam<int> {};

TEST_P(TileMapsOfScene, EveryMapKeepsTheRulesAndWinsEveryDeal) {
    const int scene = GetParam();
    const std::string dir = std::string(PLAYSHELF_RESOURCE_ROOT) + "/tileMaps/";
    for (int level = 0; level < 60; ++level) {
        const std::string name = tileMapFileName(scene, level);
        std::string fault;
        const auto map = tmx::loadTmx(dir + name, fault);
        ASSERT_TRUE(map) << name << ": " << fault;
        const auto grid = tileGridFromTmx(*map, fault);
        ASSERT_TRUE(grid) << name << ": " << fault;
        EXPECT_TRUE(isTileMapWidth(grid->cols())) << name;
        const TileLevelReport report = checkTileLevel(*grid, scene, level, 200);
        EXPECT_TRUE(report.accepted()) << name << ": " << report << "\n" << *grid;
        // The file is what the committed plan makes (the build wrote it from there).
        EXPECT_EQ(generateTileMap(plannedTileRecipe(scene, level), 3 * kTileType[scene][level]),
                  grid)
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TileMapsOfScene, ::testing::Range(0, 5));

TEST(TileMaps, DifficultyGrowsThroughTheScenes) {
    // Per scene: the share of tiles covered at the start, the layers, and how often a casual
    // player (no look-ahead, face-down tiles unknown) wins.
    struct Scene {
        double covered = 0, layers = 0, casual = 0;
    };
    Scene scenes[5];
    constexpr int kCasualDeals = 40;
    for (int scene = 0; scene < 5; ++scene) {
        for (int level = 0; level < 60; ++level) {
            const auto grid = generateTileMap(plannedTileRecipe(scene, level), 0);
            ASSERT_TRUE(grid);
            const TileLevelReport r = checkTileLevel(*grid, scene, level, 0, kCasualDeals);
            scenes[scene].covered += static_cast<double>(r.covered) / r.tiles / 60;
            scenes[scene].layers += r.layers / 60.0;
            scenes[scene].casual += static_cast<double>(r.casualWins) / kCasualDeals / 60;
        }
    }
    for (int scene = 1; scene < 5; ++scene) {
        EXPECT_GT(scenes[scene].covered, scenes[scene - 1].covered) << "scene " << scene + 1;
        EXPECT_GE(scenes[scene].layers, scenes[scene - 1].layers) << "scene " << scene + 1;
        EXPECT_LT(scenes[scene].casual, scenes[scene - 1].casual) << "scene " << scene + 1;
    }
}

}  // namespace
}  // namespace tile
