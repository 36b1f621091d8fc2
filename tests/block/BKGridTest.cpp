/*
 * Checks the 9 by 9 board, the piece tables, the piece draw and the ticker that hands out points
 * over time. Boards are built with setBlock, which clears nothing, so a test can set up nearly
 * full lines and let a drop complete them. A drop checks the placement, puts the blocks down,
 * lists the completed lines through them and then clears the listed cells, lowering numbered
 * blocks instead of removing them. Board row 0 is the bottom, while mask row 0 is the top of a
 * piece.
 */
#include "games/block/rules/BKGrid.h"

#include <gtest/gtest.h>

#include <deque>

#include "data/BlockTables.h"

namespace block {
namespace {

// A source that hands out the given numbers in turn.
Random sequence(std::deque<uint32_t> values) {
    // Copies of the source share one queue. It must hold at least as many numbers as the code
    // draws, since front needs a queue that is not empty.
    auto shared = std::make_shared<std::deque<uint32_t>>(std::move(values));
    return [shared]() {
        const uint32_t v = shared->front();
        shared->pop_front();
        return v;
    };
}

BKGrid fullExcept(std::initializer_list<BKCell> holes) {
    BKGrid board;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) board.setBlock(c, r);
    for (const auto& h : holes) board.clearCell(h.column, h.row);
    return board;
}

TEST(BKTables, CatalogueAndPickList) {
    const int cells[43] = {4, 4, 3, 2, 4, 4, 5, 5, 4, 4, 4, 4, 3, 3, 5, 5, 3, 2, 1, 5, 5, 5,
                           4, 2, 5, 3, 5, 5, 5, 4, 4, 4, 4, 4, 4, 3, 3, 4, 5, 4, 5, 3, 2};
    for (int t = 0; t < 43; ++t) EXPECT_EQ(pieceCellCount(t), cells[t]) << "type " << t;
    for (int t = 43; t < 50; ++t)
        for (int v : kBlockType[t]) EXPECT_EQ(v, 0);
    // Same shapes, separate types.
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(kBlockType[4][i], kBlockType[37][i]);
        EXPECT_EQ(kBlockType[5][i], kBlockType[39][i]);
    }
    // Every drawable type is drawn from exactly one index; 19, 20 and 39 never.
    int drawn[43] = {};
    // Index 23 is skipped; the other 40 indexes must cover the 43 - 3 = 40 drawable types once
    // each.
    for (int i = 0; i <= 40; ++i)
        if (i != 23) ++drawn[kBlock[i]];
    for (int t = 0; t < 43; ++t) EXPECT_EQ(drawn[t], (t == 19 || t == 20 || t == 39) ? 0 : 1) << t;
    EXPECT_FALSE(isPieceType(43));
    EXPECT_FALSE(isPieceType(-1));
}

TEST(BKBoardFit, EmptyBoardFitsEveryType) {
    BKGrid board;
    for (int t = 0; t < 43; ++t) EXPECT_TRUE(board.fits(t)) << t;
    EXPECT_FALSE(board.fits(43));
    EXPECT_FALSE(board.fits(-1));
}

TEST(BKBoardFit, ShapesNeedTheirCells) {
    struct Case {
        const char* name;
        std::vector<BKCell> holes;
        int type;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"single in last hole", {{8, 8}}, 18, true},
        {"single on a full board", {}, 18, false},
        {"diagonal 42: upper right of lower", {{4, 4}, {5, 5}}, 42, true},
        {"diagonal 42 refuses upper left", {{4, 5}, {5, 4}}, 42, false},
        {"diagonal 23: upper left of lower", {{4, 5}, {5, 4}}, 23, true},
        {"diagonal 23 refuses upper right", {{4, 4}, {5, 5}}, 23, false},
        {"bar 10 in a column of four", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 10, true},
        {"bar 10 in a row of four", {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, 10, false},
        {"bar 11 in a row of four", {{5, 8}, {6, 8}, {7, 8}, {8, 8}}, 11, true},
        {"bar 11 in a column of four", {{8, 5}, {8, 6}, {8, 7}, {8, 8}}, 11, false},
    };
    for (const auto& c : cases) {
        // The holes come in a vector, which fullExcept does not take, so the board starts full and
        // they are cut out afterwards. Where there are holes, they number the same as the piece's
        // cells, so the answer turns on shape alone.
        std::initializer_list<BKCell> none{};
        BKGrid board = fullExcept(none);
        for (const auto& h : c.holes) board.clearCell(h.column, h.row);
        EXPECT_EQ(board.fits(c.type), c.fits) << c.name << board;
    }
}

