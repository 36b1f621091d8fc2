// The turn cycle: new games, moves, walks cancelled, landings, game over, and the items.

#include <gtest/gtest.h>

#include "games/lines/rules/VelmoItems.h"
#include "games/lines/rules/VelmoScore.h"
#include "games/lines/rules/VelmoTurn.h"
#include "tests/lines/LinesFixtures.h"

namespace lines {
namespace {

using test::gridOf;
using test::Replay;

// A full board on which no two neighbours in any direction share a colour, with the given
// cells left empty.
VelmoGrid fullBoardWithout(std::initializer_list<VelmoCell> holes) {
    VelmoGrid grid;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) grid.set({x, y}, (x + 2 * y) % 7 + 1);
    }
    for (VelmoCell hole : holes) grid.clear(hole);
    return grid;
}

TEST(VelmoTurnTest, NewGameDrawsTheNextBallsAndTheirLanding) {
    Replay random{0, 1, 6, 0, 0, 78};
    VelmoTurn turn(kLevelModeRules, random.source());
    turn.newGame();
    EXPECT_EQ(turn.trough(), (VelmoTrough{1, 2, 7}));
    EXPECT_EQ(turn.phase(), VelmoPhase::Flying);
    // Each pick is taken from the cells still free: 0, then 0 of what is left, then the last.
    EXPECT_EQ(turn.landing(), (std::array<VelmoCell, 3>{{{0, 0}, {1, 0}, {8, 8}}}));

    random.push({2, 3, 4});
    EXPECT_TRUE(turn.land().empty());
    EXPECT_EQ(turn.phase(), VelmoPhase::Waiting);
    EXPECT_EQ(turn.grid().colourAt({0, 0}), 1);
    EXPECT_EQ(turn.grid().colourAt({1, 0}), 2);
    EXPECT_EQ(turn.grid().colourAt({8, 8}), 7);
    EXPECT_EQ(turn.trough(), (VelmoTrough{3, 4, 5}));
}

TEST(VelmoTurnTest, ClassicDifficultiesSetColoursAndLineLength) {
    EXPECT_EQ(classicRules(1), (VelmoRules{5, 5}));
    EXPECT_EQ(classicRules(2), (VelmoRules{7, 5}));
    EXPECT_EQ(classicRules(3), (VelmoRules{7, 6}));
    EXPECT_EQ(classicRules(0), (VelmoRules{7, 5}));
    // The kept colours and line length, unless no difficulty uses them.
    EXPECT_EQ(classicRulesFrom(5, 5, 1), (VelmoRules{5, 5}));
    EXPECT_EQ(classicRulesFrom(7, 6, 3), (VelmoRules{7, 6}));
    EXPECT_EQ(classicRulesFrom(0, 5, 3), (VelmoRules{7, 6}));
    EXPECT_EQ(classicRulesFrom(7, 40, 1), (VelmoRules{5, 5}));
    // Easy draws only colours 1 to 5.
    Replay random{4, 5, 6};
    VelmoTurn turn(classicRules(1), random.source());
    turn.newGame();
    EXPECT_EQ(turn.trough(), (VelmoTrough{5, 1, 2}));
}

TEST(VelmoTurnTest, MoveThatCompletesTwoLinesClearsThemAsOneSetAndAddsNoBalls) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    // Four 1s above (2, 2) and four to its right; the ball on (8, 8) walks there from below.
    turn.resume(gridOf({"2.......1", "", "..1", "..1", "..1", "..1", "...1111"}), {3, 4, 5});
    ASSERT_TRUE(turn.select({8, 8}));
    ASSERT_EQ(turn.move({2, 2}), VelmoMove::Moved);
    EXPECT_EQ(turn.phase(), VelmoPhase::Walking);
    EXPECT_EQ(turn.grid().colourAt({2, 2}), 1);  // the board holds the ball at its goal already
    EXPECT_TRUE(turn.grid().isEmpty({8, 8}));
    const int drawsBefore = random.draws;

    const VelmoArrival arrival = turn.arrive();
    ASSERT_EQ(arrival.kind, VelmoArrival::Kind::Cleared) << arrival;
    EXPECT_EQ(arrival.clearing.balls.size(), 9u);
    EXPECT_EQ(arrival.clearing.total, 90);
    for (const auto& ball : arrival.clearing.balls) EXPECT_EQ(ball.points, 10);
    EXPECT_EQ(turn.grid().ballCount(), 1) << turn.grid();
    EXPECT_EQ(turn.phase(), VelmoPhase::Waiting);
    EXPECT_EQ(turn.selection(), std::nullopt);
    EXPECT_EQ(turn.trough(), (VelmoTrough{3, 4, 5}));
    EXPECT_EQ(random.draws, drawsBefore);
}

