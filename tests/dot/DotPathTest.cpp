/*
 * Drags a path over fixed boards one cell at a time and checks what each entered cell does to it.
 * A path carries its state from one call to the next, so the order of the cells in a test matters:
 * the same cell can link, step back or be ignored depending on what came before. The board is only
 * read, and the cells to clear are asked for at the end of a drag.
 */
#include <gtest/gtest.h>

#include "games/dot/rules/DotPath.h"
#include "tests/dot/DotTestBoards.h"

namespace dot {
namespace {

using Step = DotPath::Step;

// The layouts given here already hold a pair. One without a pair would be reshuffled during
// set-up, and the coordinates in the tests would no longer match the text.
DotBoard boardOf(const std::string& layout) {
    DotBoard board;
    board.setUp(test::level(layout, 3, {1010}), [] { return 0u; });
    return board;
}

TEST(DotPath, LinksNeighboursOfOneColourStepsBackAndIgnoresTheRest) {
    const DotBoard board = boardOf("1 1 1 / 1 2 1 / 3 1 1");
    DotPath path;
    struct Case {
        DotCell cell;
        Step step;
        size_t length;
    };
    // The cases run in order on one path. Only the last cell counts for linking: {1, 0} touches
    // the start of the path but is diagonal to its end at {2, 1}. Entering the cell before the
    // last removes the last one, and entering the last cell again changes nothing.
    const Case cases[] = {
        {{2, 0}, Step::Started, 1}, {{1, 1}, Step::Ignored, 1},  // other colour
        {{2, 1}, Step::Linked, 2},  {{1, 0}, Step::Ignored, 2},  // diagonal
        {{2, 2}, Step::Linked, 3},  {{2, 1}, Step::SteppedBack, 2}, {{2, 0}, Step::SteppedBack, 1},
        {{2, 0}, Step::Ignored, 1}, {{0, 0}, Step::Ignored, 1},  // another colour, not a neighbour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path.enter(board, c.cell), c.step) << c.cell.row << "," << c.cell.col;
        EXPECT_EQ(path.cells().size(), c.length);
    }
    EXPECT_TRUE(path.clearCells(board).empty());  // one dot clears nothing
}

TEST(DotPath, ASquareClosesOnlyOverFourDotsTakesTheWholeColourAndFreezesUntilReopened) {
    const DotBoard board = boardOf("1 1 2 / 1 1 1 / 2 3 1");
    DotPath path;
    path.enter(board, {2, 0});
    path.enter(board, {2, 1});
    path.enter(board, {1, 1});
    EXPECT_EQ(path.enter(board, {1, 0}), Step::Linked);
    // The start is already in the path, so entering it from the fourth dot adds no cell but closes
    // the loop.
    EXPECT_EQ(path.enter(board, {2, 0}), Step::SquareClosed);
    EXPECT_TRUE(path.isSquareClosed());
    EXPECT_EQ(path.clearCells(board).size(), 6u);  // every 1 of the board
    EXPECT_EQ(path.enter(board, {0, 0}), Step::Ignored);
    EXPECT_EQ(path.enter(board, {2, 1}), Step::Ignored);
    // The fourth dot, where the path stood before it closed, is the one that opens it again. The
    // path then clears its own four dots instead of all six.
    EXPECT_EQ(path.enter(board, {1, 0}), Step::Reopened);
    EXPECT_FALSE(path.isSquareClosed());
    EXPECT_EQ(path.clearCells(board).size(), 4u);

    // Three dots never close a square.
    DotPath three;
    three.enter(board, {2, 0});
    three.enter(board, {2, 1});
    three.enter(board, {1, 1});
    // After three dots the start at {2, 0} is diagonal to the end at {1, 1}, so the nearest way
    // back is the previous cell, which shortens the path.
    EXPECT_EQ(three.enter(board, {2, 1}), Step::SteppedBack);
}

TEST(DotPath, TheLinkSoundRisesWithThePathUpToFifteen) {
    const DotBoard board = boardOf("1 1 1 1 1 1 1 1 / 1 1 1 1 1 1 1 1 / 1 1 1 1 1 1 1 1");
    DotPath path;
    int expected = 0;
    for (int c = 0; c < 8; ++c) {
        path.enter(board, {2, c});
        EXPECT_EQ(path.soundIndex(), ++expected);
    }
    // The second row is walked backwards because {1, 7} is the neighbour of {2, 7}, where the
    // first loop ended. The counter runs on from 9 to 16, and only the last step meets the cap.
    for (int c = 7; c >= 0; --c) {
        path.enter(board, {1, c});
        EXPECT_EQ(path.soundIndex(), std::min(++expected, 15));
    }
}

}  // namespace
}  // namespace dot
