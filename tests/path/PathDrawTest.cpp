// The path-joining board geometry and drawing rules on small boards: start, resume, extend,
// retract, cut, join, steps, the win and the rewarded solve, the link limit, a cancelled drag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/path/rules/PathDraw.h"
#include "games/path/rules/PathGeometry.h"

namespace path {
namespace {

TEST(PathGeometry, MatchesTheWorkedExamples) {
    const PathGeometry five = pathGeometry(5, 5, 1000, 2000);
    EXPECT_EQ(five.boardSize, 200);
    EXPECT_EQ(five.gap, 4);
    EXPECT_EQ(five.originX, 8);
    EXPECT_EQ(five.originY, 436);
    EXPECT_EQ(five.centreX(0), 108);
    EXPECT_EQ(five.centreX(4), 108 + 4 * 196);
    EXPECT_EQ(five.centreY(0), 1416);
    EXPECT_EQ(five.centreY(4), 1416 - 4 * 196);
    const PathRect rect = five.boardRect();
    EXPECT_EQ(rect.x, 8);
    EXPECT_EQ(rect.y, 532);
    EXPECT_EQ(rect.width, 988);
    EXPECT_EQ(rect.height, 984);
    EXPECT_EQ(five.starPosition(1000).x, 500);
    EXPECT_EQ(five.starPosition(1000).y, 1024);

    const PathGeometry big = pathGeometry(12, 14, 1000, 2000);
    EXPECT_EQ(big.boardSize, 83);
    EXPECT_EQ(big.gap, 2);
    EXPECT_EQ(big.originX, 13);
    EXPECT_EQ(big.originY, 360);
    EXPECT_EQ(big.centreX(0), 54);
    EXPECT_EQ(big.centreY(0), 1494);

    struct Case {
        int columns, rows, size, gap;
    };
    for (const Case& c : {Case{9, 9, 111, 3}, Case{5, 11, 153, 4}, Case{6, 12, 142, 4},
                          Case{7, 13, 129, 3}, Case{8, 14, 114, 3}, Case{10, 12, 100, 2}}) {
        const PathGeometry g = pathGeometry(c.columns, c.rows, 1000, 2000);
        EXPECT_EQ(g.boardSize, c.size) << c.columns << "x" << c.rows;
        EXPECT_EQ(g.gap, c.gap) << c.columns << "x" << c.rows;
    }
}

// A board from rows of text, top row first: '#' a hole, '.' empty, a letter an endpoint
// (a = colour 2, b = 3, ...).
PathMap boardOf(const std::vector<std::string>& rows) {
    PathMap map;
    map.columns = int(rows[0].size());
    map.rows = int(rows.size());
    for (const std::string& row : rows)
        for (char ch : row) map.ids.push_back(ch == '#' ? 0 : ch == '.' ? 1 : ch - 'a' + 2);
    return map;
}

struct Board {
    explicit Board(const std::vector<std::string>& rows)
        : map(boardOf(rows)), draw(map, pathGeometry(map.columns, map.rows, 1000, 2000)) {}
    PathPoint at(int x, int y) const {
        const PathGeometry& g = draw.geometry();
        return {float(g.centreX(x)), float(g.centreY(y))};
    }
    // Touches (x0, y0), moves over the cells given and releases.
    PathDragEnd drag(const std::vector<std::pair<int, int>>& cells) {
        if (!draw.begin(at(cells[0].first, cells[0].second))) return {};
        for (size_t i = 1; i < cells.size(); ++i) draw.move(at(cells[i].first, cells[i].second));
        return draw.end();
    }
    std::vector<int> pathCells(int colour) const {
        std::vector<int> out;
        for (int cell : draw.path(colour))
            out.push_back(draw.cells()[size_t(cell)].y * map.columns +
                          draw.cells()[size_t(cell)].x);
        return out;
    }
    PathMap map;
    PathDraw draw;
};

TEST(PathDraw, BoardCellsHolesAndPar) {
    Board board({"a.#b.", "..#..", "a..b.", ".....", "c...c"});
    EXPECT_EQ(board.draw.cells().size(), 23u);
    EXPECT_EQ(board.draw.pairCount(), 3);
    // Map order: column by column, each from the top.
    EXPECT_EQ(board.draw.cells()[1].x, 0);
    EXPECT_EQ(board.draw.cells()[1].y, 1);
    // An odd number of endpoints gives half of it, rounded down.
    Board odd({"a.b", "a..", "..."});
    EXPECT_EQ(odd.draw.pairCount(), 1);
    // The overlap of two cells belongs to the left one.
    const PathGeometry& g = board.draw.geometry();
    EXPECT_EQ(board.draw.cellAt({float(g.centreX(0) + g.boardSize / 2 - 1), float(g.centreY(3))}),
              board.draw.cellAtMap(0, 3));
}

TEST(PathDraw, RefusesEmptyCellsHolesAndTouchesAfterTheWin) {
    Board board({"a.a", "..#"});
    EXPECT_FALSE(board.draw.begin(board.at(1, 1)));  // empty
    EXPECT_FALSE(board.draw.begin(board.at(2, 1)));  // hole
    EXPECT_FALSE(board.draw.begin({-500, -500}));
    const PathDragEnd end = board.drag({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(end.joined);
    EXPECT_TRUE(end.won);
    EXPECT_TRUE(board.draw.isGameOver());
    EXPECT_FALSE(board.draw.begin(board.at(0, 0)));
}

TEST(PathDraw, AJoinEndsTheDragAndCountsOneStepOnRelease) {
    Board board({"a...a", ".....", "b...b"});
    ASSERT_TRUE(board.draw.begin(board.at(0, 0)));
    for (int x = 1; x <= 4; ++x) board.draw.move(board.at(x, 0));
    EXPECT_TRUE(board.draw.isLinked());
    EXPECT_EQ(board.draw.stepCount(), 0);  // counted on release
    board.draw.move(board.at(4, 1));       // after the join nothing changes
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 1, 2, 3, 4}));
    const PathDragEnd end = board.draw.end();
    EXPECT_TRUE(end.joined);
    EXPECT_FALSE(end.won);
    EXPECT_EQ(board.draw.cells()[size_t(end.joinedCell)].x, 4);
    EXPECT_EQ(board.draw.stepCount(), 1);
    EXPECT_EQ(board.draw.lineCount(), 1);
    EXPECT_EQ(board.draw.lineLast(2), 3);
    for (int cell : board.draw.path(2)) EXPECT_TRUE(board.draw.cells()[size_t(cell)].tintVisible);
    // A release on the start endpoint leaves no path and no step.
    EXPECT_FALSE(board.drag({{0, 2}}).joined);
    EXPECT_TRUE(board.draw.path(3).empty());
    EXPECT_FALSE(board.draw.cells()[size_t(board.draw.cellAtMap(0, 2))].tintVisible);
}

TEST(PathDraw, MovingBackRetractsAndOtherMovesAreIgnored) {
    Board board({"a...a", ".....", "b...b"});
    ASSERT_TRUE(board.draw.begin(board.at(0, 0)));
    board.draw.move(board.at(1, 0));
    board.draw.move(board.at(2, 0));
    board.draw.move(board.at(2, 1));
    board.draw.move(board.at(2, 0));  // back one cell: retract
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(board.draw.headIndex(), 1);
    board.draw.move(board.at(3, 1));  // diagonal: nothing
    board.draw.move(board.at(4, 0));  // two cells away: nothing
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 1, 2}));
    board.draw.move(board.at(1, 0));  // back again
    board.draw.move(board.at(0, 0));  // back to the start
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0}));
    board.draw.move(board.at(0, 1));  // and out again: a new path from the start
    board.draw.move(board.at(0, 2));  // another colour's endpoint: not drawn
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 5}));
    EXPECT_FALSE(board.draw.isDrawing());
    board.draw.move(board.at(1, 1));  // drawable again
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 5, 6}));
    board.draw.move(board.at(1, 0));
    board.draw.move(board.at(0, 0));  // onto its own earlier cell that is not the previous: no loop
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 5, 6, 1}));
    board.draw.end();
    EXPECT_EQ(board.draw.lineLast(2), 2);
}

