// The level tables, targets, stars and progress, and the kept board's mapping.

#include <gtest/gtest.h>

#include <set>

#include "data/LinesLevels.h"
#include "games/lines/rules/VelmoKept.h"
#include "games/lines/rules/VelmoLevel.h"
#include "games/lines/rules/VelmoLines.h"
#include "tests/lines/LinesFixtures.h"

namespace lines {
namespace {

using test::gridOf;

// Checks the rules of a ball lines level without any screen: the tables, the play towards a goal,
// progress over scenes, and the reading back of kept values. A VelmoLevelGoal is looked up by
// level index and handed to a VelmoLevelPlay, which counts down the remaining score and balls as
// clearings arrive and rates the points earned by the goal's star thresholds. Two storage orders
// occur: the preset table runs column by column, the stored board row by row. Each test builds its
// own objects, so their order does not matter.
TEST(LinesLevelsTest, EveryRowIsWellFormedAndWinnable) {
    for (int i = 0; i < kLevelCount; ++i) {
        const VelmoLevelGoal goal = VelmoLevelGoal::of(i);
        SCOPED_TRACE(testing::Message() << goal);
        switch (goal.type) {
            case 1:
                EXPECT_GT(goal.score, 0);
                EXPECT_EQ(goal.colour1 + goal.count1 + goal.colour2 + goal.count2, 0);
                break;
            case 2:
            case 4:
                // The equality works both ways: type 4 must have a score target and type 2 must
                // not.
                EXPECT_EQ(goal.score > 0, goal.type == 4);
                EXPECT_TRUE(isColour(goal.colour1));
                EXPECT_GT(goal.count1, 0);
                EXPECT_EQ(goal.colour2 + goal.count2, 0);
                break;
            case 3:
                EXPECT_EQ(goal.score, 0);
                EXPECT_TRUE(isColour(goal.colour1) && isColour(goal.colour2));
                EXPECT_NE(goal.colour1, goal.colour2);
                // A zero in either count makes the product 0, so one check covers both colours.
                EXPECT_GT(goal.count1 * goal.count2, 0);
                break;
            default:
                ADD_FAILURE() << "unknown type";
        }
        EXPECT_GT(goal.starAt[0], 0);
        EXPECT_LE(goal.starAt[0], goal.starAt[1]);
        EXPECT_LE(goal.starAt[1], goal.starAt[2]);
        // Every win earns at least one star: a target ball brings at least 2 points.
        const int fewestPoints = goal.type == 1   ? goal.score
                                 : goal.type == 4 ? std::max(goal.score, 2 * goal.count1)
                                                  : 2 * (goal.count1 + goal.count2);
        // Level 7 asks for 15 + 15 balls, so a win brings at least 2 * 30 = 60 points, and its
        // first star at 10 is within reach. Type 4 needs both targets, hence the larger of the two
        // minimums.
        EXPECT_LE(goal.starAt[0], fewestPoints);
    }
}

TEST(LinesLevelsTest, PresetsHaveTheListedCountsAndNoReadyLines) {
    const std::pair<int, int> counts[] = {
        {2, 7},   {5, 9},   {9, 17},  {11, 15}, {16, 8},  {17, 20}, {21, 24}, {25, 17}, {26, 8},
        {31, 27}, {32, 12}, {34, 25}, {35, 40}, {37, 20}, {40, 22}, {44, 25}, {45, 15}, {48, 21}};
    std::set<int> withPresets;
    for (auto [level, count] : counts) {
        SCOPED_TRACE(level);
        withPresets.insert(level);
        const VelmoGrid grid = presetGrid(level);
        EXPECT_EQ(grid.ballCount(), count) << grid;
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                // Every cell is tried as the origin, empty ones included, so findRun must also
                // give no value where there is no ball.
                EXPECT_FALSE(findRun(grid, {x, y}, 5).has_value()) << VelmoCell{x, y} << grid;
            }
        }
    }
    int presetCells = 0;
    for (int i = 0; i < kLevelCount; ++i) {
        if (!withPresets.contains(i)) {
            EXPECT_EQ(presetGrid(i).ballCount(), 0) << i;
        }
        // Counts the raw table entries without presetGrid. The listed counts add up to 332, so a
        // table value that presetGrid left out would make the two totals differ.
        for (int32_t value : kLevelSet[i]) presetCells += value != 0;
    }
    int listed = 0;
    for (auto [level, count] : counts) listed += count;
    EXPECT_EQ(presetCells, listed);  // no cell was listed twice
}