TEST(VelmoTurnTest, HardSettingNeedsSix) {
    Replay random;
    for (auto [rules, cleared] : {std::pair{classicRules(2), true}, {classicRules(3), false}}) {
        VelmoTurn turn(rules, random.source());
        turn.resume(gridOf({"", "", "", "", "", "", "", "1", "1111"}), {2, 2, 2});
        ASSERT_TRUE(turn.select({0, 1}));
        ASSERT_EQ(turn.move({4, 0}), VelmoMove::Moved);
        EXPECT_EQ(turn.arrive().kind == VelmoArrival::Kind::Cleared, cleared) << rules.minLength;
    }
}

TEST(VelmoTurnTest, NoPathAndIgnoredMovesChangeNothing) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    const VelmoGrid enclosed = gridOf({"", "", "", "", "..2", ".212", "..2", "", "5"});
    turn.resume(enclosed, {1, 1, 1});
    EXPECT_EQ(turn.move({8, 8}), VelmoMove::Ignored);  // nothing selected
    ASSERT_TRUE(turn.select({2, 3}));
    EXPECT_EQ(turn.move({8, 8}), VelmoMove::NoPath);
    EXPECT_EQ(turn.move({0, 0}), VelmoMove::Ignored);  // goal holds a ball
    EXPECT_EQ(turn.grid(), enclosed);
    EXPECT_EQ(turn.selection(), (VelmoCell{2, 3}));
    EXPECT_EQ(turn.phase(), VelmoPhase::Waiting);
    EXPECT_FALSE(turn.select({7, 7}));  // empty cell
    EXPECT_EQ(turn.selection(), (VelmoCell{2, 3}));
}

TEST(VelmoTurnTest, CancelledWalkLeavesTheBoardAsBefore) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    const VelmoGrid before = gridOf({"", "", "", "", "", "", "", "", "3.4"});
    turn.resume(before, {1, 1, 1});
    ASSERT_TRUE(turn.select({0, 0}));
    ASSERT_EQ(turn.move({5, 5}), VelmoMove::Moved);
    EXPECT_TRUE(turn.cancelMove());
    EXPECT_EQ(turn.grid(), before);
    EXPECT_EQ(turn.selection(), (VelmoCell{0, 0}));
    EXPECT_EQ(turn.phase(), VelmoPhase::Waiting);
    EXPECT_FALSE(turn.cancelMove());
    EXPECT_EQ(turn.arrive().kind, VelmoArrival::Kind::Ignored);  // nothing walks
    EXPECT_EQ(turn.phase(), VelmoPhase::Waiting);
}

TEST(VelmoTurnTest, ExactlyFourEmptyCellsTakeOneMoreTurnThenTheGameEnds) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    turn.resume(fullBoardWithout({{0, 0}, {8, 8}, {4, 4}, {0, 8}}), {1, 2, 3});
    ASSERT_TRUE(turn.select({1, 0}));
    ASSERT_EQ(turn.move({0, 0}), VelmoMove::Moved);
    ASSERT_EQ(turn.arrive().kind, VelmoArrival::Kind::Flying);
    const VelmoClearing landed = turn.land();
    EXPECT_TRUE(landed.empty()) << landed;
    ASSERT_EQ(turn.grid().emptyCells().size(), 1u);

    const VelmoCell hole = turn.grid().emptyCells().front();
    const VelmoCell neighbour =
        hole.x > 0 ? VelmoCell{hole.x - 1, hole.y} : VelmoCell{hole.x + 1, hole.y};
    ASSERT_TRUE(turn.select(neighbour));
    ASSERT_EQ(turn.move(hole), VelmoMove::Moved);
    EXPECT_EQ(turn.arrive().kind, VelmoArrival::Kind::NoRoom);
    EXPECT_EQ(turn.phase(), VelmoPhase::Over);
    EXPECT_FALSE(turn.select(hole));
}

