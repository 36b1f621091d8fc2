/*
 * Plays whole turns of small levels and checks moves, score, targets and the state of the game
 * after each. A release builds a path on the current board and hands it over; the turn then
 * clears, refills, scores and may let the fire spread before the test looks. Items change the
 * board without costing a move, rewards add items or moves, and the end bonus can be taken at once
 * or counted up step by step. The random draws are constant, so the refills have a known colour.
 */
#include <gtest/gtest.h>

#include "games/dot/rules/DotPlay.h"
#include "tests/dot/DotTestBoards.h"

namespace dot {
namespace {

DotRandom always(std::uint32_t value) {
    return [value] { return value; };
}

// The result of each step is dropped, so a cell the path refuses is simply missing. The board must
// be the current one, since the path checks colours as it grows.
DotPath pathOf(const DotBoard& board, std::initializer_list<DotCell> cells) {
    DotPath path;
    for (const DotCell& cell : cells) path.enter(board, cell);
    return path;
}

TEST(DotPlay, AReleaseOfTwoDotsOrMoreClearsReportsScoresAndSpendsOneMove) {
    DotPlay play;
    // Refills give colour 2, so the 1s of the target come only from the layout.
    ASSERT_TRUE(play.start(test::level("1 1 F / 2 2 3 / 3 3 2", 3, {1004}, 20), always(1)));
    // A refused release costs no move, so the next check still finds 20.
    EXPECT_FALSE(play.release(pathOf(play.board(), {{2, 0}})));  // one dot: nothing
    EXPECT_EQ(play.movesLeft(), 20);
    ASSERT_TRUE(play.release(pathOf(play.board(), {{2, 0}, {2, 1}})));
    EXPECT_EQ(play.movesLeft(), 19);
    EXPECT_EQ(play.score(), 3);                // two dots and the fire they burnt
    EXPECT_EQ(play.targets()[0].progress, 2);  // the fire is no colour step
    EXPECT_TRUE(play.board().fireList().empty());
    // The fire at the top right touches the second dot and burns with it. A turn that burns a fire
    // does not let another one spread.
    EXPECT_TRUE(play.fireSpreadSkipped());
}

TEST(DotPlay, MeetingTheTargetsWithTheLastMoveWinsAndTheBonusComesOnce) {
    DotPlay play;
    // The target 1002 asks for two dots of colour 1, and there is a single move to do it.
    ASSERT_TRUE(play.start(test::level("1 1 / 2 3", 3, {1002}, 1), always(1)));
    ASSERT_TRUE(play.release(pathOf(play.board(), {{1, 0}, {1, 1}})));
    // No moves are left either, so the targets have to be judged before the empty move count, or
    // this game would be lost.
    EXPECT_EQ(play.state(), DotState::Won);
    EXPECT_EQ(play.movesLeft(), 0);
    EXPECT_EQ(play.takeEndBonus(), 150);
    EXPECT_EQ(play.takeEndBonus(), 0);
    // Two points for the dots and 150 for the bonus. The second call adds nothing to the score.
    EXPECT_EQ(play.score(), 152);
}

TEST(DotPlay, TheBonusCountedUpMoveByMoveAddsUpToTheWholeBonus) {
    DotPlay play;
    ASSERT_TRUE(play.start(test::level("1 1 / 2 3", 3, {1002}, 15), always(1)));
    ASSERT_TRUE(play.release(pathOf(play.board(), {{1, 0}, {1, 1}})));
    ASSERT_EQ(play.state(), DotState::Won);
    EXPECT_EQ(play.takeBonusMove(), 0);  // the 200 or 150 comes first
    EXPECT_EQ(play.takeWinBase(), 200);  // 14 of 15 moves left: more than half
    EXPECT_EQ(play.takeWinBase(), 0);
    EXPECT_EQ(play.takeBonusMove(), 101);
    EXPECT_EQ(play.takeBonusMove(), 102);
    // The remaining calls go on up to 114 for the fourteenth move. A return of 0 means no move is
    // left to count and ends the loop.
    while (play.takeBonusMove() > 0) {
    }
    EXPECT_EQ(play.movesLeft(), 0);
    // The bonus is 200 + 1400 + 105 = 1705, where 105 is the sum 1 + 2 + ... + 14.
    EXPECT_EQ(play.score(), 2 + DotPlay::endBonus(14, 15));
    EXPECT_EQ(play.state(), DotState::Won);  // counting the moves to 0 loses nothing
}

TEST(DotPlay, MovesOutWithoutTheTargetsIsLostAndOnlyALostGameContinues) {
    DotPlay play;
    // Draws of 1 refill with colour 2, so the top row is a pair of 2s again after each turn and
    // the target for colour 1 never moves.
    ASSERT_TRUE(play.start(test::level("2 2 / 3 3", 3, {1050}, 15), always(1)));
    DotItemCounts counts;
    EXPECT_FALSE(grantDotReward(kRewardContinue, 1, counts, &play));  // not lost yet
    // The count limits the loop even if a release were refused and the state stayed at Playing.
    for (int i = 0; i < 15 && play.state() == DotState::Playing; ++i)
        play.release(pathOf(play.board(), {{1, 0}, {1, 1}}));
    ASSERT_EQ(play.state(), DotState::Over);
    EXPECT_EQ(play.movesLeft(), 0);
    EXPECT_FALSE(play.release(pathOf(play.board(), {{1, 0}, {1, 1}})));
    EXPECT_TRUE(grantDotReward(kRewardContinue, 1, counts, &play));
    EXPECT_EQ(play.state(), DotState::Playing);
    EXPECT_EQ(play.movesLeft(), 10);
    // The first grant put the game back to Playing, so the same check that refused it before the
    // loss refuses the repeat.
    EXPECT_FALSE(grantDotReward(kRewardContinue, 1, counts, &play));  // a late second report
    EXPECT_EQ(play.movesLeft(), 10);
}

TEST(DotPlay, TheEndBonusAndTheStars) {
    EXPECT_EQ(DotPlay::endBonus(0, 20), 150);
    // The moves left add 101, 102 and so on: for ten moves 10 * 100 plus 1 + 2 + ... + 10 = 55.
    EXPECT_EQ(DotPlay::endBonus(10, 20), 150 + 1000 + 55);  // ten is not more than half
    EXPECT_EQ(DotPlay::endBonus(11, 20), 200 + 1100 + 66);
    // With a scale of 2000 the two limits are 700 and 500. A score must pass a limit, not just
    // reach it, to earn the higher star count.
    const int scale = 20 * 100;
    EXPECT_EQ(DotPlay::starsFor(700, scale), 2);  // exactly 0.35 M: two
    EXPECT_EQ(DotPlay::starsFor(701, scale), 3);
    EXPECT_EQ(DotPlay::starsFor(500, scale), 1);  // exactly 0.25 M: one
    EXPECT_EQ(DotPlay::starsFor(501, scale), 2);
}

TEST(DotPlay, EraseTakesAnAnchorDownWithoutAMoveAndStopsTheFire) {
    DotPlay play;
    ASSERT_TRUE(play.start(test::level("1 A 1 / 1 1 F / 2 2 2", 2, {6002}, 20, 1), always(0)));
    ASSERT_TRUE(play.erase({2, 1}));
    EXPECT_EQ(play.movesLeft(), 20);
    EXPECT_EQ(play.targets()[0].progress, 1);
    // An erase holds the fire back even when it burns none. The fire at {1, 2} is only diagonal to
    // the erased cell, so it stays and stays alone.
    EXPECT_TRUE(play.fireSpreadSkipped());
    EXPECT_EQ(play.board().fireList().size(), 1u);  // the fire was not next to it
    // A cell outside the board is refused.
    EXPECT_FALSE(play.erase({-1, 0}));
}

TEST(DotPlay, ArrowTakesEveryDotOfTheColourWithoutAMove) {
    DotPlay play;
    ASSERT_TRUE(play.start(test::level("1 2 1 / 2 2 3 / 1 3 1", 3, {1004}, 20), always(1)));
    // The cell only names the colour. The 1s stand in the four corners, none touching another, and
    // all four go, which meets the target of 4.
    ASSERT_TRUE(play.arrow({0, 0}));
    EXPECT_EQ(play.targets()[0].progress, 4);
    EXPECT_EQ(play.movesLeft(), 20);
    EXPECT_EQ(play.state(), DotState::Won);
}

TEST(DotPlay, AFireSpreadsAtTheEndOfATurnThatBurntNone) {
    DotPlay play;
    ASSERT_TRUE(play.start(test::level("1 1 3 / 2 3 2 / F 2 3", 3, {1010}, 20), always(0)));
    play.release(pathOf(play.board(), {{2, 0}, {2, 1}}));  // far from the fire
    EXPECT_FALSE(play.fireSpreadSkipped());
    // The fire at the bottom left has a 2 above it and a 2 to its right. Up comes first, so the
    // cell at {1, 0} burns.
    EXPECT_EQ(play.board().fireList().size(), 2u);
    EXPECT_EQ(play.board().code(1, 0), kCellFire);
}

TEST(DotPlay, RewardKindsTopUpTheItems) {
    DotItemCounts counts{0, 0, 0};
    EXPECT_TRUE(grantDotReward(kRewardErase, 1, counts, nullptr));
    EXPECT_TRUE(grantDotReward(kRewardShuffle, 1, counts, nullptr));
    EXPECT_TRUE(grantDotReward(kRewardArrow, 1, counts, nullptr));
    EXPECT_FALSE(grantDotReward(0, 1, counts, nullptr));
    // Continuing needs a game to act on, so without one it is refused, like the unknown kind 0.
    // Neither changes the counts.
    EXPECT_FALSE(grantDotReward(kRewardContinue, 1, counts, nullptr));
    // One reward is worth a different number of each item: 3 erases, 5 shuffles or 1 arrow.
    EXPECT_EQ(counts.erase, 3);
    EXPECT_EQ(counts.shuffle, 5);
    EXPECT_EQ(counts.arrow, 1);
}

}  // namespace
}  // namespace dot
