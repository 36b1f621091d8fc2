/*
 * Checks the rules of the sliding board: how it is shuffled, which cell lists it accepts, and how
 * a tap moves tiles. A board holds the values 1 to size * size row by row, the largest standing
 * for the hole, and is solved when they ascend. Cells are given as column, then row, both from 0.
 * Shuffles take their numbers from a seeded or scripted source, so each outcome can be repeated,
 * while the tap tests start from the solved order with the hole at the bottom right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "games/slide/rules/SlideBoard.h"
#include "tests/slide/SlideTestRandom.h"

namespace slide {
namespace {

TEST(SlideShuffle, EverySizeAndSeedGivesASolvableUnsolvedPermutation) {
    for (int size = SlideBoard::kMinSize; size <= SlideBoard::kMaxSize; ++size) {
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            const SlideBoard board = SlideBoard::shuffled(size, seededRandom(seed));
            SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed << "\n"
                                            << board);
            ASSERT_EQ(board.size(), size);
            std::vector<int> sorted = board.cells();
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> values(static_cast<size_t>(size * size));
            std::iota(values.begin(), values.end(), 1);
            ASSERT_EQ(sorted, values);
            ASSERT_EQ(board.valueAt(board.hole()), size * size);
            ASSERT_TRUE(board.isSolvable());
            ASSERT_FALSE(board.isSolved());
            // A fresh source with the same seed must give the same board, so a shuffle may depend
            // on nothing but its draws.
            ASSERT_EQ(board, SlideBoard::shuffled(size, seededRandom(seed)));
        }
    }
}

TEST(SlideShuffle, SolvabilityFollowsInversionsAndHoleRow) {
    // 4 x 4 with one swap of tiles 1 and 2: the inversion count turns odd.
    std::vector<int> cells(16);
    std::iota(cells.begin(), cells.end(), 1);
    std::swap(cells[0], cells[1]);
    EXPECT_FALSE(SlideBoard::fromCells(4, cells)->isSolvable());
    // The hole moved up into row 2 by a legal slide: the inversion count is odd there.
    std::iota(cells.begin(), cells.end(), 1);
    // Index 11 is column 3, row 2. The cells now end 16, 13, 14, 15, 12, and 13, 14 and 15 each
    // stand before the smaller 12: three inversions, not counting the hole.
    std::swap(cells[11], cells[15]);
    const auto up = SlideBoard::fromCells(4, cells);
    EXPECT_EQ(up->inversions() % 2, 1);
    EXPECT_EQ(up->hole(), (Cell{3, 2}));
    EXPECT_TRUE(up->isSolvable());
    // 3 x 3: only the inversion count matters.
    EXPECT_TRUE(SlideBoard::fromCells(3, {1, 2, 3, 4, 5, 9, 7, 8, 6})->isSolvable());
    // Here 2 before 1 is a single inversion, while the board above has two, 7 and 8 before 6, with
    // its hole left out of the count.
    EXPECT_FALSE(SlideBoard::fromCells(3, {2, 1, 3, 4, 5, 6, 7, 8, 9})->isSolvable());
}

TEST(SlideShuffle, ASolvedOrUnsolvablePassIsShuffledAgain) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> firstPass;
    };
    // Each list scripts the nine draws of one pass over a 3 x 3 board. The first leaves the solved
    // order and the second a single swapped pair, which is an odd count.
    const std::vector<Case> cases = {
        {"solved", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"one swap", {1, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int draws = 0;
        const SlideBoard board = SlideBoard::shuffled(3, scriptedRandom(c.firstPass, draws));
        // More than nine draws means the first pass was thrown away and another one made.
        EXPECT_GT(draws, 9);
        EXPECT_TRUE(board.isSolvable());
        EXPECT_FALSE(board.isSolved());
    }
}

TEST(SlideShuffle, FromCellsRejectsWhatIsNotABoard) {
    EXPECT_FALSE(SlideBoard::fromCells(3, {1, 2, 3}));
    EXPECT_FALSE(SlideBoard::fromCells(3, {1, 1, 3, 4, 5, 6, 7, 8, 9}));
    // A full permutation, refused for its size alone. The constructor below instead pulls a size
    // out of range to the nearest allowed, 3 or 8.
    EXPECT_FALSE(SlideBoard::fromCells(2, {1, 2, 3, 4}));
    EXPECT_EQ(SlideBoard(1).size(), 3);
    EXPECT_EQ(SlideBoard(20).size(), 8);
}

// The moved values are listed from the tile next to the hole outwards, and the steps give the way
// the tiles go, not the hole. Tapping column 0 of the bottom row of a 4 x 4 board moves 15, 14 and
// 13 one column right.
TEST(SlideTap, ARunInTheHolesRowOrColumnSlidesAsOneMove) {
    struct Case {
        int size;
        Cell tap;
        std::vector<int> values;
        int columnStep, rowStep;
    };
    // From the solved order, the hole at the bottom right.
    const std::vector<Case> cases = {
        {4, {2, 3}, {15}, 1, 0},
        {4, {0, 3}, {15, 14, 13}, 1, 0},
        {4, {3, 0}, {12, 8, 4}, 0, 1},
        {8, {0, 7}, {63, 62, 61, 60, 59, 58, 57}, 1, 0},
    };
    for (const Case& c : cases) {
        SlideBoard board(c.size);
        SCOPED_TRACE(testing::Message() << "size " << c.size << " tap " << c.tap);
        const auto move = board.tap(c.tap);
        ASSERT_TRUE(move);
        EXPECT_EQ(move->values, c.values);
        EXPECT_EQ(move->columnStep, c.columnStep);
        EXPECT_EQ(move->rowStep, c.rowStep);
        // The move keeps the hole's place from before the slide; the board already has it at the
        // tapped cell.
        EXPECT_EQ(move->hole, (Cell{c.size - 1, c.size - 1}));
        EXPECT_EQ(board.hole(), c.tap);
        EXPECT_EQ(board.valueAt(c.tap), c.size * c.size);
        // The run equals one-cell taps from the hole out to the tapped tile.
        SlideBoard stepped(c.size);
        Cell cell{c.size - 1, c.size - 1};
        while (cell != c.tap) {
            // Walks against the tiles' direction, so for a tap at column 0 the hole goes through
            // columns 2, 1 and 0, one tile at a time.
            cell = Cell{cell.column - c.columnStep, cell.row - c.rowStep};
            ASSERT_EQ(stepped.tap(cell)->values.size(), 1u);
        }
        EXPECT_EQ(board, stepped);
        EXPECT_FALSE(board.isSolved());
    }
}

TEST(SlideTap, ATapOutsideTheHolesLinesOnTheHoleOrOffTheBoardDoesNothing) {
    // The first two share no line with the hole at {3, 3}, and the third is the hole. The last two
    // are in its row or column but off the board, so matching a line is not enough.
    for (const Cell tap : {Cell{2, 2}, Cell{0, 0}, Cell{3, 3}, Cell{4, 3}, Cell{3, -1}}) {
        SCOPED_TRACE(testing::Message() << tap);
        SlideBoard board(4);
        EXPECT_FALSE(board.tap(tap));
        EXPECT_EQ(board, SlideBoard(4));
        EXPECT_TRUE(board.isSolved());
    }
}

TEST(SlideTap, SlidingBackSolvesTheBoard) {
    SlideBoard board(5);
    ASSERT_TRUE(board.tap(Cell{4, 1}));
    ASSERT_TRUE(board.tap(Cell{1, 1}));
    EXPECT_FALSE(board.isSolved());
    // The hole has gone from {4, 4} to {4, 1} and {1, 1}. Tapping its earlier places in reverse
    // order undoes each run: 7, 8 and 9 go back left, then 10, 15 and 20 back up.
    ASSERT_TRUE(board.tap(Cell{4, 1}));
    ASSERT_TRUE(board.tap(Cell{4, 4}));
    EXPECT_TRUE(board.isSolved());
}

}  // namespace
}  // namespace slide