TEST(BKBoardFit, PlacementMapsMaskRowZeroToTheTop) {
    BKGrid board;
    // Type 10 is mask column 2, rows 0 to 3: at (C, R) it covers column C + 2, rows R - 3 .. R.
    EXPECT_TRUE(board.canPlaceAt(10, -2, 3));
    // The lowest cell sits at R - 3, so R = 2 would reach row -1, and C = -3 would put the bar in
    // column -1. A negative C is still valid as long as the filled mask cells stay on the board.
    // At the other corner R = 9 passes the top row, 8.
    EXPECT_FALSE(board.canPlaceAt(10, -2, 2));
    EXPECT_FALSE(board.canPlaceAt(10, -3, 3));
    EXPECT_TRUE(board.canPlaceAt(10, 6, 8));
    EXPECT_FALSE(board.canPlaceAt(10, 6, 9));
    const std::vector<BKCell> placed = {{2, 5}, {2, 4}, {2, 3}, {2, 2}};
    EXPECT_EQ(board.cellsAt(10, 0, 5), placed) << "the preview";
    const auto drop = board.drop(10, 0, 5);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->placed, placed);
    // Cell (2, 6) of the next placement is free, so comparing the whole board shows that a refused
    // drop does not write even the cells it could.
    const BKGrid before = board;
    EXPECT_FALSE(board.drop(10, 0, 6)) << "one cell taken";
    EXPECT_TRUE(board.cellsAt(10, 0, 6).empty());
    EXPECT_EQ(board, before) << "a refused drop changes nothing";
}

// The cells under a dragged copy give the placement only when they are the piece's own shape,
// in its order, on empty cells.
TEST(BKBoardFit, AnchorOfTheCellsUnderACopy) {
    BKGrid board;
    board.setBlock(5, 5);
    const std::vector<BKCell> column = {{2, 5}, {2, 4}, {2, 3}, {2, 2}};
    // The first cell belongs to mask column 2, row 0, so the anchor is column 2 - 2 = 0 and row 5
    // + 0 = 5.
    EXPECT_EQ(board.anchorOf(10, column), (BKCell{0, 5}));
    EXPECT_FALSE(board.anchorOf(10, {{2, 5}, {2, 4}, {2, 3}})) << "a cell short";
    EXPECT_FALSE(board.anchorOf(10, {{2, 2}, {2, 3}, {2, 4}, {2, 5}})) << "out of order";
    EXPECT_FALSE(board.anchorOf(10, {{2, 5}, {2, 4}, {2, 4}, {2, 2}})) << "a cell twice";
    EXPECT_FALSE(board.anchorOf(10, {{5, 5}, {5, 4}, {5, 3}, {5, 2}})) << "on a block";
    EXPECT_FALSE(board.anchorOf(43, {{0, 0}}));
    // The diagonal pair of type 42: the upper cell right of the lower one.
    EXPECT_EQ(board.anchorOf(42, {{4, 1}, {3, 0}}), (BKCell{2, 3}));
}

