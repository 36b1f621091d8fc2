/*
 * Checks the play of one stage: scoring, the target, the bonus for leftovers, the bomb and paint
 * items, and the end. A tap goes through the current item mode, changes the board, lets it settle
 * and returns a PopMove telling what happened. Once no pair is left the stage ends, the bonus
 * joins the score and further input is ignored. Coins are spent when an item takes effect, not
 * when its button is pressed. The tests build a stage from its number, start score, board and
 * coins.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/pop/rules/PopStage.h"
#include "tests/pop/PopTestBoards.h"

namespace pop {
namespace {

TEST(PopStage, TargetsByStage) {
    struct Case {
        int stage, target;
    };
    // The steps between targets widen, from 1500 after stage 1 to 2940 after stage 21. A stage
    // number of 0 gets the target of stage 1.
    for (const Case& c : std::vector<Case>{{1, 1000},
                                           {2, 2500},
                                           {3, 4500},
                                           {4, 6520},
                                           {5, 8560},
                                           {6, 10600},
                                           {7, 12700},
                                           {8, 14840},
                                           {20, 43640},
                                           {21, 46540},
                                           {22, 49480},
                                           {30, 77320},
                                           {40, 122920},
                                           {0, 1000}}) {
        EXPECT_EQ(popTarget(c.stage), c.target) << "stage " << c.stage;
    }
    for (int s = 2; s <= 200; ++s) EXPECT_GT(popTarget(s), popTarget(s - 1)) << "stage " << s;
    EXPECT_GT(popTarget(1000000), 0);  // far stages stay in range
}

TEST(PopStage, BonusByLeftovers) {
    struct Case {
        int left, bonus;
    };
    for (const Case& c :
         std::vector<Case>{{0, 2000}, {1, 1980}, {5, 1500}, {9, 380}, {10, 0}, {11, 0}, {100, 0}}) {
        // Below ten leftovers these values follow 2000 - 20 x left x left: 5 left give 2000 - 500
        // = 1500 and 9 left give 2000 - 1620 = 380. At ten this reaches 0, and beyond that the
        // bonus stays 0 instead of turning negative.
        EXPECT_EQ(popBonus(c.left), c.bonus) << c.left << " left";
    }
}

// A 3-star group on the left (A, B, C), another pair, and a chequer elsewhere so the stage
// goes on after the first pop.
PopBoard threeStarBoard() {
    // Two groups can be popped at first: the four 1s at (0, 0), (0, 1), (1, 1) and (1, 2), and the
    // two 2s at (0, 8) and (0, 9). The tests rely on the second still being there after the first
    // is gone.
    return popBoardOf({
        "3434343434",  //
        "4343434343",  //
        "3434343434",  //
        "4343434343",  //
        "3434343434",  //
        "4343434343",  //
        "3434343434",  //
        "4343434343",  //
        "2114343434",  //
        "1143434322",  //
    });
}

TEST(PopStage, APopScoresFiveTimesTheGroupSizePerStar) {
    // (0,1), then (0,0) on its left, then (1,1) above it and (1,2) right of that.
    PopStage stage(1, 0, threeStarBoard(), 30);
    const PopMove move = stage.tap(0, 1);
    EXPECT_EQ(move.kind, PopMove::Kind::Pop);
    EXPECT_EQ(move.removed, (std::vector<PopCell>{{0, 1}, {0, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(move.pointsPerStar, 20);
    EXPECT_EQ(stage.score(), 80);
    EXPECT_FALSE(move.end);

    struct Case {
        std::vector<std::string> rows;
        int score;
    };
    for (const Case& c : std::vector<Case>{
             {{"1", "1"}, 20},
             {{"1", "1", "1"}, 45},
             {{"1111111111"}, 500},
         }) {
        PopStage s(1, 0, popBoardOf(c.rows), 30);
        const PopMove group = s.tap(0, 0);
        ASSERT_TRUE(group.end);  // nothing else on the board
        // A group of n stars earns n x 5n, so three give 3 x 15 = 45. The score before the bonus
        // is compared because clearing the board has already added 2000 to score().
        EXPECT_EQ(group.end->scoreBefore, c.score) << s;
    }
}

TEST(PopStage, ThreeStarGroupFromTheEdgeCase) {
    // A (0,0), B (0,1), C (1,1) of one colour, the rest of other colours.
    PopStage stage(1, 0,
                   popBoardOf({
                       "2.........",  //
                       "32........",  //
                       "223.......",  //
                   }),
                   30);
    const PopMove move = stage.tap(0, 1);
    EXPECT_EQ(move.removed, (std::vector<PopCell>{{0, 1}, {0, 0}, {1, 1}}));
    EXPECT_EQ(move.pointsPerStar, 15);
    // The pop makes a new pair, which keeps the stage open: the 3 at (1, 0) falls to (0, 0),
    // column 1 is emptied, and the 3 at (0, 2) shifts next to it at (0, 1).
    EXPECT_FALSE(move.end);
    EXPECT_EQ(stage.score(), 45);
}

TEST(PopStage, ALoneStarChangesNothing) {
    const PopStage before(1, 0, threeStarBoard(), 30);
    PopStage stage = before;
    // (5, 5) and (9, 9) hold stars without a neighbour of their colour, and (10, 0) is off the
    // board. A default PopMove is the answer to both kinds of tap.
    EXPECT_EQ(stage.tap(5, 5), PopMove{});
    EXPECT_EQ(stage.tap(9, 9), PopMove{});
    EXPECT_EQ(stage.tap(10, 0), PopMove{});
    EXPECT_EQ(stage, before);
}

TEST(PopStage, PopFallsAndShiftsAndKeepsTheStageGoing) {
    PopStage stage(1, 0, threeStarBoard(), 30);
    const PopMove move = stage.tap(0, 8);  // the pair at the bottom right
    EXPECT_EQ(move.removed.size(), 2u);
    // Nine stars are left above each popped cell, so 2 x 9 = 18 fall. The 3 now at (0, 8) came
    // from (1, 8), and since neither column is empty nothing shifts.
    EXPECT_EQ(move.settle.falls.size(), 18u);  // columns 8 and 9 drop one row
    EXPECT_TRUE(move.settle.shifts.empty());
    EXPECT_EQ(stage.board().at(0, 8), 3);
    EXPECT_EQ(stage.board().at(9, 8), 0);
}

TEST(PopStage, TheFirstScoreToReachTheTargetIsMarkedOnce) {
    struct Case {
        const char* name;
        int startScore;
        int reachedAt;
    };
    // A group of 4 (20 per star) on stage 1 (target 1000).
    for (const Case& c : std::vector<Case>{{"reached exactly on the last star", 920, 3},
                                           {"reached on the second star", 970, 1},
                                           {"began at the target", 1000, 0},
                                           {"not reached", 800, -1}}) {
        SCOPED_TRACE(c.name);
        PopStage stage(1, c.startScore, threeStarBoard(), 30);
        const PopMove first = stage.tap(0, 0);
        // reachedAt is an index into the removed stars, counting 20 points for each. From 970 the
        // first star gives 990 and the second 1010, so it is 1; from 920 the fourth gives exactly
        // 1000, so it is 3. -1 means that this move did not reach the target.
        EXPECT_EQ(first.reachedAt, c.reachedAt);
        EXPECT_EQ(stage.reached(), c.reachedAt >= 0);
        EXPECT_EQ(stage.tap(0, 8).reachedAt, -1);  // the next pair: never twice
    }
}

TEST(PopStage, TheLastPairEndsTheStageWithBonusAndLeftovers) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int stage, startScore;
        int left, bonus;
        bool passed, reachedByBonus;
    };
    // The start score, 20 for the pair and the bonus decide the result. In the third case 500 + 20
    // + 1980 = 2500 just meets stage 2's target, and one point less fails. reachedByBonus stays
    // false in the last case because 5020 is past the target before any bonus.
    const std::vector<Case> cases = {
        {"nothing left: 2000 bonus", {"11"}, 1, 0, 0, 2000, true, true},
        {"the bonus reaches the target", {"1123"}, 1, 0, 2, 1920, true, true},
        {"exactly the target passes", {"113"}, 2, 2500 - 20 - 1980, 1, 1980, true, true},
        {"one short fails", {"113"}, 2, 2500 - 20 - 1980 - 1, 1, 1980, false, false},
        {"ten left: no bonus", {"4532323232", "1123232323"}, 1, 5000, 18, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopStage stage(c.stage, c.startScore, popBoardOf(c.rows), 30);
        const PopMove move = stage.tap(0, 0);
        ASSERT_TRUE(move.end);
        EXPECT_EQ(move.end->left, c.left);
        EXPECT_EQ(move.end->bonus, c.bonus);
        EXPECT_EQ(move.end->scoreBefore, c.startScore + 20);
        EXPECT_EQ(move.end->finalScore, c.startScore + 20 + c.bonus);
        EXPECT_EQ(move.end->passed, c.passed);
        EXPECT_EQ(move.end->reachedByBonus, c.reachedByBonus);
        EXPECT_EQ(move.end->leftovers, stage.board().stars());
        EXPECT_EQ(stage.score(), move.end->finalScore);
        EXPECT_EQ(stage.end(), move.end);
        // Input is over: taps and items do nothing.
        EXPECT_EQ(stage.tap(0, 0).kind, PopMove::Kind::None);
        EXPECT_EQ(stage.pressBomb(), PopItemPress::Ignored);
    }
}

TEST(PopStage, LeftoversAreOrderedBottomRowFirst) {
    PopStage stage(1, 0, popBoardOf({"3.", "24", "115"}), 30);
    // Leftovers are listed where they rest after settling: once the 1s are gone, 2 4 5 lie in row
    // 0 and the 3 in row 1 above the 2.
    const PopMove move = stage.tap(0, 0);
    ASSERT_TRUE(move.end);
    EXPECT_EQ(move.end->leftovers, (std::vector<PopCell>{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));
}

TEST(PopStage, ItemButtonsArmToggleAndNeedCoins) {
    struct Case {
        int coins;
        PopItemPress bomb, paint;
    };
    // A bomb needs 3 coins and paint needs 2, so two coins arm the paint but not the bomb. A
    // refused press leaves no item armed.
    for (const Case& c : std::vector<Case>{{3, PopItemPress::Armed, PopItemPress::Armed},
                                           {2, PopItemPress::NeedsAd, PopItemPress::Armed},
                                           {1, PopItemPress::NeedsAd, PopItemPress::NeedsAd},
                                           {0, PopItemPress::NeedsAd, PopItemPress::NeedsAd}}) {
        SCOPED_TRACE(c.coins);
        PopStage stage(1, 0, threeStarBoard(), c.coins);
        EXPECT_EQ(stage.pressBomb(), c.bomb);
        EXPECT_EQ(stage.mode(),
                  c.bomb == PopItemPress::Armed ? PopItemMode::BombArmed : PopItemMode::None);
        EXPECT_EQ(stage.pressPaint(), c.paint);  // disarms the bomb when armed
        EXPECT_EQ(stage.mode(),
                  c.paint == PopItemPress::Armed ? PopItemMode::PaintArmed : PopItemMode::None);
        EXPECT_EQ(stage.coins(), c.coins);  // arming spends nothing
    }
    PopStage stage(1, 0, threeStarBoard(), 30);
    EXPECT_EQ(stage.pressBomb(), PopItemPress::Armed);
    // Pressing the armed button again disarms it, while pressing the other button switches
    // straight over. At most one item is armed at a time, and none of these presses costs coins.
    EXPECT_EQ(stage.pressBomb(), PopItemPress::Disarmed);
    EXPECT_EQ(stage.pressPaint(), PopItemPress::Armed);
    EXPECT_EQ(stage.pressBomb(), PopItemPress::Armed);
    EXPECT_EQ(stage.mode(), PopItemMode::BombArmed);
    EXPECT_EQ(stage.coins(), 30);
}

TEST(PopStage, BombRemovesNeighboursForThreeCoinsWithoutPoints) {
    PopStage stage(1, 100, threeStarBoard(), 3);
    ASSERT_EQ(stage.pressBomb(), PopItemPress::Armed);
    const PopMove move = stage.tap(5, 5);
    EXPECT_EQ(move.kind, PopMove::Kind::Bomb);
    EXPECT_EQ(move.removed.size(), 9u);
    EXPECT_EQ(move.coinsSpent, 3);
    EXPECT_EQ(stage.coins(), 0);
    EXPECT_EQ(stage.score(), 100);
    EXPECT_EQ(stage.mode(), PopItemMode::None);
    // 100 - 9 stars. Columns 4 to 6 each lose rows 4 to 6, so the stars in rows 7 to 9 above the
    // hole fall three rows.
    EXPECT_EQ(stage.board().starCount(), 91);
    EXPECT_FALSE(move.settle.falls.empty());
}

TEST(PopStage, ArmedItemStaysArmedOnATapOnNoStar) {
    PopStage stage(1, 0, popBoardOf({"11", "22"}), 30);
    stage.pressBomb();
    EXPECT_EQ(stage.tap(5, 5).kind, PopMove::Kind::None);
    EXPECT_EQ(stage.tap(-1, 0).kind, PopMove::Kind::None);
    // The bomb is used up and paid for when it hits a star, so a tap on an empty cell or off the
    // board leaves it ready for the next tap.
    EXPECT_EQ(stage.mode(), PopItemMode::BombArmed);
    EXPECT_EQ(stage.coins(), 30);
}

TEST(PopStage, ABombThatLeavesNoPairEndsTheStage) {
    // The three empty rows keep the upper four stars out of the bomb's reach, since it takes
    // neighbours one cell away. They land as 2 1 below 1 2.
    PopStage stage(1, 0, popBoardOf({"12", "21", "..", "..", "..", "11"}), 30);
    stage.pressBomb();
    // Bombs the pair at the bottom; the stars above fall onto row 0 with no pair among them.
    const PopMove move = stage.tap(0, 0);
    ASSERT_TRUE(move.end) << move;
    EXPECT_EQ(move.end->left, 4);
    // The two bombed stars add no points, so the score before the bonus is still 0.
    EXPECT_EQ(move.end->scoreBefore, 0);
}

TEST(PopStage, PaintSelectsThenColoursForTwoCoins) {
    PopStage stage(1, 0, threeStarBoard(), 2);
    ASSERT_EQ(stage.pressPaint(), PopItemPress::Armed);
    // Paint takes two steps: this tap picks the star and opens the panel, and choosePaint then
    // colours it and takes the coins. The armed mode turns into PaintPanel in between.
    EXPECT_EQ(stage.tap(3, 3).kind, PopMove::Kind::PaintSelect);
    EXPECT_EQ(stage.mode(), PopItemMode::PaintPanel);
    EXPECT_EQ(stage.selected(), (PopCell{3, 3}));
    // The panel holds the input.
    EXPECT_EQ(stage.tap(0, 0).kind, PopMove::Kind::None);
    EXPECT_EQ(stage.pressBomb(), PopItemPress::Ignored);
    EXPECT_FALSE(stage.choosePaint(0));
    EXPECT_FALSE(stage.choosePaint(6));
    // The refused colours 0 and 6 left the panel open, so a colour from 1 to 5 is still accepted.
    // It also closes the panel and clears the selected star.
    EXPECT_TRUE(stage.choosePaint(5));
    EXPECT_EQ(stage.board().at(3, 3), 5);
    EXPECT_EQ(stage.coins(), 0);
    EXPECT_EQ(stage.mode(), PopItemMode::None);
    EXPECT_FALSE(stage.selected());
    EXPECT_FALSE(stage.choosePaint(1));  // no panel open
}

TEST(PopStage, PaintingTheSameColourCostsTheSame) {
    PopStage stage(1, 0, threeStarBoard(), 10);
    stage.pressPaint();
    stage.tap(3, 3);
    const int colour = stage.board().at(3, 3);
    // Picking the colour the star already has counts as a full paint: 10 - 2 = 8 coins.
    EXPECT_TRUE(stage.choosePaint(colour));
    EXPECT_EQ(stage.coins(), 8);
}

TEST(PopStage, BackOnThePanelSpendsNothing) {
    const PopStage before(1, 0, threeStarBoard(), 10);
    PopStage stage = before;
    stage.pressPaint();
    stage.tap(3, 3);
    stage.cancelPaint();
    // Cancelling has to undo the arming and the selection as well as leave the coins alone, or the
    // stage would differ from its copy.
    EXPECT_EQ(stage, before);
}

TEST(PopStage, APaintThatLeavesNoPairEndsTheStage) {
    PopStage stage(1, 0, popBoardOf({"12", "11"}), 10);
    stage.pressPaint();
    stage.tap(0, 0);
    ASSERT_TRUE(stage.choosePaint(3));  // bottom row 3 1 under 1 2: no pair left
    // Painting removes nothing, yet it can break up the last pair, so the end is checked here too.
    // choosePaint returns just a bool, so the result is read from the stage, with all four stars
    // as leftovers.
    ASSERT_TRUE(stage.end()) << stage;
    EXPECT_EQ(stage.end()->left, 4);
    EXPECT_EQ(stage.end()->bonus, popBonus(4));
}

TEST(PopStage, ResumedBoardWithoutMovesEnds) {
    PopStage empty(2, 3000, PopBoard(), 30);
    // Without a pair no pop can come to finish the stage, so checkEnd is asked instead. The empty
    // board gets the full 2000 bonus and passes; the full chequer board gets none and its 0 points
    // miss stage 3's 4500.
    ASSERT_TRUE(empty.checkEnd());
    EXPECT_EQ(empty.end()->bonus, 2000);
    EXPECT_TRUE(empty.end()->passed);
    PopStage stuck(3, 0, popChequerBoard(), 30);
    ASSERT_TRUE(stuck.checkEnd());
    EXPECT_EQ(stuck.end()->left, 100);
    EXPECT_FALSE(stuck.end()->passed);
    EXPECT_EQ(stuck.checkEnd(), stuck.end());  // asked again: the same end, no second bonus
    PopStage playable(1, 0, threeStarBoard(), 30);
    EXPECT_FALSE(playable.checkEnd());
}

TEST(PopStage, RewardedCoinsAddUp) {
    PopStage stage(1, 0, threeStarBoard(), 1);
    // The argument is an amount to spend, so a negative one adds coins: 1 + 20 = 21.
    stage.updateCoins(-20);
    EXPECT_EQ(stage.coins(), 21);
}

}  // namespace
}  // namespace pop