TEST(VelmoTurnTest, LandingCompletesALineAndDrawsTheNextBallsInTheSameStep) {
    // Row 0 holds four 1s and the ball on (8, 8) walks without making a line; the landing's
    // first pick is (4, 0), and a 1 lands there.
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    turn.resume(gridOf({"........6", "", "", "", "", "", "", "", "1111"}), {1, 2, 3});
    ASSERT_TRUE(turn.select({8, 8}));
    ASSERT_EQ(turn.move({7, 8}), VelmoMove::Moved);
    random.push({0, 0, 0});  // landing picks: (4, 0), (5, 0), (6, 0)
    ASSERT_EQ(turn.arrive().kind, VelmoArrival::Kind::Flying);
    random.push({4, 4, 4});
    const VelmoClearing clearing = turn.land();
    EXPECT_EQ(clearing.balls.size(), 5u) << clearing;
    EXPECT_EQ(clearing.total, 10);
    EXPECT_EQ(turn.grid().colourAt({5, 0}), 2);
    EXPECT_EQ(turn.grid().colourAt({6, 0}), 3);
    EXPECT_EQ(turn.grid().ballCount(), 3);
    EXPECT_EQ(turn.trough(), (VelmoTrough{5, 5, 5}));
}

TEST(VelmoTurnTest, TwoLandingBallsSharingARunClearEachBallOnce) {
    // 1s on (1..4, 0); two 1s land on (0, 0) and (5, 0): the first completes a run of five,
    // the second a run of six over the same balls.
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    turn.resume(gridOf({"........6", "", "", "", "", "", "", "", ".1111"}), {1, 1, 3});
    ASSERT_TRUE(turn.select({8, 8}));
    ASSERT_EQ(turn.move({7, 8}), VelmoMove::Moved);
    random.push({0, 0, 0});  // (0, 0), (5, 0), (6, 0)
    ASSERT_EQ(turn.arrive().kind, VelmoArrival::Kind::Flying);
    ASSERT_EQ(turn.landing()[1], (VelmoCell{5, 0}));
    const VelmoClearing clearing = turn.land();
    EXPECT_EQ(clearing.balls.size(), 6u) << clearing;
    EXPECT_EQ(clearing.countOf(1), 6);
    EXPECT_EQ(clearing.total, 10 + 24);  // each landing's test scores its own run
    EXPECT_EQ(clearing.balls.front().points, 2);
    EXPECT_EQ(clearing.balls.back(), (VelmoClearedBall{{5, 0}, 1, 4}));
    EXPECT_EQ(turn.grid().ballCount(), 2) << turn.grid();
}