TEST(PathDraw, CrossingAPathCutsItAtTheCrossing) {
    Board board({"a...a", ".....", "b...b", "....."});
    EXPECT_TRUE(board.drag({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 0}}).joined);
    EXPECT_EQ(board.draw.lineCount(), 1);
    // b from the bottom left up across a's cell of link index 2 (the cell (2, 1)).
    EXPECT_FALSE(board.drag({{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}).joined);
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 5, 6}));
    EXPECT_EQ(board.draw.lineLast(2), 1);
    EXPECT_EQ(board.draw.lineCount(), 0);  // the joined pair was broken at once
    EXPECT_EQ(board.draw.stepCount(), 1);  // steps never go down
    EXPECT_FALSE(board.draw.isLineDone(2));
}

TEST(PathDraw, CrossingAPathNextToItsStartRemovesIt) {
    Board board({"b..b", "a..a"});
    EXPECT_TRUE(board.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).joined);
    ASSERT_TRUE(board.draw.begin(board.at(0, 1)));
    board.draw.move(board.at(1, 1));
    board.draw.move(board.at(1, 0));  // b's cell of link index 0
    EXPECT_TRUE(board.draw.path(3).empty());
    EXPECT_EQ(board.draw.lineLast(3), -1);
    EXPECT_EQ(board.draw.lineCount(), 0);
    for (const PathCell& cell : board.draw.cells())
        if (cell.y == 0) {
            EXPECT_TRUE(cell.lineColor == 0 || cell.x == 1);
        }
    board.draw.end();
}

