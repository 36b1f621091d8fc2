#include <gtest/gtest.h>

#include "games/sort/rules/SortPlay.h"

namespace sort {
namespace {

// Box 0: a run of three 2s on a 1; box 1: two 2s; box 2: empty; box 3: four mixed;
// box 4: finished; box 5: a 3 on top.
SortBoard sampleBoard() {
    return SortBoard({{1, 2, 2, 2}, {2, 2}, {}, {3, 1, 2, 1}, {4, 4, 4, 4}, {1, 3}});
}

struct Step {
    int box;
    SortTap kind;
    int liftedAfter;
};

void play(SortPlay& game, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const SortTapResult result = game.tap(steps[i].box);
        ASSERT_EQ(result.kind, steps[i].kind) << "step " << i << ": " << result;
        ASSERT_EQ(game.liftedBox(), steps[i].liftedAfter) << "step " << i;
    }
}

TEST(SortPlay, TapsLiftDropBackSwitchAndMove) {
    SortPlay game(sampleBoard());
    play(game, {
                   {2, SortTap::Refused, -1},      // an empty box with nothing lifted
                   {4, SortTap::Refused, -1},      // a finished box
                   {-1, SortTap::Nothing, -1},     // no box: taken, nothing happens
                   {0, SortTap::Lifted, 0},        //
                   {0, SortTap::DroppedBack, -1},  // the same box again
                   {0, SortTap::Lifted, 0},        //
                   {4, SortTap::Refused, 0},       // a finished box, lifted or not
                   {6, SortTap::Nothing, 0},       // outside every box: still lifted
                   {5, SortTap::Switched, 5},      // another colour on top
                   {3, SortTap::Switched, 3},      // four mixed balls
                   {0, SortTap::Switched, 0},      //
                   {1, SortTap::Moved, -1},        // two of the three 2s fit
               });
    EXPECT_EQ(game.history(), (std::vector<SortMove>{{0, 1, 2}}));
    EXPECT_EQ(game.board().box(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(game.liftedRun(), 0);
}

TEST(SortPlay, SwitchReportsTheBoxTheLiftedBallReturnsTo) {
    SortPlay game(sampleBoard());
    game.tap(0);
    EXPECT_EQ(game.liftedRun(), 3);
    const SortTapResult result = game.tap(5);
    EXPECT_EQ(result.droppedBox, 0);
    EXPECT_EQ(result.box, 5);
    EXPECT_EQ(game.liftedRun(), 1);
    EXPECT_EQ(game.board(), sampleBoard());
}

TEST(SortPlay, UndoTakesBackExactlyTheLastMoveFiveTimesALevel) {
    SortPlay game(SortBoard({{1, 2, 2, 2}, {2, 2}, {}, {}, {3, 3, 1, 1}}));
    const SortBoard start = game.board();
    EXPECT_FALSE(game.undo());                                       // nothing recorded yet
    play(game, {{0, SortTap::Lifted, 0}, {1, SortTap::Moved, -1}});  // two 2s of three
    const SortBoard afterFirst = game.board();
    play(game, {{0, SortTap::Lifted, 0}, {2, SortTap::Moved, -1}});
    ASSERT_EQ(game.undo(), (SortUndo{{0, 2, 1}, -1}));
    EXPECT_EQ(game.board(), afterFirst);
    // A lifted ball is put back first.
    play(game, {{4, SortTap::Lifted, 4}});
    ASSERT_EQ(game.undo(), (SortUndo{{0, 1, 2}, 4}));
    EXPECT_FALSE(game.isLifted());
    EXPECT_EQ(game.board(), start);
    EXPECT_EQ(game.undoLeft(), 3);
    // Undo waits while balls fly.
    play(game, {{4, SortTap::Lifted, 4}, {2, SortTap::Moved, -1}});
    game.setBusy(true);
    EXPECT_FALSE(game.undo());
    EXPECT_EQ(game.tap(4).kind, SortTap::Refused);
    EXPECT_EQ(game.tap(-1).kind, SortTap::Nothing);
    game.setBusy(false);
    // Three more undos are left, then none.
    for (int i = 0; i < 3; ++i) {
        if (game.history().empty()) play(game, {{4, SortTap::Lifted, 4}, {2, SortTap::Moved, -1}});
        ASSERT_TRUE(game.undo()) << i;
    }
    play(game, {{4, SortTap::Lifted, 4}, {2, SortTap::Moved, -1}});
    EXPECT_EQ(game.undoLeft(), 0);
    EXPECT_FALSE(game.undo());
    EXPECT_EQ(game.history().size(), 1u);
}

TEST(SortPlay, ASolvedBoardTakesNoTouch) {
    SortPlay game(SortBoard({{1, 1}, {1, 1}}));
    EXPECT_FALSE(game.isWon());
    play(game, {{0, SortTap::Lifted, 0}, {1, SortTap::Moved, -1}});
    EXPECT_TRUE(game.isWon());
    EXPECT_EQ(game.tap(1).kind, SortTap::Refused);
    EXPECT_EQ(game.tap(-1).kind, SortTap::Refused);
    // A level without boxes is inert from the start.
    SortPlay empty{SortBoard()};
    EXPECT_TRUE(empty.isWon());
    EXPECT_EQ(empty.tap(0).kind, SortTap::Refused);
}

}  // namespace
}  // namespace sort
