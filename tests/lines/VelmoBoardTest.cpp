// Line detection, scoring and the path search on fixed boards.

#include <gtest/gtest.h>

#include <cstdlib>

#include "games/lines/rules/VelmoLines.h"
#include "games/lines/rules/VelmoPath.h"
#include "tests/lines/LinesFixtures.h"

namespace lines {
namespace {

using test::gridOf;

struct RunCase {
    const char* name;
    VelmoGrid grid;
    // The cell the search starts from; a run has to pass through it.
    VelmoCell centre;
    int minLength;
    int cells;  // 0: no run
    int perBall;
};

TEST(VelmoLinesTest, RunsInEveryDirectionScoreByTheirLength) {
    // Five balls score 2 each and six score 4 each. The cross has 5 + 5 - 1 = 9 cells, as the
    // centre is shared, at 10 each. In the row broken by a colour, five equal balls do stand at x
    // 3 to 7, but the centre at x 0 belongs to a pair, so there is no run.
    const RunCase cases[] = {
        {"column of five", gridOf({"", "", "", "1", "1", "1", "1", "1"}), {0, 1}, 5, 5, 2},
        {"row of five at the edge",
         gridOf({"", "", "", "", "", "", "", "", "....22222"}),
         {8, 0},
         5,
         5,
         2},
        {"rising diagonal",
         gridOf({"", "", "", "", "....3", "...3", "..3", ".3", "3"}),
         {2, 2},
         5,
         5,
         2},
        {"falling diagonal", gridOf({"4", ".4", "..4", "...4", "....4"}), {0, 8}, 5, 5, 2},
        {"row of four", gridOf({"", "", "", "", "", "", "", "", "1111"}), {0, 0}, 5, 0, 0},
        {"broken by a colour",
         gridOf({"", "", "", "", "", "", "", "", "11211111"}),
         {0, 0},
         5,
         0,
         0},
        {"six on normal", gridOf({"", "", "", "", "", "", "", "", "111111"}), {2, 0}, 5, 6, 4},
        {"five on hard", gridOf({"", "", "", "", "", "", "", "", "11111"}), {2, 0}, 6, 0, 0},
        {"six on hard", gridOf({"", "", "", "", "", "", "", "", "111111"}), {0, 0}, 6, 6, 4},
        {"cross of two fives",
         gridOf({"", "", "", "", "..1", "..1", "11111", "..1", "..1"}),
         {2, 2},
         5,
         9,
         10},
        {"empty centre", gridOf({"", "", "", "", "", "", "", "", ".1111"}), {0, 0}, 5, 0, 0},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = findRun(c.grid, c.centre, c.minLength);
        if (c.cells == 0) {
            EXPECT_FALSE(run.has_value()) << *run;
            continue;
        }
        ASSERT_TRUE(run.has_value()) << c.grid;
        EXPECT_EQ(static_cast<int>(run->cells.size()), c.cells);
        EXPECT_EQ(run->perBall, c.perBall);
        // For example 5 x 2 = 10, 6 x 4 = 24, and 9 x 10 = 90 for the cross.
        EXPECT_EQ(run->total, c.perBall * c.cells);
        // The centre comes last in the list, wherever it lies in the run.
        EXPECT_EQ(run->cells.back(), c.centre);
    }
}

TEST(VelmoLinesTest, SharedBallsAreClearedOnceButEachRunScores) {
    // Two runs sharing the cell (2, 0).
    const VelmoGrid grid = gridOf({"", "", "", "", "..1", "..1", "..1", "..1", "11111"});
    VelmoClearing clearing;
    // Each centre lies on one of the two lines, so each search returns five cells. Together they
    // clear 9 distinct balls but score 5 x 2 twice, which is 20. The count by colour follows the
    // distinct balls.
    addRun(clearing, grid, *findRun(grid, {0, 0}, 5));
    addRun(clearing, grid, *findRun(grid, {2, 4}, 5));
    EXPECT_EQ(clearing.balls.size(), 9u) << clearing;
    EXPECT_EQ(clearing.total, 20);
    EXPECT_EQ(clearing.countOf(1), 9);
    EXPECT_EQ(clearing.countOf(2), 0);
}

// Keeps the order of the path, goal first, and drops the search data so that paths compare by
// cells alone.
std::vector<VelmoCell> cellsOf(const std::vector<AStarNode>& path) {
    std::vector<VelmoCell> cells;
    for (const AStarNode& node : path) cells.push_back(node.cell());
    return cells;
}

TEST(VelmoPathTest, NeighbourPathHasTwoNodesGoalFirst) {
    const VelmoGrid grid = gridOf({"", "", "", "", "", "", "", "", "1"});
    auto path = searchPath(grid, {0, 0}, {1, 0});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(cellsOf(*path), (std::vector<VelmoCell>{{1, 0}, {0, 0}}));
    // The goal's parent is the start, whose id is 0; the start has no parent, marked by -1.
    EXPECT_EQ(path->front().parentId, 0);
    EXPECT_EQ(path->back().parentId, -1);
}

TEST(VelmoPathTest, FindsAShortestWayAroundAWall) {
    // A wall in column 1 from row 0 to row 7: the way goes over its top.
    const VelmoGrid grid = gridOf({"", ".1", ".1", ".1", ".1", ".1", ".1", ".1", "11"});
    auto path = searchPath(grid, {0, 0}, {2, 0});
    ASSERT_TRUE(path.has_value()) << grid;
    // 18 moves plus the start cell make 19 nodes.
    EXPECT_EQ(path->size(), 19u);  // 8 up, 2 right, 8 down
    EXPECT_EQ(path->front().cell(), (VelmoCell{2, 0}));
    EXPECT_EQ(path->back().cell(), (VelmoCell{0, 0}));
    for (size_t i = 1; i < path->size(); ++i) {
        const VelmoCell a = (*path)[i - 1].cell();
        const VelmoCell b = (*path)[i].cell();
        // Exactly one step along one axis; a diagonal step would give 2.
        EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1);
        // The last node is left out because it is the start, which holds the ball being moved.
        if (i + 1 < path->size()) {
            EXPECT_TRUE(grid.isEmpty(b)) << b;
        }
    }
}

// Two ways of equal length exist, through (0, 1) or (1, 0). The search must settle on the first,
// so a change in the order of its neighbours shows here.
TEST(VelmoPathTest, TiesGoUpFirst) {
    const VelmoGrid grid = gridOf({"", "", "", "", "", "", "", "", "1"});
    auto path = searchPath(grid, {0, 0}, {1, 1});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(cellsOf(*path), (std::vector<VelmoCell>{{1, 1}, {0, 1}, {0, 0}}));
}

TEST(VelmoPathTest, NoPathWhenEnclosedOrGoalTaken) {
    // The ball at (2, 3) has a ball on all four sides; the open diagonals offer no way out.
    const VelmoGrid enclosed = gridOf({"", "", "", "", "..2", ".212", "..2"});
    EXPECT_FALSE(searchPath(enclosed, {2, 3}, {8, 8}).has_value());
    EXPECT_FALSE(searchPath(enclosed, {8, 8}, {2, 3}).has_value());  // goal holds a ball
    // A goal in a walled pocket, and one off the board.
    const VelmoGrid pocket = gridOf({"", "", "", "", "", "", "", "11", ".1"});
    EXPECT_FALSE(searchPath(pocket, {5, 5}, {0, 0}).has_value());
    // Columns run from 0 to 8, so x 9 is outside.
    EXPECT_FALSE(searchPath(pocket, {1, 0}, {9, 0}).has_value());
}

TEST(VelmoPathTest, LongWindingPathOnACrowdedBoard) {
    // The gaps in the walls alternate between x 1 and x 7, so the way from the bottom right has to
    // sweep across the board on every open row before it reaches the top left.
    const VelmoGrid grid = gridOf({"........7", "7777777.7", "7.......7", "7.7777777", "7.......7",
                                   "7777777.7", "7.......7", "7.7777777", "7........"});
    auto path = searchPath(grid, {8, 0}, {0, 8});
    ASSERT_TRUE(path.has_value()) << grid;
    EXPECT_EQ(path->front().cell(), (VelmoCell{0, 8}));
    EXPECT_EQ(path->back().cell(), (VelmoCell{8, 0}));
}

TEST(VelmoWalkTest, TicksPerCellByLayoutAndPathLength) {
    struct Case {
        int base;
        float originX, pitch;
        int nodes;
        int ticks;
    };
    // The rows sit on both sides of the path lengths where the pace changes, such as 5 and 6 nodes
    // or 19 and 20 for the first layout. Longer paths take fewer ticks per cell.
    const Case cases[] = {
        {32, 160, 111, 2, 4},    {32, 160, 111, 5, 4},    {32, 160, 111, 6, 3},
        {32, 160, 111, 19, 3},   {32, 160, 111, 20, 2},   {40, 74, 107, 2, 3},
        {40, 74, 107, 24, 3},    {40, 74, 107, 25, 2},    {40, 88, 103.5f, 2, 3},
        {40, 88, 103.5f, 18, 3}, {40, 88, 103.5f, 19, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.originX << " nodes " << c.nodes);
        const float speed = walkSpeed(c.base, c.originX, c.nodes);
        EXPECT_EQ(ticksPerCell(speed, c.pitch), c.ticks) << speed;
    }
    // A short path keeps the base speed. A pitch of 111 at speed 32 is about 3.47 ticks, which the
    // first row of the table expects as 4.
    EXPECT_FLOAT_EQ(walkSpeed(32, 160, 2), 32.0f);
}

}  // namespace
}  // namespace lines