TEST(PathDraw, TouchingAPathCellResumesAndUnjoins) {
    Board board({"a...a", ".....", "b...b"});
    board.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    ASSERT_EQ(board.draw.lineCount(), 1);
    ASSERT_TRUE(board.draw.begin(board.at(2, 0)));
    EXPECT_EQ(board.draw.lineCount(), 0);
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 1, 2}));
    board.draw.move(board.at(3, 0));
    board.draw.move(board.at(4, 0));
    EXPECT_TRUE(board.draw.end().joined);
    EXPECT_EQ(board.draw.stepCount(), 2);  // joined again: a second step
    // Touching either endpoint restarts the colour from there.
    ASSERT_TRUE(board.draw.begin(board.at(4, 0)));
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{4}));
    board.draw.move(board.at(4, 1));
    board.draw.move(board.at(3, 1));
    board.draw.end();
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{4, 9, 8}));
    EXPECT_EQ(board.draw.startBoard(2), board.draw.cellAtMap(4, 0));
}

TEST(PathDraw, LeavingTheBoardAreaStopsDrawingUntilBack) {
    Board board({"a...a", ".....", "....."});
    ASSERT_TRUE(board.draw.begin(board.at(0, 0)));
    board.draw.move(board.at(1, 0));
    const PathRect rect = board.draw.geometry().boardRect();
    board.draw.move({rect.x + 5, rect.y + rect.height + 40});  // above the board
    EXPECT_FALSE(board.draw.isDrawing());
    board.draw.move({rect.x + 5, rect.y + rect.height + 50});
    EXPECT_EQ(board.draw.markerOpacity(), 25);
    board.draw.move(board.at(2, 0));
    EXPECT_EQ(board.pathCells(2), (std::vector<int>{0, 1, 2}));
    board.draw.end();
    EXPECT_EQ(board.draw.markerOpacity(), 75);
}

TEST(PathDraw, ACancelledDragEndsLikeARelease) {
    Board board({"a...a", "....."});
    ASSERT_TRUE(board.draw.begin(board.at(0, 0)));
    for (int x = 1; x <= 4; ++x) board.draw.move(board.at(x, 0));
    const PathDragEnd end = board.draw.cancel();
    EXPECT_TRUE(end.joined && end.won);
    EXPECT_EQ(board.draw.currentColor(), 0);
    EXPECT_EQ(board.draw.lineLast(2), 3);
    EXPECT_EQ(board.draw.headIndex(), -1);
}

TEST(PathDraw, AColourHoldsAtMostOneHundredLinks) {
    std::vector<std::string> rows(14, std::string(12, '.'));
    rows[0][0] = 'a';
    rows[13][0] = 'a';
    Board board(rows);
    // A snake over the rows from the top left.
    std::vector<std::pair<int, int>> snake;
    for (int y = 0; y < 14; ++y)
        for (int k = 0; k < 12; ++k) snake.push_back({y % 2 == 0 ? k : 11 - k, y});
    ASSERT_TRUE(board.draw.begin(board.at(0, 0)));
    for (size_t i = 1; i < snake.size(); ++i)
        board.draw.move(board.at(snake[i].first, snake[i].second));
    EXPECT_EQ(board.draw.path(2).size(), 101u);
    EXPECT_EQ(board.draw.headIndex(), 99);
    board.draw.end();
    EXPECT_EQ(board.draw.lineLast(2), 99);
}

TEST(PathDraw, TheRewardedSolveCountsOneStepOverParOnce) {
    Board board({"a.a", "b.b"});
    EXPECT_TRUE(board.draw.solveByReward());
    EXPECT_EQ(board.draw.lineCount(), 2);
    EXPECT_EQ(board.draw.stepCount(), 3);
    EXPECT_TRUE(board.draw.isGameOver());
    EXPECT_FALSE(board.draw.solveByReward());  // already solved: nothing more
}

}  // namespace
}  // namespace path