TEST(LinesLevelsTest, PresetTableIsColumnMajor) {
    // The diagonal reads the same in either index order, so it checks the colours but not the
    // orientation.
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(presetGrid(2).colourAt({c, c}), c);
    // Level 5: colour 5 on column 2, row 4, stored at [2 * 9 + 4].
    EXPECT_EQ(kLevelSet[5][2 * 9 + 4], 5);
    EXPECT_EQ(presetGrid(5).colourAt({2, 4}), 5);
    EXPECT_EQ(presetGrid(5).colourAt({4, 2}), 5);  // "42" is listed too
    // Level 9 has different colours on (0, 4) and (4, 0), so swapping x and y would fail here;
    // level 5 has a 5 on both cells and could not show it.
    EXPECT_EQ(presetGrid(9).colourAt({0, 4}), 4);
    EXPECT_EQ(presetGrid(9).colourAt({4, 0}), 1);
    // An index outside the levels gives an empty grid.
    EXPECT_EQ(presetGrid(-1).ballCount(), 0);
    EXPECT_EQ(presetGrid(60).ballCount(), 0);
}

// Builds a clearing by hand: n balls of one colour along row 0, each worth 0 points, with the
// total set separately. Only colours and total matter to these tests, so x may run past the board,
// as with n = 25.
VelmoClearing clearingOf(int colour, int n, int total) {
    VelmoClearing clearing;
    for (int i = 0; i < n; ++i) clearing.balls.push_back({{i, 0}, colour, 0});
    clearing.total = total;
    return clearing;
}

TEST(VelmoLevelPlayTest, ScoreTargetIsWonByTheClearingThatReachesIt) {
    VelmoLevelPlay play(VelmoLevelGoal::of(0));  // 100 points
    play.apply(clearingOf(1, 9, 90));
    EXPECT_FALSE(play.isWon());
    EXPECT_EQ(play.remainingScore(), 10);
    // 10 - 90 would be -80; the remaining score stops at 0, while earned() keeps the full 90 + 90
    // = 180 and the stars go by that.
    play.apply(clearingOf(1, 9, 90));
    EXPECT_TRUE(play.isWon());
    EXPECT_EQ(play.remainingScore(), 0);  // never below 0, however far it overshoots
    EXPECT_EQ(play.earned(), 180);
    EXPECT_EQ(play.stars(), 3);
}

TEST(VelmoLevelPlayTest, ScoreAndColourNeedsBoth) {
    VelmoLevelPlay play(VelmoLevelGoal::of(15));  // 1500 points and 30 balls of colour 4
    // Points alone meet the score target and leave the 30 balls open, so the level is not won yet.
    play.addPoints(2000);
    EXPECT_EQ(play.remainingScore(), 0);
    EXPECT_FALSE(play.isWon());
    play.apply(clearingOf(3, 20, 0));  // no target colour: no count changes
    EXPECT_EQ(play.count1(), 30);
    play.apply(clearingOf(4, 25, 0));
    EXPECT_EQ(play.count1(), 5);
    EXPECT_FALSE(play.isWon());
    // 5 - 9 would be -4, but the count stops at 0, and with both targets met the level is won.
    play.clearBalls(4, 9);  // more than remain
    EXPECT_EQ(play.count1(), 0);
    EXPECT_TRUE(play.isWon());
    EXPECT_EQ(play.stars(), 3);
}

TEST(VelmoLevelPlayTest, TwoColoursAndStarsByPointsEarned) {
    VelmoLevelPlay play(VelmoLevelGoal::of(7));  // 15 of colour 5 and 15 of colour 2
    play.apply(clearingOf(5, 15, 60));
    EXPECT_FALSE(play.isWon());
    // Only the count of the cleared colour goes down: the 15 balls of colour 2 are all still to
    // come.
    EXPECT_EQ(play.count2(), 15);
    play.apply(clearingOf(2, 15, 40));
    EXPECT_TRUE(play.isWon());
    EXPECT_EQ(play.stars(), 1);  // 100 points: stars at 10, 120, 300

    const VelmoLevelGoal goal = VelmoLevelGoal::of(7);
    // The pairs 9 and 10, and 119 and 120, show that reaching a threshold exactly is enough for
    // its star.
    const std::pair<int, int> stars[] = {{0, 0}, {9, 0}, {10, 1}, {119, 1}, {120, 2}, {300, 3}};
    for (auto [points, expected] : stars) EXPECT_EQ(goal.starsFor(points), expected) << points;
}

TEST(VelmoLevelPlayTest, KeptStateResumesAndUnknownLevelNeverWins) {
    // Kept values below 0 read as 0: the score of -5 and the second count of -1 count as reached.
    // The first count of 4 is still open, so the level is not won.
    VelmoLevelPlay kept(VelmoLevelGoal::of(3), -5, 12, 4, -1);
    EXPECT_EQ(kept.remainingScore(), 0);
    EXPECT_EQ(kept.count1(), 4);
    EXPECT_EQ(kept.count2(), 0);
    EXPECT_FALSE(kept.isWon());
    VelmoLevelPlay unknown(VelmoLevelGoal::of(60));
    EXPECT_FALSE(unknown.isWon());
}