// Leaving the screen during a walk or a flight finishes the turn at once: the next balls are on
// the board (no free move) and the points of any line are counted.
TEST(VelmoTurnTest, SettlingAWalkOrAFlightKeepsTheTurnsLanding) {
    Replay random;
    VelmoTurn walking(kLevelModeRules, random.source());
    walking.resume(gridOf({"........6", "", "", "", "", "", "", "", "1111"}), {1, 2, 3});
    ASSERT_TRUE(walking.select({8, 8}));
    ASSERT_EQ(walking.move({7, 8}), VelmoMove::Moved);
    random.push({0, 0, 0, 4, 4, 4});  // landing on (4, 0), (5, 0), (6, 0); then the trough
    const VelmoSettled settled = walking.settle();
    EXPECT_EQ(settled.clearing.balls.size(), 5u) << settled.clearing;
    EXPECT_EQ(settled.clearing.total, 10);
    EXPECT_FALSE(settled.over);
    EXPECT_EQ(walking.phase(), VelmoPhase::Waiting);
    EXPECT_EQ(walking.grid().colourAt({7, 8}), 6);
    EXPECT_EQ(walking.grid().ballCount(), 3) << walking.grid();
    EXPECT_EQ(walking.trough(), (VelmoTrough{5, 5, 5}));
    EXPECT_EQ(walking.settle(), VelmoSettled{});  // nothing left to finish

    // A walk that completes a line settles with that line alone; no balls land.
    VelmoTurn lining(kLevelModeRules, random.source());
    lining.resume(gridOf({"6", "", "", "", "", "", "", "", "1111...1"}), {2, 2, 2});
    ASSERT_TRUE(lining.select({7, 0}));
    ASSERT_EQ(lining.move({4, 0}), VelmoMove::Moved);
    EXPECT_EQ(lining.settle().clearing.total, 10);
    EXPECT_EQ(lining.grid().ballCount(), 1);

    // A flight that finds too little room afterwards: the game is over.
    VelmoTurn full(kLevelModeRules, random.source());
    full.resume(fullBoardWithout({{0, 0}, {8, 8}, {4, 4}, {0, 8}}), {1, 2, 3});
    ASSERT_TRUE(full.select({1, 0}));
    ASSERT_EQ(full.move({0, 0}), VelmoMove::Moved);
    EXPECT_FALSE(full.settle().over);  // three landed, one cell is left
    const VelmoCell hole = full.grid().emptyCells().front();
    const VelmoCell neighbour =
        hole.x > 0 ? VelmoCell{hole.x - 1, hole.y} : VelmoCell{hole.x + 1, hole.y};
    ASSERT_TRUE(full.select(neighbour));
    ASSERT_EQ(full.move(hole), VelmoMove::Moved);
    EXPECT_TRUE(full.settle().over);
}

// A line that takes the last balls leaves nothing to move: the next balls come at once, and
// a kept board without a ball resumes the same way (else the game could not go on).
TEST(VelmoTurnTest, AnEmptiedBoardBringsTheNextBallsAtOnce) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    turn.resume(gridOf({"", "", "", "", "", "", "", "", "1111...1"}), {2, 3, 4});
    ASSERT_TRUE(turn.select({7, 0}));
    ASSERT_EQ(turn.move({4, 0}), VelmoMove::Moved);
    EXPECT_EQ(turn.arrive().kind, VelmoArrival::Kind::Cleared);
    EXPECT_EQ(turn.grid().ballCount(), 0);
    EXPECT_EQ(turn.phase(), VelmoPhase::Flying);
    EXPECT_TRUE(turn.land().empty());
    EXPECT_EQ(turn.grid().ballCount(), 3);
    EXPECT_EQ(turn.phase(), VelmoPhase::Waiting);

    VelmoTurn kept(kLevelModeRules, random.source());
    kept.resume(VelmoGrid{}, {5, 6, 7});
    EXPECT_EQ(kept.phase(), VelmoPhase::Flying);
    EXPECT_EQ(kept.trough(), (VelmoTrough{5, 6, 7}));
}

TEST(VelmoTurnTest, LevelStartWithPresetsKeepsTheNextBallsWaiting) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    const VelmoGrid presets = gridOf({"", "", "", "", "....3"});
    turn.newGame(presets);
    EXPECT_EQ(turn.phase(), VelmoPhase::Waiting);
    EXPECT_EQ(turn.grid(), presets);
    EXPECT_EQ(turn.trough(), (VelmoTrough{1, 1, 1}));
    turn.newGame(VelmoGrid{});
    EXPECT_EQ(turn.phase(), VelmoPhase::Flying);
}

TEST(VelmoTurnTest, ResumeRedrawsTroughSlotsWithoutAColour) {
    Replay random{3};
    VelmoTurn turn(classicRules(1), random.source());
    turn.resume(VelmoGrid{}, {2, kEmpty, 9});
    EXPECT_EQ(turn.trough(), (VelmoTrough{2, 4, 1}));
}