TEST(BKBoardLines, CrossingsAreListedOncePerLine) {
    // Row 4, column 4 and the centre box all complete at (4, 4).
    BKGrid board;
    for (int i = 0; i < 9; ++i) {
        board.setBlock(i, 4);
        board.setBlock(4, i);
    }
    for (int c = 3; c < 6; ++c)
        for (int r = 3; r < 6; ++r) board.setBlock(c, r);
    board.clearCell(4, 4);
    const auto drop = board.drop(18, 2, 7);  // type 18 is mask (2, 3)
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->placed.front(), (BKCell{4, 4}));
    // Three lines of nine entries, though the different cells are only 9 + 8 + 4 = 21. The repeats
    // matter for numbered blocks, which take one hit per entry.
    EXPECT_EQ(drop->cleared.size(), 27u);
    EXPECT_EQ(std::count(drop->cleared.begin(), drop->cleared.end(), BKCell{4, 4}), 3);
    EXPECT_EQ(drop->cleared[0], (BKCell{4, 0})) << "column first, bottom up";
    EXPECT_EQ(drop->cleared[9], (BKCell{0, 4})) << "then the row, left to right";
    EXPECT_EQ(drop->cleared[18], (BKCell{3, 3})) << "then the box, column by column";
    EXPECT_EQ(drop->cleared[19], (BKCell{3, 4}));
    EXPECT_EQ(drop->lines, 3);
    EXPECT_EQ(drop->points, 84);
    EXPECT_EQ(board.occupiedCount(), 0) << board;
}

TEST(BKBoardLines, PointsByLinesCleared) {
    struct Case {
        std::vector<BKCell> filled;
        int lines;
        int points;
        double interval;
    };
    // Columns 0 to 7 of row 0, and in the second set rows 1 to 8 of column 8 as well, so the
    // missing (8, 0) completes one line or two.
    std::vector<BKCell> row0, rowAndColumn;
    for (int c = 0; c < 8; ++c) row0.push_back({c, 0});
    rowAndColumn = row0;
    for (int r = 1; r < 9; ++r) rowAndColumn.push_back({8, r});
    const std::vector<Case> cases = {
        {{}, 0, 1, 0.1},
        {row0, 1, 20, 0.01},
        {rowAndColumn, 2, 52, 0.01},
    };
    for (const auto& c : cases) {
        BKGrid board;
        for (const auto& f : c.filled) board.setBlock(f.column, f.row);
        const auto drop = board.drop(18, 6, 3);  // the single cell onto (8, 0)
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->lines, c.lines);
        EXPECT_EQ(drop->points, c.points);
        EXPECT_DOUBLE_EQ(drop->tickInterval, c.interval);
    }
    // Without a line a drop earns one point per cell. With lines the expected points rise by 32 a
    // line: 20, 52, 84 and 116 for one to four.
    EXPECT_EQ(dropPoints(0, 5), 5);
    EXPECT_EQ(dropPoints(4, 5), 116);
}

TEST(BKBoardLines, NumberedBlocksTakeExtraHits) {
    BKGrid board;
    board.setBlock(0, 1, 2);
    for (int round = 0; round < 3; ++round) {
        // Each clear empties these seven cells but leaves the numbered block, so they are filled
        // again for its next hit.
        for (int c = 1; c < 8; ++c) board.setBlock(c, 1);
        const auto drop = board.drop(18, 6, 4);  // onto (8, 1)
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->lines, 1);
        EXPECT_EQ(drop->numberedHits, round < 2 ? 1 : 0);
    }
    EXPECT_FALSE(board.isOccupied(0, 1)) << "2, then 1, then plain, then gone";
    // One hit takes one from the number and leaves the block.
    for (int number : {1, 3}) {
        BKGrid b;
        for (int i = 0; i < 9; ++i) {
            b.setBlock(i, 0);
            b.setBlock(0, i);
        }
        b.setBlock(0, 0, number);
        b.clearCell(8, 0);
        const auto drop = b.drop(18, 6, 3);
        ASSERT_TRUE(drop);
        // Column 0 is full as well, but the placed cell (8, 0) does not lie on it. A drop counts
        // only the lines through its own cells, so (0, 0) is hit once.
        EXPECT_EQ(drop->lines, 1);
        EXPECT_EQ(b.isOccupied(0, 0), true) << "only the row cleared";
        EXPECT_EQ(b.number(0, 0), number - 1);
    }
}

