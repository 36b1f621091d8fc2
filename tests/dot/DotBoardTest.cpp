/*
 * Plays small hand-written boards through the board rules and compares the result cell by cell.
 * Each test sets up a level with a repeatable random source, so that draws and refills are known,
 * then clears, settles, reshuffles or spreads fire and reads back codes, counts and reports. Rows
 * count from the bottom although layouts are written top row first, so {2, 0} on a board of three
 * rows is the top left cell. Clearing leaves gaps and settling closes them, so a test that clears
 * twice before settling still uses the coordinates of its layout.
 */
#include <gtest/gtest.h>

#include "games/dot/rules/DotBoard.h"
#include "tests/dot/DotTestBoards.h"

namespace dot {
namespace {

using test::level;

// A draw works as an index into the level's types: 0 gives the first and 1 the second. The lambda
// holds its own copy of the value, so the board may keep it after this call returns.
DotRandom always(std::uint32_t value) {
    return [value] { return value; };
}

// Rows of codes, top row first, as the tests compare them.
std::string codes(const DotBoard& board) {
    // The four special codes are tested before the digit, which is right only for 0 to 9. An empty
    // cell therefore shows as 0, distinct from a blank, which shows as x.
    std::string text;
    for (int r = board.rows() - 1; r >= 0; --r) {
        for (int c = 0; c < board.cols(); ++c) {
            const int v = board.code(r, c);
            text += v == kCellBlank    ? 'x'
                    : v == kCellAnchor ? 'A'
                    : v == kCellFire   ? 'F'
                    : v == kCellBlock  ? 'K'
                                       : static_cast<char>('0' + v);
        }
        if (r > 0) text += '/';
    }
    return text;
}

TEST(DotBoardSetUp, FixedColoursStandRandomDotsAreNeverAnchorsAndCodesAreKept) {
    DotBoard board;
    // Types 1, 2 and the anchor; the random draw 1 picks the second type, never the anchor.
    ASSERT_TRUE(board.setUp(level(". . 5 / A x F / K 4 4", 2, {1010}, 20, 1), always(1)));
    // Both random cells become 2. The fixed 5 and 4s stay although the level's types stop at 2, so
    // the dots are 2, 2, 5, 4 and 4.
    EXPECT_EQ(codes(board), "225/AxF/K44");
    EXPECT_EQ(board.anchorCount(), 1);
    EXPECT_EQ(board.dotList().size(), 5u);
    EXPECT_EQ(board.fireList().size(), 1u);
}

TEST(DotBoardSetUp, IceOnlyOnPiecesAndABoardWithoutPairIsReshuffled) {
    DotBoard board;
    // The 1s and the 2s each sit on a diagonal, so no two equal dots touch and the layout cannot
    // stand as given.
    const auto spec = level("1 2 / 2 1", 2, {1010}, 20, 0, "i - / - i");
    std::uint32_t n = 0;
    // A counter gives the shuffle a different number at each draw, where a constant would repeat
    // the same choice.
    ASSERT_TRUE(board.setUp(spec, [&n] { return n++; }));
    EXPECT_TRUE(board.hasPair());
    // Ice starts at 3, one for each removal it takes to break. It belongs to the cell, so the
    // shuffle moves the dots but leaves the ice at the two marked places.
    EXPECT_EQ(board.ice(1, 0), 3);
    EXPECT_EQ(board.ice(0, 1), 3);
    EXPECT_EQ(board.ice(0, 0), 0);
}

TEST(DotBoardSetUp, ABoardThatCanNeverHoldAPairFailsInsteadOfShufflingForEver) {
    DotBoard board;
    // One dot of each colour, or colour cells that never touch.
    EXPECT_FALSE(board.setUp(level("1 x / x 2", 2, {1010}), always(0)));
    // Three dots in a row do touch, but with one of each colour no arrangement can make a pair.
    EXPECT_FALSE(board.setUp(level("1 2 3", 3, {1010}), always(0)));
}

TEST(DotBoardLinks, OnlyOrthogonalNeighboursOfOneColourLink) {
    DotBoard board;
    // The top row (row 1) is 1 1 2 and the bottom row (row 0) is 2 1 A, so the 1s form a corner
    // whose two ends touch only diagonally.
    ASSERT_TRUE(board.setUp(level("1 1 2 / 2 1 A", 2, {1010}, 20, 1), always(0)));
    EXPECT_TRUE(board.linkable({1, 0}, {1, 1}));
    EXPECT_TRUE(board.linkable({1, 1}, {0, 1}));
    EXPECT_FALSE(board.linkable({1, 0}, {0, 1}));  // diagonal
    EXPECT_FALSE(board.linkable({1, 1}, {1, 2}));  // other colour
    EXPECT_FALSE(board.linkable({0, 1}, {0, 2}));  // anchor
}

TEST(DotBoardClear, FiresAndBlocksNextToTheClearedDotsGoWithThemAndOnlyDotsAreReported) {
    DotBoard board;
    ASSERT_TRUE(board.setUp(level("2 F 2 / 1 1 K / K 2 2", 2, {1010}), always(1)));
    std::vector<std::pair<int, int>> reports;
    board.setReport([&](int amount, int kind) { reports.emplace_back(amount, kind); });
    // The list names the exact cells to take and the second argument is their colour. Other 1s on
    // a board would not be added to it.
    const auto cleared = board.clear({{1, 0}, {1, 1}}, 1);
    EXPECT_EQ(cleared.pieces, 5);  // two dots, the fire above, the block right, the block below
    EXPECT_EQ(cleared.fires, 1);
    EXPECT_EQ(cleared.blocks, 2);
    // One report covers both dots: amount 2, kind 1. The fire and the blocks count in the returned
    // totals but send no report of their own.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_TRUE(board.fireList().empty());
}

TEST(DotBoardSettle, PiecesFallAcrossBlanksBlocksHoldAndCellsUnderABlockStayEmpty) {
    DotBoard board;
    ASSERT_TRUE(board.setUp(level("3 K 4 / x 2 x / 1 1 5 / 1 2 2", 5, {1010}), always(0)));
    // Both clears come before the one settle, so the 2s of the bottom row are still where the
    // layout put them when the second clear names them.
    board.clear({{1, 0}, {0, 0}}, 1);
    board.clear({{0, 1}, {0, 2}}, 2);
    board.settle();
    // Refills draw type 1.
    EXPECT_EQ(codes(board), "1K1/x0x/124/315");
    EXPECT_EQ(board.code(0, 0), 3);
    EXPECT_EQ(board.code(2, 0), kCellBlank);
    EXPECT_EQ(board.code(0, 1), 1);  // the 1 of row 1 fell
    EXPECT_EQ(board.code(1, 1), 2);  // the 2 under the block fell
    // Refills enter from the top of a column and cannot pass the block. Column 1 had two pieces
    // for the three cells below it, so its highest free cell keeps code 0.
    EXPECT_EQ(board.code(2, 1), 0);  // under the block: never refilled
    EXPECT_EQ(board.code(3, 1), kCellBlock);
    EXPECT_EQ(board.code(0, 2), 5);
    EXPECT_EQ(board.code(1, 2), 4);  // the 4 crossed the blank of row 2
    EXPECT_EQ(board.code(2, 2), kCellBlank);
    EXPECT_EQ(board.code(3, 2), 1);  // refilled
}

TEST(DotBoardSettle, AnchorsLeaveFromTheBottomLeftmostFirstAndNewOnesComeOnlyInTheTopRow) {
    DotBoard board;
    // Types 1 and the anchor, limit 2: the draw 1 gives the anchor wherever it may.
    const auto spec = level("1 1 1 / A 1 A / 1 1 1", 1, {6005}, 20, 2);
    std::vector<int> left;
    // The draws are switched to 1 only after the set-up, so the anchor can come in only through
    // the refills of the settle below.
    ASSERT_TRUE(board.setUp(spec, always(0)));
    board.setReport([&](int amount, int kind) {
        if (kind == kKindAnchor) left.push_back(amount);
    });
    board.setRandom(always(1));
    board.clear({{0, 0}, {0, 1}, {0, 2}}, 1);
    // With the bottom row gone, both anchors drop from row 1 to row 0 and leave. The return value
    // counts anchors that left, not pieces that moved.
    EXPECT_EQ(board.settle(), 2);
    EXPECT_EQ(left.size(), 2u);
    // Two anchors left; the refills gave at most two anchors, in the top row only.
    EXPECT_EQ(board.anchorCount(), 2);
    EXPECT_EQ(board.code(2, 0), kCellAnchor);
    EXPECT_EQ(board.code(2, 2), kCellAnchor);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NE(board.code(r, c), kCellAnchor) << r << c;
}

TEST(DotBoardSettle, AnAnchorLeavesFromRowTwoOverTwoBlanksButNotFromRowThreeOverThree) {
    DotBoard two;
    ASSERT_TRUE(two.setUp(level("1 1 / A 1 / x 1 / x 1", 1, {6001}), always(0)));
    // Nothing is cleared first: settling alone checks for anchors that can leave. Row 2 has blanks
    // at rows 1 and 0 below it, which still counts as the way out.
    EXPECT_EQ(two.settle(), 1);
    DotBoard three;
    ASSERT_TRUE(three.setUp(level("A 1 / x 1 / x 1 / x 1", 1, {6001}), always(0)));
    EXPECT_EQ(three.settle(), 0);
}

TEST(DotBoardIce, IceBreaksAtTheThirdRemovalInItsCellAndCountsOnce) {
    DotBoard board;
    ASSERT_TRUE(board.setUp(level("1 1 / 1 1", 1, {7001}, 20, 0, "i - / - -"), always(0)));
    int broken = 0;
    // Reports of other kinds add 0, so the dots cleared on each pass do not disturb the count of
    // broken ice.
    board.setReport([&](int amount, int kind) { broken += kind == kKindIce ? amount : 0; });
    for (int hit = 1; hit <= 3; ++hit) {
        // Refills are colour 1, so the same two cells hold a pair again on each pass. The ice goes
        // 3, 2, 1, 0 and is reported only on the pass that reaches 0.
        board.clear({{1, 0}, {1, 1}}, 1);
        board.settle();
        EXPECT_EQ(board.ice(1, 0), 3 - hit);
    }
    EXPECT_EQ(broken, 1);
}

TEST(DotBoardFire, TheFirstFireWithAColourNeighbourSpreadsUpThenDownRightLeft) {
    DotBoard board;
    ASSERT_TRUE(board.setUp(level("2 2 K / K F 1 / K 3 K", 3, {1010}), always(0)));
    // Each call turns one dot into fire, and blocks do not burn. The fire starts at row 1, column
    // 1 with a 2 above, a 3 below and a 1 to the right.
    ASSERT_TRUE(board.spreadFire());
    EXPECT_EQ(board.code(2, 1), kCellFire);  // up before down and right
    ASSERT_TRUE(board.spreadFire());
    // The new fire at the top also has a dot beside it, the 2 on its left, but the older fire is
    // asked first while it still has a dot to burn.
    EXPECT_EQ(board.code(0, 1), kCellFire);  // the first fire again: down
    ASSERT_TRUE(board.spreadFire());
    EXPECT_EQ(board.code(1, 2), kCellFire);
    EXPECT_EQ(board.fireList().size(), 4u);
    EXPECT_EQ(board.dotList().size(), 1u);
}

TEST(DotBoardShuffle, KeepsEachColoursCountAndMakesAPair) {
    DotBoard board;
    ASSERT_TRUE(board.setUp(level("1 2 1 2 / 2 1 2 1 / 1 2 1 2", 2, {1010}), always(0)));
    std::uint32_t n = 7;
    // The multiplication wraps around in unsigned arithmetic, which is well defined, so the
    // sequence is the same on each run.
    board.setRandom([&n] { return n = n * 1103515245u + 12345u; });
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(board.reshuffle());
        EXPECT_TRUE(board.hasPair());
        // The twelve cells hold six of each colour. A shuffle may only move dots, since redrawing
        // them could change what the targets can still reach.
        EXPECT_EQ(board.dotsOfType(1).size(), 6u);
        EXPECT_EQ(board.dotsOfType(2).size(), 6u);
    }
}

}  // namespace
}  // namespace dot
