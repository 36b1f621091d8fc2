/*
 * Checks the rules a tile board rests on: which tiles are free, how layer data becomes a grid, and
 * how kinds are dealt and reshuffled. A grid records only which cells are occupied, with layers
 * counted from 1 and columns and rows from 0; a board places numbered tiles in those cells. Taking
 * a tile or putting it back changes which tiles below are active. Random choices come from seeded
 * generators, so the deals are the same on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "games/tile/rules/TileBoard.h"
#include "games/tile/rules/TileDeal.h"
#include "tests/tile/TileFixtures.h"

namespace tile {
namespace {

using test::boardOf;
using test::gridOf;

TEST(TileCoverRule, HigherTilesWithinOneCellCover) {
    // The lowest tile at (2,2); one cell away in any direction on a higher layer covers it,
    // two cells away only touches its edge.
    struct Case {
        int col, row;
        bool covers;
    };
    // A tile covers when its column and its row both differ by at most 1: (3,3) does, while (3,4)
    // is two rows away and does not.
    const Case cases[] = {{2, 2, true},  {3, 3, true},  {1, 1, true},  {3, 2, true},
                          {2, 1, true},  {4, 2, false}, {2, 4, false}, {0, 0, false},
                          {4, 4, false}, {3, 4, false}};
    for (const Case& c : cases) {
        TileGrid grid(2, 6, 6);
        grid.set(1, 2, 2, true);
        grid.set(2, c.col, c.row, true);
        EXPECT_EQ(!grid.isFree({1, 2, 2}), c.covers) << "cover at " << c.col << "," << c.row;
        EXPECT_TRUE(grid.isFree({2, c.col, c.row})) << "the top layer is always free";
    }
}

TEST(TileCoverRule, AnyHigherLayerCoversAndEdgesSeeOnlyInsideCells) {
    TileGrid grid(3, 6, 6);
    grid.set(1, 0, 5, true);  // column 0, last row
    grid.set(3, 1, 4, true);  // two layers up, diagonal
    EXPECT_FALSE(grid.isFree({1, 0, 5}));
    grid.set(3, 1, 4, false);
    EXPECT_TRUE(grid.isFree({1, 0, 5}));
    // Cells beyond the edges read as empty; reading or writing there is harmless.
    EXPECT_FALSE(grid.occupied(2, -1, 5));
    EXPECT_FALSE(grid.occupied(2, 0, 6));
    // Column 6 is past the last column, 5, so nothing is stored and the count stays at the one
    // tile of layer 1.
    grid.set(2, 6, 0, true);
    EXPECT_EQ(grid.tileCount(), 1);
}

TEST(TileCoverRule, ATileTurnsFreeWhenItsCoverLeavesAndCoveredWhenItReturns) {
    // Half a tile over two: the tile of layer 2 at column 3 lies on both tiles below.
    const TileGrid grid = gridOf({{"#.#.", "....", "....", "...."},  //
                                  {"...#", "....", "....", "...."}});
    // Column 3 is one cell from column 2 but three from column 0, so only tile 1 starts out
    // covered.
    TileBoard board = boardOf(grid, {1, 2, 3});
    // Hand-out order: layer 1 column 0, column 2, then layer 2 column 3.
    EXPECT_EQ(board.tile(0).cell, (TileCell{1, 0, 0}));
    EXPECT_EQ(board.tile(2).cell, (TileCell{2, 3, 0}));
    EXPECT_TRUE(board.tile(0).isActive);
    EXPECT_FALSE(board.tile(1).isActive) << board;
    EXPECT_EQ(board.activeTiles(), (std::vector<int>{0, 2}));

    board.take(2);
    EXPECT_TRUE(board.tile(1).isActive);
    EXPECT_EQ(board.activeTiles(), (std::vector<int>{0, 1}));
    // The tile returns under its old number and covers tile 1 again.
    board.putBack(2);
    EXPECT_FALSE(board.tile(1).isActive);
    EXPECT_EQ(board.boardTiles(), (std::vector<int>{0, 1, 2}));
}

TEST(TileGrid, FromLayersRefusesLayersThatDoNotFit) {
    std::string fault;
    // Cells run row by row: in a 2 x 2 layer index 3 is column 1, row 1, and index 2 is column 0,
    // row 1.
    const std::vector<TileLayerData> good = {{2, 2, {1, 0, 0, 1}}, {2, 2, {0, 0, 1, 0}}};
    const auto grid = TileGrid::fromLayers(good, fault);
    ASSERT_TRUE(grid) << fault;
    EXPECT_TRUE(grid->occupied(1, 1, 1));
    EXPECT_TRUE(grid->occupied(2, 0, 1));
    EXPECT_EQ(grid->tileCount(), 3);

    // Layers must agree in size, and the fault names the layer that differs.
    const std::vector<TileLayerData> sizes = {{2, 2, {1, 0, 0, 1}}, {3, 2, {0, 0, 0, 0, 0, 0}}};
    EXPECT_FALSE(TileGrid::fromLayers(sizes, fault));
    EXPECT_NE(fault.find("Layer2"), std::string::npos) << fault;
    const std::vector<TileLayerData> cells = {{2, 2, {1, 0, 0}}};
    EXPECT_FALSE(TileGrid::fromLayers(cells, fault));
    EXPECT_FALSE(TileGrid::fromLayers({}, fault));
}

TEST(TileDeal, KindsAreConsecutiveFromTheBaseThenDownwards) {
    // Kinds run from base + 1 up to 24, then from the base downwards: 19 gives 20 to 24, then 19
    // to 15. Base 24 has nothing above it and starts from 1.
    EXPECT_EQ(chooseTileKinds(19, 10), (std::vector<int>{20, 21, 22, 23, 24, 19, 18, 17, 16, 15}));
    EXPECT_EQ(chooseTileKinds(24, 5), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(chooseTileKinds(23, 3), (std::vector<int>{24, 23, 22}));
}

TEST(TileDeal, EveryKindGetsTriplesAndTheExtrasAreWholeTriples) {
    struct Case {
        int total, kinds, hidden, extraTriples;
    };
    // Each kind gets three tiles first; with 54 tiles and 15 kinds, 54 - 45 = 9 are left, which
    // makes three extra triples.
    const Case cases[] = {{54, 15, 9, 3}, {45, 14, 0, 1}, {15, 5, 13, 0}, {69, 23, 7, 0}};
    for (const Case& c : cases) {
        std::mt19937 rng(7);
        // Captured by reference, so each draw advances the one generator.
        const TileRandom random = [&rng]() { return static_cast<std::uint32_t>(rng()); };
        const std::vector<DealtTile> tiles = dealTiles(c.total, c.kinds, c.hidden, random);
        ASSERT_EQ(static_cast<int>(tiles.size()), 3 * c.kinds + 3 * c.extraTriples);
        std::map<int, int> perKind;
        int hidden = 0;
        for (const DealtTile& t : tiles) {
            ++perKind[t.kind];
            hidden += t.hidden;
        }
        EXPECT_EQ(static_cast<int>(perKind.size()), c.kinds);
        for (const auto& [kind, count] : perKind) EXPECT_EQ(count % 3, 0) << "kind " << kind;
        EXPECT_EQ(hidden, c.hidden);
    }
}

TEST(TileDeal, ASeededSourceRepeatsTheDealAndHiddenTilesScatter) {
    auto deal = [](std::uint32_t seed) {
        std::mt19937 rng(seed);
        const TileRandom random = [&rng]() { return static_cast<std::uint32_t>(rng()); };
        return dealTiles(90, 15, 9, random);
    };
    EXPECT_EQ(deal(3), deal(3));
    EXPECT_NE(deal(3), deal(4));
    // The face-down tiles are spread by the second shuffle, not left at the front.
    int frontHidden = 0, anyPlace = 0;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const auto tiles = deal(seed);
        for (int i = 0; i < 9; ++i) frontHidden += tiles[i].hidden;
        anyPlace += std::count_if(tiles.begin(), tiles.end(), [](auto& t) { return t.hidden; });
    }
    // Nine hidden tiles in each of 50 deals make 450. Left at the front, all would be counted
    // there too; an even spread puts 9 * 9 / 90 = 0.9 per deal there, about 45 in total, well
    // under the limit.
    EXPECT_EQ(anyPlace, 450);
    EXPECT_LT(frontHidden, 100);
}

TEST(TileBoard, TheShuffleItemKeepsCellsAndHidesNothingNew) {
    TileGrid grid(2, 8, 4);
    for (int c = 0; c < 8; c += 2) {
        grid.set(1, c, 0, true);
        grid.set(1, c, 2, true);
    }
    // This tile lies over four of the eight below, those in columns 0 and 2.
    grid.set(2, 1, 1, true);
    std::vector<DealtTile> dealt(9, DealtTile{1, false});
    for (int i = 0; i < 9; ++i) dealt[i].kind = 1 + i / 3;
    dealt[4].hidden = true;
    TileBoard board(grid, dealt);
    // Tile 8 was handed out last, to the cell on layer 2. The grid is copied only after it has
    // left, so the comparison covers the eight remaining cells.
    board.take(8);
    const TileGrid before = board.grid();
    std::mt19937 rng(11);
    board.reshuffle([&rng]() { return static_cast<std::uint32_t>(rng()); });

    EXPECT_EQ(board.grid(), before) << "the occupied cells stay the same";
    std::vector<TileCell> cells;
    int hidden = 0;
    for (int id : board.boardTiles()) {
        cells.push_back(board.tile(id).cell);
        hidden += board.tile(id).isHidden;
        EXPECT_EQ(board.tile(id).isActive, board.grid().isFree(board.tile(id).cell));
    }
    EXPECT_EQ(hidden, 1);
    std::vector<TileCell> expected = before.occupiedCells();
    EXPECT_EQ(cells, expected) << "each tile gets the next occupied cell in list order";
    EXPECT_FALSE(board.isOnBoard(8));
}

}  // namespace
}  // namespace tile