TEST(VelmoTurnTest, TradeSwapsColoursAndClearsEveryLineItCompletes) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    // (4, 0) is a 2 in a row of 1s, (4, 2) a 1 in a row of 2s: the swap completes both.
    turn.resume(gridOf({"", "", "", "", "", "", "22221", "7", "11112"}), {1, 1, 1});
    ASSERT_TRUE(turn.select({0, 1}));
    EXPECT_EQ(turn.trade({0, 0}, {1, 0}), std::nullopt);  // same colours: nothing
    auto clearing = turn.trade({4, 0}, {4, 2});
    ASSERT_TRUE(clearing.has_value());
    EXPECT_EQ(clearing->balls.size(), 10u) << *clearing;
    EXPECT_EQ(clearing->total, 20);
    EXPECT_EQ(turn.grid().ballCount(), 1) << turn.grid();
    EXPECT_EQ(turn.selection(), (VelmoCell{0, 1}));  // still selected, and it can move
    EXPECT_EQ(turn.move({8, 8}), VelmoMove::Moved);
}

TEST(VelmoTurnTest, SelectionNeverOutlivesItsBall) {
    Replay random;
    VelmoTurn turn(kLevelModeRules, random.source());
    turn.resume(gridOf({"", "", "", "", "", "", "", "1", "11112"}), {1, 1, 1});
    ASSERT_TRUE(turn.select({4, 0}));
    auto clearing = turn.trade({4, 0}, {0, 1});  // the selected ball turns 1 and clears
    ASSERT_TRUE(clearing.has_value());
    EXPECT_EQ(clearing->balls.size(), 5u);
    EXPECT_EQ(turn.selection(), std::nullopt);

    ASSERT_TRUE(turn.select({0, 1}));
    EXPECT_EQ(turn.hammer({0, 1}), 2);
    EXPECT_EQ(turn.selection(), std::nullopt);
    EXPECT_EQ(turn.hammer({0, 1}), kEmpty);
    EXPECT_EQ(turn.grid().ballCount(), 0);
}

TEST(VelmoItemsTest, PricesDecideWhatTheButtonsDo) {
    struct Case {
        int coins, balls;
        VelmoItemPress trade, hammer;
    };
    using P = VelmoItemPress;
    const Case cases[] = {
        {4, 10, P::ToggleMode, P::ToggleMode}, {3, 10, P::RequestAd, P::ToggleMode},
        {2, 4, P::RequestAd, P::ToggleMode},   {1, 10, P::RequestAd, P::RequestAd},
        {15, 3, P::ToggleMode, P::Nothing},    {0, 0, P::RequestAd, P::RequestAd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.balls << " balls");
        EXPECT_EQ(pressTrade(c.coins), c.trade);
        EXPECT_EQ(pressHammer(c.coins, c.balls), c.hammer);
    }
}

TEST(VelmoItemsTest, TradePickMovesToASecondBallOfTheSameColour) {
    using Kind = VelmoTradePick::Step::Kind;
    const VelmoGrid grid = gridOf({"", "", "", "", "", "", "", "", "113"});
    VelmoTradePick pick;
    EXPECT_EQ(pick.tap(grid, {5, 5}).kind, Kind::Ignored);
    EXPECT_EQ(pick.tap(grid, {0, 0}), (VelmoTradePick::Step{Kind::FirstChosen, {0, 0}, {}}));
    EXPECT_EQ(pick.tap(grid, {1, 0}), (VelmoTradePick::Step{Kind::FirstMoved, {1, 0}, {}}));
    EXPECT_EQ(pick.tap(grid, {2, 0}), (VelmoTradePick::Step{Kind::Swap, {1, 0}, {2, 0}}));
    EXPECT_EQ(pick.first(), std::nullopt);
}

TEST(VelmoScoreTest, OnlyAScoreAboveTheHighReplacesIt) {
    VelmoClassicScore score(96, 100);
    EXPECT_FALSE(score.add(kHammerPoints));
    EXPECT_EQ(score, VelmoClassicScore(100, 100));
    EXPECT_TRUE(score.add(kHammerPoints));
    EXPECT_EQ(score, VelmoClassicScore(104, 104));
}

}  // namespace
}  // namespace lines
