/*
 * Tests the rules of four in a row without any screen: the board first, then a whole match. Boards
 * are written as six strings with the top row first, '0' for an empty cell and the player's digit
 * for a disc, and parsed by FourGrid::fromRows. The board tests cover landing, refusal, taking
 * back and the search for a line through one given disc. The match tests feed columns to FourMatch
 * in order, letting it decide whose disc falls, and read back the turn, the result and the undone
 * moves.
 */
#include <gtest/gtest.h>

#include "games/four/rules/FourGrid.h"
#include "games/four/rules/FourMatch.h"

namespace four {
namespace {

// A picture that doesn't parse is recorded as a failure and replaced by an empty board, so later
// failures in the same test may only follow from that. EXPECT is used because gtest's ASSERT
// macros need a function returning void.
FourGrid grid(const std::vector<std::string>& rows) {
    auto parsed = FourGrid::fromRows(rows);
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(FourGrid{});
}

TEST(FourGrid, DropLandsInTheLowestEmptyCellAndTakeBackRestores) {
    FourGrid board;
    // The result is the landing row counted from the top, so 5 is the bottom row of six and the
    // next disc in the column gets 4.
    EXPECT_EQ(board.drop(3, 1), 5);
    EXPECT_EQ(board.emptyInColumn(3), 5);
    EXPECT_EQ(board.drop(3, 2), 4);
    // With discs in rows 5 and 4, only row 3 can take the next one. Row 4 is occupied, and row -1
    // must be answered with false although it is no row at all.
    EXPECT_TRUE(board.isPlayable(3, 3));
    EXPECT_FALSE(board.isPlayable(4, 3));
    EXPECT_FALSE(board.isPlayable(-1, 3));
    EXPECT_TRUE(board.takeBack(3));
    EXPECT_TRUE(board.takeBack(3));
    // Two discs went in, so the third call finds an empty column and reports false instead of
    // changing anything.
    EXPECT_FALSE(board.takeBack(3));
    EXPECT_EQ(board, FourGrid{});
}

TEST(FourGrid, FullOrMissingColumnTakesNoDisc) {
    FourGrid board;
    // The players alternate, 1,2,1,2,1,2. ASSERT_TRUE tests whether the optional holds a row, so
    // the last drop passes although it lands in row 0.
    for (int k = 0; k < kRows; ++k) ASSERT_TRUE(board.drop(0, 1 + k % 2));
    const FourGrid before = board;
    EXPECT_EQ(board.drop(0, 1), std::nullopt);
    EXPECT_EQ(board.drop(-1, 1), std::nullopt);
    EXPECT_EQ(board.drop(7, 1), std::nullopt);
    // Column 1 exists and is empty here; it is player 3 that gets refused.
    EXPECT_EQ(board.drop(1, 3), std::nullopt);
    EXPECT_EQ(board.landingRow(0), -1);
    EXPECT_EQ(board, before);
}

TEST(FourGrid, FromRowsRefusesFloatingDiscsAndBadShapes) {
    std::vector<std::string> rows(6, "0000000");
    rows[4] = "1000000";  // nothing below it
    EXPECT_FALSE(FourGrid::fromRows(rows));
    EXPECT_FALSE(FourGrid::fromRows({"0000000"}));
    // The floating disc is removed first, so that the digit 3 is the only reason left for a
    // refusal.
    rows[4] = "0000000";
    rows[5] = "0030000";
    EXPECT_FALSE(FourGrid::fromRows(rows));
    rows[5] = "0001000";
    const auto parsed = FourGrid::fromRows(rows);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->rows(), rows);
    // The free cells per column must follow from the picture: one disc in column 3 leaves 5.
    EXPECT_EQ(parsed->emptyInColumn(3), 5);
}

struct LineCase {
    const char* name;
    std::vector<std::string> rows;
    FourCell last;  // the disc just dropped
    int length;     // cells of the line, 0 for none
};

class FourWinLine : public ::testing::TestWithParam<LineCase> {};

// Player 1 is the one asked about in each case. The two queries must agree: completesLine is true
// exactly when winLine returns cells. The returned line starts with the disc just dropped,
// wherever in the line it lies.
TEST_P(FourWinLine, FindsTheLineThroughTheLastDisc) {
    const LineCase& c = GetParam();
    const FourGrid board = grid(c.rows);
    const auto line = board.winLine(1, c.last.row, c.last.column);
    EXPECT_EQ(static_cast<int>(line.size()), c.length) << board;
    EXPECT_EQ(board.completesLine(1, c.last.row, c.last.column), c.length > 0);
    for (const FourCell& cell : line) EXPECT_EQ(board.at(cell.row, cell.column), 1) << cell;
    if (!line.empty()) {
        EXPECT_EQ(line.front(), c.last);
    }
}

// The last disc may lie inside its line, so both directions count: in AcrossOfFive, column 3 has
// two neighbours on the left and two on the right, and all 1 + 2 + 2 = 5 cells are returned. A gap
// or an opponent's disc ends the count. ThreeAndAGap therefore stays at three despite the disc in
// column 5, and BrokenByOpponent finds only columns 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Directions, FourWinLine,
    ::testing::Values(LineCase{"AcrossMiddle",
                               {"0000000", "0000000", "0000000", "0000000", "0000000", "0111122"},
                               {5, 3},
                               4},
                      LineCase{"AcrossOfFive",
                               {"0000000", "0000000", "0000000", "0000000", "0000000", "2111112"},
                               {5, 3},
                               5},
                      LineCase{"Down",
                               {"0000000", "0000000", "0001000", "0001000", "0001000", "0001200"},
                               {2, 3},
                               4},
                      LineCase{"Rising",
                               {"0000000", "0000000", "0000100", "0001200", "0012200", "0122200"},
                               {3, 3},
                               4},
                      LineCase{"Falling",
                               {"0000000", "0000000", "1000000", "2100000", "2210000", "2221000"},
                               {2, 0},
                               4},
                      LineCase{"ThreeAndAGap",
                               {"0000000", "0000000", "0000000", "0000000", "0000000", "1110100"},
                               {5, 2},
                               0},
                      LineCase{"BrokenByOpponent",
                               {"0000000", "0000000", "0000000", "0000000", "0000000", "1121100"},
                               {5, 4},
                               0},
                      LineCase{"DownSeesOnlyBelow",
                               {"0000000", "0000000", "0001000", "0001000", "0001000", "0002000"},
                               {2, 3},
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FourMatch, TurnsPassAndAWinEndsTheGame) {
    FourMatch match(false, 1);
    // Player 1 takes columns 0, 1 and 2 of the bottom row while player 2 stacks three discs in
    // column 6, so nobody has four before the seventh drop.
    for (int column : {0, 6, 1, 6, 2, 6}) {
        const auto drop = match.drop(column);
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->result, FourResult::None);
    }
    EXPECT_EQ(match.currentPlayer(), 1);
    const auto win = match.drop(3);
    ASSERT_TRUE(win);
    EXPECT_EQ(win->result, FourResult::Player1Won);
    EXPECT_EQ(win->winLine.size(), 4u);
    EXPECT_TRUE(match.isOver());
    // Column 5 is empty, so this drop is refused only because the match is over; undo is closed
    // for the same reason.
    EXPECT_FALSE(match.drop(5));
    EXPECT_FALSE(match.canUndo());
}

TEST(FourMatch, ReleaseOverAFullColumnKeepsThePlayer) {
    FourMatch match(false, 2);
    // Six alternating discs make no four and bring the turn back to player 2. The refused drop
    // that follows must not pass it on.
    for (int k = 0; k < kRows; ++k) ASSERT_TRUE(match.drop(0));
    EXPECT_EQ(match.currentPlayer(), 2);
    EXPECT_FALSE(match.drop(0));
    EXPECT_EQ(match.currentPlayer(), 2);
}

// Columns in pairs 0-1, 2-3, 4-5 filled 1,2,1,2.. then 2,1,..: no line anywhere.
std::vector<int> drawingOrder() {
    // Swapping the order halfway keeps vertical runs at three: column 0 reads 1,1,1,2,2,2 from the
    // bottom. Each pair uses twelve discs, so player 1 also opens the next pair.
    std::vector<int> order;
    for (int pair : {0, 2, 4}) {
        for (int k = 0; k < 3; ++k) order.insert(order.end(), {pair, pair + 1});
        for (int k = 0; k < 3; ++k) order.insert(order.end(), {pair + 1, pair});
    }
    for (int k = 0; k < kRows; ++k) order.push_back(6);
    return order;
}

TEST(FourMatch, AFullBoardWithoutALineIsADraw) {
    FourMatch match(false, 1);
    const auto order = drawingOrder();
    std::optional<FourDrop> drop;
    for (int column : order) {
        // The match must stay open up to the 42nd drop; an accidental line would stop the test
        // here, naming the position.
        ASSERT_FALSE(match.isOver()) << match;
        drop = match.drop(column);
        ASSERT_TRUE(drop) << column;
    }
    EXPECT_EQ(drop->result, FourResult::Draw) << match;
    EXPECT_TRUE(match.grid().isFull());
}

TEST(FourGrid, TheLastCellCanCompleteALine) {
    // Last cell (0,6); player 1 holds (0,3)..(0,5).
    auto board =
        FourGrid::fromRows({"1221110", "2112221", "1221112", "2112221", "1221112", "2112221"});
    ASSERT_TRUE(board);
    FourGrid filled = *board;
    ASSERT_TRUE(filled.drop(6, 1));
    // The board is full and holds a line at once, so a full board alone doesn't mean a draw.
    EXPECT_TRUE(filled.isFull());
    EXPECT_EQ(filled.winLine(1, 0, 6).size(), 4u);
}

TEST(FourMatch, OnePlayerUndoTakesBackTheReplyAndTheMoveBeforeIt) {
    FourMatch match(true, 1);
    ASSERT_TRUE(match.drop(3));
    EXPECT_FALSE(match.canUndo());  // the computer is to move
    ASSERT_TRUE(match.drop(4));
    const auto taken = match.undo();
    ASSERT_EQ(taken.size(), 2u);
    // The moves come back latest first, the computer's reply before the user's own disc.
    EXPECT_EQ(taken[0], (FourMove{2, {5, 4}}));
    EXPECT_EQ(taken[1], (FourMove{1, {5, 3}}));
    EXPECT_EQ(match.grid(), FourGrid{});
    EXPECT_EQ(match.currentPlayer(), 1);
    EXPECT_TRUE(match.undo().empty());
}

TEST(FourMatch, OnePlayerUndoWithOnlyTheComputersFirstDiscDoesNothing) {
    // The only disc is the computer's, with no user move before it to return to, so undo gives
    // back nothing and the disc stays.
    FourMatch match(true, 2);
    ASSERT_TRUE(match.drop(5));
    EXPECT_EQ(match.currentPlayer(), 1);
    EXPECT_TRUE(match.undo().empty());
    EXPECT_EQ(match.grid().discCount(), 1);
}

TEST(FourMatch, TwoPlayerUndoGivesTheMoveBackToWhoMadeIt) {
    FourMatch match(false, 2);
    EXPECT_TRUE(match.undo().empty());
    ASSERT_TRUE(match.drop(1));
    ASSERT_TRUE(match.drop(1));
    EXPECT_EQ(match.currentPlayer(), 2);
    // Player 2 opened in column 1, so player 1's disc lies above it in row 4. Each undo takes one
    // disc and returns the turn to its owner.
    EXPECT_EQ(match.undo(), (std::vector<FourMove>{{1, {4, 1}}}));
    EXPECT_EQ(match.currentPlayer(), 1);
    EXPECT_EQ(match.undo(), (std::vector<FourMove>{{2, {5, 1}}}));
    EXPECT_EQ(match.currentPlayer(), 2);
    EXPECT_EQ(match.grid(), FourGrid{});
}

TEST(FourMatch, AnUnsetStarterMeansPlayerOne) {
    EXPECT_EQ(FourMatch(false, 0).currentPlayer(), 1);
    EXPECT_EQ(FourMatch(true, 2).currentPlayer(), 2);
}

}  // namespace
}  // namespace four