TEST(BKBoardLines, NumberedCellAtACrossingIsHitTwice) {
    // Row 0 and column 0 full but for (1, 0) and (0, 1); the crossing (0, 0) carries a number.
    // Diagonal type 23 fills both gaps, so (0, 0) is listed twice.
    struct Case {
        int number;
        bool stays;
        int left;
        int hits;
    };
    // With 1, the first entry takes the number and the second takes the block, so one numbered hit
    // is counted. With 3, the two entries lower it to 1 and the block stays.
    for (const auto& c : std::vector<Case>{{1, false, 0, 1}, {3, true, 1, 2}}) {
        BKGrid b;
        for (int i = 2; i < 9; ++i) {
            b.setBlock(i, 0);
            b.setBlock(0, i);
        }
        b.setBlock(0, 0, c.number);
        const auto drop = b.drop(23, -2, 3);
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->lines, 2);
        EXPECT_EQ(drop->numberedHits, c.hits);
        EXPECT_EQ(b.isOccupied(0, 0), c.stays) << b;
        EXPECT_EQ(b.number(0, 0), c.left);
        EXPECT_EQ(b.occupiedCount(), c.stays ? 1 : 0);
    }
}

TEST(BKDraw, BandsByCutoffs) {
    struct Case {
        uint32_t r;
        uint32_t second;
        BKCutoffs cutoffs;
        int type;
    };
    // The first number mod 1000 picks the band: in the normal game A is below 500, B below 750, C
    // below 900 and D the rest. The second number picks the piece within the band. So 1599 counts
    // as 599, which the daily cutoffs still put in A.
    const std::vector<Case> cases = {
        {499, 12, kNormalCutoffs, 18},  // last of A
        {500, 0, kNormalCutoffs, 22},   // first of B
        {749, 9, kNormalCutoffs, 37},   // last of B
        {750, 0, kNormalCutoffs, 6},    // first of C
        {899, 12, kNormalCutoffs, 40},  // last of C
        {900, 7, kNormalCutoffs, 42},   // D takes the low two bits: 3
        {1599, 13, kDailyCutoffs, 0},   // r = 599 is A, 13 mod 13 = 0
        {600, 10, kDailyCutoffs, 22},   // B
        {849, 1, kDailyCutoffs, 7},     // C
        {850, 4, kDailyCutoffs, 23},    // D, 4 & 3 = 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawPiece(sequence({c.r, c.second}), c.cutoffs), c.type)
            << c.r << " " << c.second;
}

TEST(BKTicker, DelayIntervalAndCarryOver) {
    BKTicker ticker;
    ticker.add(20, 0.01);
    // The first point waits 0.5 s and the others follow 0.01 s apart, so 20 points are out at 0.5
    // + 19 * 0.01 = 0.69 s.
    EXPECT_EQ(ticker.advance(0.49), 0);
    EXPECT_EQ(ticker.advance(0.01), 1) << "first point 0.5 s after the drop";
    EXPECT_EQ(ticker.advance(0.19), 19) << "the rest within about 0.2 s";
    EXPECT_EQ(ticker.advance(1.0), 0);

    // A drop 0.6 s after a 52-point clear: the owed points carry over at the new interval.
    BKTicker t;
    t.add(52, 0.01);
    // Points fall at 0.50, 0.51 and so on up to 0.60, which makes 11 and leaves 41 owed.
    const int first = t.advance(0.6);
    EXPECT_EQ(first, 11);
    t.add(5, 0.1);
    // 41 + 5 = 46. Adding also starts the 0.5 s wait again, so the next half second brings a
    // single point.
    EXPECT_EQ(t.owed(), 46);
    EXPECT_EQ(t.advance(0.5), 1);
    EXPECT_EQ(first + 1 + t.advance(100.0), 57) << "every point reaches the score";

    BKTicker f;
    f.add(84, 0.01);
    f.advance(0.6);
    // flush hands over the remaining 84 - 11 = 73 at once, which leaves nothing to tick.
    EXPECT_EQ(f.flush(), 73);
    EXPECT_EQ(f.advance(10.0), 0);
}

}  // namespace
}  // namespace block
