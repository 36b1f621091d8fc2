#include <gtest/gtest.h>

#include "games/sort/rules/SortBoard.h"

namespace sort {
namespace {

// Box 0: a run of three 2s on a 1; box 1: two 2s; box 2: empty; box 3: four mixed;
// box 4: finished; box 5: a 3 on top; box 6: a run of two 1s on a 3.
SortBoard sampleBoard() {
    return SortBoard({{1, 2, 2, 2}, {2, 2}, {}, {3, 1, 2, 1}, {4, 4, 4, 4}, {1, 3}, {3, 3, 1, 1}});
}

TEST(SortBoard, AMoveTakesTheWholeTopRunThatFits) {
    struct Case {
        int from, to, count;
    };
    const std::vector<Case> cases = {
        {0, 1, 2},                         // three 2s onto two 2s: only two fit
        {0, 2, 3},                         // onto an empty box: the whole run
        {1, 0, 0},                         // the target has four balls
        {1, 2, 2},  {6, 2, 2}, {0, 5, 0},  // another colour on top
        {5, 0, 0},  {3, 6, 0},             // the target is full
        {4, 2, 0},                         // a finished box does not move
        {2, 0, 0},                         // nothing to move
        {0, 0, 0},                         // not onto itself
        {0, 7, 0},                         // no such box
        {-1, 2, 0},
    };
    for (const Case& c : cases) {
        SortBoard board = sampleBoard();
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        EXPECT_EQ(board.movableCount(c.from, c.to), c.count);
        const auto move = board.move(c.from, c.to);
        if (c.count == 0) {
            EXPECT_FALSE(move);
            EXPECT_EQ(board, sampleBoard());
            continue;
        }
        ASSERT_TRUE(move);
        EXPECT_EQ(*move, (SortMove{c.from, c.to, c.count}));
        EXPECT_EQ(board.box(c.from).size(), sampleBoard().box(c.from).size() - c.count);
        EXPECT_EQ(board.box(c.to).size(), sampleBoard().box(c.to).size() + c.count);
    }
}

TEST(SortBoard, OntoASameColourBoxTheDeepestOfTheRunStays) {
    SortBoard board = sampleBoard();
    ASSERT_TRUE(board.move(0, 1));
    EXPECT_EQ(board.box(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(board.box(1), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(board.isBoxDone(1));
    EXPECT_EQ(board.movableCount(0, 1), 0);  // a finished box takes nothing
}

TEST(SortBoard, UndoPutsBackExactlyTheLastMove) {
    const SortBoard start = sampleBoard();
    for (const SortMove& move : start.legalMoves()) {
        SCOPED_TRACE(testing::Message() << move);
        SortBoard board = start;
        ASSERT_EQ(board.move(move.from, move.to), move);
        ASSERT_NE(board, start);
        board.undo(move);
        EXPECT_EQ(board, start);
    }
    EXPECT_EQ(start.legalMoves().size(), 6u);
}

TEST(SortBoard, SolvedWhenEveryBoxIsEmptyOrFinished) {
    const std::vector<std::pair<SortBoard, bool>> cases = {
        {SortBoard(), true},
        {SortBoard({{}, {}}), true},
        {SortBoard({{5, 5, 5, 5}, {}, {1, 1, 1, 1}}), true},
        {SortBoard({{5, 5, 5}, {5}, {1, 1, 1, 1}}), false},
        {SortBoard({{5, 5, 5, 1}, {1, 1, 1, 5}}), false},
        {SortBoard({{1, 1}, {1, 1}}), false},
    };
    for (const auto& [board, solved] : cases) EXPECT_EQ(board.isSolved(), solved) << board;
}

}  // namespace
}  // namespace sort