TEST(VelmoProgressTest, WinsOpenLevelsAndCountStarsOnce) {
    VelmoProgress progress;
    // New progress has no open level at all until openFirst() is called.
    EXPECT_FALSE(progress.isOpen(0, 0));
    progress.openFirst();
    EXPECT_TRUE(progress.isOpen(0, 0));
    EXPECT_FALSE(progress.isOpen(0, 1));

    progress.recordWin(0, 0, 2);
    EXPECT_EQ(progress.openLevel[0], 1);
    EXPECT_EQ(progress.totalStars, 2);
    progress.recordWin(0, 0, 1);  // fewer: nothing
    progress.recordWin(0, 0, 2);  // equal: nothing
    EXPECT_EQ(progress.totalStars, 2);
    progress.recordWin(0, 0, 3);  // better: the difference only
    EXPECT_EQ(progress.totalStars, 3);
    EXPECT_EQ(progress.stars[0], 3);

    // Level 19 is the last of a scene's twenty, so its win opens level 0 of the next scene.
    // recordWin does not ask whether the level was open: scene 0 was only open up to level 1, and
    // stays so.
    progress.recordWin(0, 19, 1);
    EXPECT_EQ(progress.openLevel[1], 0);  // the next scene opens
    progress.recordWin(2, 19, 1);
    EXPECT_EQ(progress.openLevel, (std::array<int, 4>{1, 0, -1, -1}));  // the last opens nothing
    // 3 stars from level 0 and 1 from each of the two later wins.
    EXPECT_EQ(progress.totalStars, 5);
}

TEST(VelmoProgressTest, NextLevelWrapsAfterTheLast) {
    EXPECT_EQ(nextLevel(0, 3), (std::pair{0, 4}));
    EXPECT_EQ(nextLevel(0, 19), (std::pair{1, 0}));
    EXPECT_EQ(nextLevel(2, 19), (std::pair{0, 0}));
}

TEST(VelmoKeptTest, BoardRoundTripsRowMajor) {
    // gridOf takes the top row first: the first string is y = 8 and the last is y = 0. The 3 on
    // (1, 0) is therefore stored at 0 * 9 + 1, where a column by column order would put it at 9.
    const VelmoGrid grid = gridOf({"7", "", "", "", "", "", "", "", ".3......5"});
    const VelmoStoredBoard stored = storeBoard(grid);
    EXPECT_EQ(stored[0 * 9 + 1], 3);
    EXPECT_EQ(stored[0 * 9 + 8], 5);
    EXPECT_EQ(stored[8 * 9 + 0], 7);
    EXPECT_EQ(stored[1], 3);
    EXPECT_EQ(stored[2], kEmpty);
    int repaired = 0;
    EXPECT_EQ(restoreBoard(stored, 7, &repaired), grid);
    // Empty cells are valid stored values and do not count as repaired.
    EXPECT_EQ(repaired, 0);
    const VelmoTrough trough{1, 6, 2};
    EXPECT_EQ(restoreTrough(storeTrough(trough), 7), trough);
}

TEST(VelmoKeptTest, DamagedValuesReadAsEmpty) {
    VelmoStoredBoard stored;
    stored.fill(kEmpty);
    // 0 is not kEmpty in a stored board, although the preset table uses it for a cell without a
    // ball, so it counts as repaired along with the 8 and the 6.
    stored[0] = 0;
    stored[1] = 8;
    stored[2] = 6;  // no colour of the easy setting
    stored[3] = 4;
    int repaired = 0;
    const VelmoGrid grid = restoreBoard(stored, 5, &repaired);
    EXPECT_EQ(repaired, 3);
    EXPECT_EQ(grid.ballCount(), 1);
    EXPECT_EQ(grid.colourAt({3, 0}), 4);
    const int32_t shortTrough[] = {2, 99};
    // A colour out of range and a missing third slot both become kEmpty; VelmoTurn::resume draws
    // new colours for such slots.
    EXPECT_EQ(restoreTrough(shortTrough, 7), (VelmoTrough{2, kEmpty, kEmpty}));

    const int32_t levels[] = {25, -7, 3, -1};
    int32_t stars[80] = {};
    stars[0] = 9;
    stars[1] = -2;
    const VelmoProgress progress = restoreProgress(levels, stars, -4);
    // 25 is cut to 19, the last level of a scene, and -7 is raised to -1, which stands for a scene
    // with nothing open.
    EXPECT_EQ(progress.openLevel, (std::array<int, 4>{19, -1, 3, -1}));
    EXPECT_EQ(progress.stars[0], 3);
    EXPECT_EQ(progress.stars[1], 0);
    // The total is clamped by itself and not added up from the stars: it reads 0 although stars[0]
    // was restored as 3.
    EXPECT_EQ(progress.totalStars, 0);
}

}  // namespace
}  // namespace lines
