/*
 * Checks the 10 x 10 star board by itself: how it is drawn, stored and read back, which cells a
 * tap or a bomb takes, when a pair is left, and how stars settle after a removal. Boards are
 * written as strings, turned into a PopBoard and compared by cell or as whole values. The order of
 * returned cells is tested along with their number, so a change in the walk over neighbours shows
 * up here. Row 0 is the bottom row throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/pop/rules/PopBoard.h"
#include "tests/pop/PopTestBoards.h"

namespace pop {
namespace {

// Strings are listed from the top down, so the last one is row 0; short strings and missing upper
// rows leave empty cells. In {".1", "112"} the 2 is at (0, 2) and the upper 1 at (1, 1).
PopBoard boardOf(std::vector<std::string> rows) {
    return popBoardOf(std::move(rows));
}

TEST(PopBoard, DrawTakesOneDrawPerCellBottomRowFirst) {
    uint32_t next = 0;
    // Draws 0, 1, 2, ... and one beyond 2^31 to show the modulo is taken unsigned.
    const PopBoard board = PopBoard::draw([&] { return next++ == 7 ? 0xFFFFFFFFu : next - 1; });
    EXPECT_EQ(next, 100u);
    EXPECT_EQ(board.at(0, 0), 1);
    EXPECT_EQ(board.at(0, 1), 2);
    EXPECT_EQ(board.at(0, 4), 5);
    EXPECT_EQ(board.at(0, 5), 1);
    // 0xFFFFFFFF % 5 is 0 when unsigned, which gives colour 1. Taken as a signed -1, the remainder
    // would be -1 and the cell would come out as 0, which means empty.
    EXPECT_EQ(board.at(0, 7), static_cast<int>(0xFFFFFFFFu % 5) + 1);
    EXPECT_EQ(board.at(1, 0), 1);  // draw 10
    EXPECT_EQ(board.at(9, 9), 99 % 5 + 1);
    EXPECT_EQ(board.starCount(), 100);
}

TEST(PopBoard, StoredBoardMapsRowTimesTenPlusColumn) {
    PopBoard board;
    // With row and column swapped, (0, 9) and (9, 0) would trade places, so their different
    // colours expose a transposed index.
    board.set(0, 9, 4);
    board.set(3, 2, 5);
    board.set(9, 0, 1);
    const PopStoredBoard stored = board.toStored();
    EXPECT_EQ(stored[9], 4);
    EXPECT_EQ(stored[32], 5);
    EXPECT_EQ(stored[90], 1);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), 0), 97);
    ASSERT_TRUE(PopBoard::fromStored(stored));
    EXPECT_EQ(*PopBoard::fromStored(stored), board);
}

TEST(PopBoard, DamagedStoredBoardIsRefused) {
    // -1 and 6 lie just outside the range 0 (empty) to 5. One such cell, here row 5, column 7,
    // refuses the whole board although the other 99 are valid.
    for (int bad : {-1, 6, 1000}) {
        PopStoredBoard stored{};
        stored[57] = bad;
        EXPECT_FALSE(PopBoard::fromStored(stored)) << bad;
    }
}

TEST(PopBoard, CellsOffTheBoardReadEmptyAndIgnoreWrites) {
    PopBoard board = PopBoard::draw([] { return 0u; });
    const PopBoard before = board;
    // A bare row * 10 + column would turn (0, 10) into index 10, the cell (1, 0), so row and
    // column need their own range checks. The board is full of 1s, so a stray 3 would break the
    // comparison below.
    for (auto [r, c] : std::vector<std::pair<int, int>>{{-1, 0}, {10, 0}, {0, -1}, {0, 10}}) {
        EXPECT_EQ(board.at(r, c), 0);
        board.set(r, c, 3);
    }
    board.set(0, 0, 7);  // not a colour
    EXPECT_EQ(board, before);
}

TEST(PopBoard, GroupPopsInSearchOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        PopCell tap;
        std::vector<PopCell> order;
    };
    // The search goes deep before it tries the next side. In the second case the left step to (0,
    // 0) carries on to (1, 0) and (1, 1) before the tapped star gets to (0, 2).
    const std::vector<Case> cases = {
        {"tapped first, then left, then up",
         {".1........",  //
          "112......."},
         {0, 1},
         {{0, 1}, {0, 0}, {1, 1}}},
        {"a left step looks left, up, down before the tap looks right",
         {"11........",  //
          "111......."},
         {0, 1},
         {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 2}}},
        {"an up step looks left, right, up",
         {"1.........",  //
          "11........",  //
          "1........."},
         {0, 0},
         {{0, 0}, {1, 0}, {1, 1}, {2, 0}}},
        {"a down step looks left, right, down",
         {"11........",  //
          "1.........",  //
          "1........."},
         {2, 0},
         {{2, 0}, {2, 1}, {1, 0}, {0, 0}}},
        {"corner cells look only inwards", {"........44"}, {0, 9}, {{0, 9}, {0, 8}}},
        {"top right corner",
         {"........33",  //
          ".........3", "", "", "", "", "", "", "", ""},
         {9, 9},
         {{9, 9}, {9, 8}, {8, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PopBoard board = boardOf(c.rows);
        EXPECT_EQ(board.group(c.tap.row, c.tap.column), c.order) << board;
    }
}

TEST(PopBoard, GroupIsTheWhole4ConnectedRegionOfItsColour) {
    // A ring of 1s around a 2, with a diagonal 1 that is not part of it.
    const PopBoard board = boardOf({
        "......1...",  //
        "11111.....",  //
        "1.2.1.....",  //
        "11111.....",  //
    });
    // 5 + 2 + 5 stars. The ring leads back to its start, so a cell taken twice would raise the
    // count.
    EXPECT_EQ(board.group(0, 0).size(), 12u);
    EXPECT_EQ(board.group(3, 6).size(), 0u);
}

TEST(PopBoard, NoGroupForALoneStarOrAnEmptyCell) {
    const PopBoard board = boardOf({"12........"});
    EXPECT_TRUE(board.group(0, 0).empty());
    EXPECT_TRUE(board.group(0, 5).empty());
    EXPECT_TRUE(board.group(-1, 0).empty());
}

TEST(PopBoard, PairTestSeesOnly4Neighbours) {
    EXPECT_FALSE(PopBoard().hasPair());
    EXPECT_FALSE(boardOf({"12........", "21........"}).hasPair());  // only diagonal pairs
    EXPECT_TRUE(boardOf({"12........", "22........"}).hasPair());
    // A vertical pair in the last column and the top two rows, which a scan ending one cell short
    // would miss.
    EXPECT_TRUE(boardOf({".........5", ".........5", "", "", "", "", "", "", "", ""}).hasPair());
    // A full board of alternating colours has none.
    EXPECT_FALSE(popChequerBoard().hasPair());
}

TEST(PopBoard, BombTakesTheStarAndItsOccupiedNeighbours) {
    const PopBoard full = PopBoard::draw([] { return 1u; });
    struct Case {
        PopCell at;
        size_t count;
    };
    for (const Case& c :
         std::vector<Case>{{{0, 0}, 4}, {{9, 9}, 4}, {{0, 5}, 6}, {{5, 9}, 6}, {{5, 5}, 9}}) {
        EXPECT_EQ(full.bombCells(c.at.row, c.at.column).size(), c.count) << c.at;
    }
    EXPECT_EQ(full.bombCells(5, 5),
              (std::vector<PopCell>{
                  {5, 5}, {6, 5}, {6, 6}, {6, 4}, {4, 5}, {4, 6}, {4, 4}, {5, 6}, {5, 4}}));
    // Empty neighbours are left out; an empty cell bombs nothing.
    const PopBoard sparse = boardOf({".1.", "12.", "..."});
    // Colour does not matter to a bomb: the 2 in the centre takes the 1 above it and the 1 on its
    // left.
    EXPECT_EQ(sparse.bombCells(1, 1), (std::vector<PopCell>{{1, 1}, {2, 1}, {1, 0}}));
    EXPECT_TRUE(sparse.bombCells(0, 0).empty());
}

TEST(PopBoard, SettleDropsStarsThenClosesEmptyColumns) {
    struct Case {
        const char* name;
        std::vector<std::string> before, after;
        size_t falls, shifts;
    };
    // The counts are of stars that moved, not of steps. In the first case column 0 gives three
    // falls, while the 5 and 4 of column 1 already rest and are not reported.
    const std::vector<Case> cases = {
        {"stars fall onto a star or row 0, keeping their order",
         {"3.........",  //
          "2.........",  //
          "..........",  //
          "14........",  //
          ".5........"},
         {"3.........",  //
          "24........",  //
          "15........"},
         3,
         0},
        {"an empty column closes by moving the columns to its right",
         {"1.2.......",  //
          "1.23......"},
         {"12........",  //
          "123......."},
         0,
         3},
        {"two empty columns next to each other close", {"4..5.3...."}, {"453......."}, 0, 2},
        {"fall then shift", {"...4", "...."}, {"4..."}, 1, 1},
        {"nothing to do", {"12"}, {"12"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopBoard board = boardOf(c.before);
        const PopSettle settle = board.settle();
        EXPECT_EQ(board, boardOf(c.after));
        EXPECT_EQ(settle.falls.size(), c.falls);
        EXPECT_EQ(settle.shifts.size(), c.shifts);
    }
}

TEST(PopBoard, SettleReportsEachStarOnceFromStartToRest) {
    PopBoard board = boardOf({
        "....1",  //
        ".....",  //
        ".....",  //
    });
    const PopSettle settle = board.settle();
    // Two rows down make one fall, and the shift starts at (0, 4), where that fall ended. The two
    // lists therefore have to be applied in this order.
    EXPECT_EQ(settle.falls, (std::vector<PopStarMove>{{{2, 4}, {0, 4}}}));
    EXPECT_EQ(settle.shifts, (std::vector<PopStarMove>{{{0, 4}, {0, 0}}}));
}

TEST(PopBoard, StarsListBottomRowFirstLeftToRight) {
    const PopBoard board = boardOf({"1..2", ".3.4"});
    EXPECT_EQ(board.stars(), (std::vector<PopCell>{{0, 1}, {0, 3}, {1, 0}, {1, 3}}));
}

}  // namespace
}  // namespace pop
