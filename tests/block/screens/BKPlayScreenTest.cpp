// The normal block puzzle screen: the layout of board, trough and score; picking a piece with
// its copy and the drop preview; drops with their clears, points and ticker; the refill; the
// kept game in the model; the end with its fill and the result screen; and the back button.

#include <gtest/gtest.h>

#include "engine/text/TextLabel.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/block/BKOver.h"
#include "shell/ShellConfig.h"
#include "tests/block/screens/BKScreenFixture.h"

namespace block::screentest {
namespace {

constexpr int kSingle = 18;   // one cell: mask column 2, mask row 3
constexpr int kColumn4 = 10;  // four cells in a column
constexpr int kRow4 = 11;     // four cells in a row
constexpr int kCross = 14;    // five cells

// The rules' anchor that puts a single cell on (column, row).
BKCell singleAt(int column, int row) {
    return {column - 2, row + 3};
}

// --- Layout ----------------------------------------------------------------------------------

// Cells column by column from the bottom, centred on the visible width and 100 above the
// middle; the darker boxes beside the centre box; the score two cells above the top row; the
// back button in the top-left corner; a kept trough at a fifth of the height.
TEST_F(BKScreens, BoardTroughAndScoreSitWhereTheyBelong) {
    BKGame* game = resume(std::vector<int>(kCellCount, 0), {kSingle, kColumn4, kRow4}, 37);
    ASSERT_NE(game, nullptr);
    const float W = visible().width, H = visible().height;
    const engine::Size w = game->cellAt(0, 0)->contentSize();
    EXPECT_FLOAT_EQ(game->margin(), (W - 9 * w.width) / 2);
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 9; ++row) {
            BKBoard* cell = game->cellAt(column, row);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(game->cells()[size_t(column * 9 + row)], cell);
            EXPECT_FLOAT_EQ(cell->position().x, game->margin() + w.width * column + w.width / 2);
            EXPECT_FLOAT_EQ(cell->position().y, H / 2 + 100 + w.height * (row - 4));
            const bool dark = isCheckeredBox(column, row);
            EXPECT_EQ(*cell->shownFrameName(), dark ? "bk_board2.png" : "bk_board1.png");
        }
    EXPECT_EQ(h().findAllByFrameName("bk_colLine.png").size(), 4u);
    EXPECT_EQ(h().findAllByFrameName("bk_rowLine.png").size(), 4u);
    EXPECT_EQ(game->scoreText()->text(), "37");
    EXPECT_FLOAT_EQ(game->scoreText()->position().y,
                    game->cellAt(0, 8)->position().y + 2 * w.height);
    const engine::Size back = game->backButton()->contentSize();
    EXPECT_FLOAT_EQ(game->backButton()->position().x, back.width / 2 + 16);
    EXPECT_FLOAT_EQ(game->backButton()->position().y, H - back.height / 2 - 16);
    EXPECT_FLOAT_EQ(game->backButton()->scale(), 0.95f);
    for (int slot = 0; slot < 3; ++slot) {
        BKNode* piece = game->pieceInSlot(slot);
        ASSERT_NE(piece, nullptr);
        const float nw = piece->contentSize().width;
        const float a = (W - 3 * nw) / 3;
        EXPECT_FLOAT_EQ(piece->position().x, a / 2 + slot * (a + nw) + nw / 2);
        EXPECT_FLOAT_EQ(piece->position().y, 0.2f * H);
        EXPECT_TRUE(piece->isMovable);
    }
}

// A fresh trough lies 300 below the bottom row, spread with three gaps, or four on a short
// screen.
TEST_F(BKScreens, AFreshTroughLiesBelowTheBoard) {
    BKGame* game = openGame();
    ASSERT_NE(game, nullptr);
    const float W = visible().width;
    for (int slot = 0; slot < 3; ++slot) {
        BKNode* piece = game->pieceInSlot(slot);
        ASSERT_NE(piece, nullptr);
        const float nw = piece->contentSize().width;
        const float f = (W - 3 * nw) / 3;
        EXPECT_FLOAT_EQ(piece->position().x, f / 2 + slot * (f + nw) + nw / 2);
        EXPECT_FLOAT_EQ(piece->position().y, game->cellAt(0, 0)->position().y - 300);
        EXPECT_EQ(model().bkTrough[slot], piece->blockType) << "kept at once";
    }
}

class BKShortScreen : public BKScreens {
  protected:
    BKShortScreen() : BKScreens({1000, 1800}) {}
};

TEST_F(BKShortScreen, AFreshTroughHasFourGaps) {
    ASSERT_TRUE(model().isShortScreen);
    BKGame* game = openGame();
    ASSERT_NE(game, nullptr);
    const float W = visible().width;
    for (int slot = 0; slot < 3; ++slot) {
        BKNode* piece = game->pieceInSlot(slot);
        const float nw = piece->contentSize().width;
        const float f = (W - 3 * nw) / 4;
        EXPECT_FLOAT_EQ(piece->position().x, f + slot * (f + nw) + nw / 2);
    }
}

// --- Picking and the preview ----------------------------------------------------------------

// A pick plays the button sound, hides the piece and shows its copy at board size beside the
// finger; the preview marks the cells under the copy only when every copy cell is over an
// empty cell. A release with no preview plays the miss and brings the piece back.
TEST_F(BKScreens, PickPreviewAndMiss) {
    std::vector<int> board(kCellCount, 0);
    board[4 * 9 + 4] = 1;  // column 4, row 4
    BKGame* game = resume(board, {kColumn4, kSingle, kRow4});
    BKNode* piece = game->pieceInSlot(0);
    const engine::Vec2 at = h().worldBox(piece).center();
    h().sounds().clearCalls();
    h().touches().down(0, at);
    h().step();
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    EXPECT_EQ(game->dragged(), piece);
    EXPECT_FALSE(piece->isVisible());
    ASSERT_EQ(game->copy().size(), 4u);
    // The copy's mask grid: its reference point at the piece's x + its width + the margin and
    // the piece's y + 0.75 of its width; each cell one board cell apart.
    const float nw = piece->contentSize().width;
    const engine::Size cw = game->copy().at(0)->contentSize();
    const engine::Vec2 ref{piece->position().x + nw + game->margin(),
                           piece->position().y + 0.75f * nw};
    for (size_t k = 0; k < 4; ++k) {
        BKSprite* cell = game->copy().at(k);
        EXPECT_FLOAT_EQ(cell->position().x, ref.x + cw.width * (cell->maskColumn - 5));
        EXPECT_FLOAT_EQ(cell->position().y, ref.y + cw.height * (5 - cell->maskRow));
        EXPECT_EQ(*cell->shownFrameName(), "bk_2.png");
    }
    EXPECT_TRUE(game->preview().empty());
    h().touches().up(0, at);
    h().step();
    EXPECT_EQ(played().back(), "bk_miss.mp3");
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(game->dragged(), nullptr);
    EXPECT_TRUE(game->copy().empty());
    EXPECT_EQ(game->play().board().occupiedCount(), 1);

    // Over column 4, rows 2 to 5, one copy cell lies on the block: no preview.
    const engine::Vec2 over = pickAndDrag(game, 0, 2, 5);
    EXPECT_TRUE(game->preview().empty());
    // One column to the left all four are over empty cells: marked and grey.
    const engine::Vec2 left = over - engine::Vec2{cw.width, 0};
    h().touches().move(0, left);
    h().step();
    ASSERT_EQ(game->preview().size(), 4u);
    for (int row = 2; row <= 5; ++row) {
        EXPECT_TRUE(game->cellAt(3, row)->isSelected);
        EXPECT_EQ(game->cellAt(3, row)->color(), BKBoard::kSelectedTint);
    }
    // Off the board's edge: gone again.
    h().touches().move(0, left - engine::Vec2{6 * cw.width, 0});
    h().step();
    EXPECT_TRUE(game->preview().empty());
    EXPECT_EQ(game->cellAt(3, 2)->color(), engine::Color::white());
    h().touches().up(0, left);
    h().step();
}

// --- Drops, clears and points ----------------------------------------------------------------

struct ClearCase {
    const char* name;
    std::vector<std::string> board;  // top row first
    int lines;
    int points;
};

class BKClears : public BKScreens, public ::testing::WithParamInterface<ClearCase> {};

// A single cell on (4, 0) completes a row; a row and a column; a row, a column and a box. The
// points tick in one every 0.01 s after half a second, into the score, the kept score and the
// total; every cleared cell is empty on the board and in the kept board.
TEST_P(BKClears, ASingleCellClearsAndScores) {
    const ClearCase& c = GetParam();
    model().bkTotalScore = 1000;
    BKGame* game = resume(keptBoard(c.board), {kSingle, kColumn4, kRow4}, 10);
    h().sounds().clearCalls();
    const BKCell a = singleAt(4, 0);
    drop(game, 0, a.column, a.row);
    EXPECT_EQ(played().front(), "item2.mp3");
    EXPECT_EQ(timesPlayed("bk_place.mp3"), 1u);
    EXPECT_EQ(timesPlayed("bk_clear.mp3"), 0u);
    h().advance(0.12);
    EXPECT_EQ(timesPlayed("bk_clear.mp3"), 1u) << "0.1 s after the drop";
    EXPECT_EQ(game->play().board().occupiedCount(), 0) << "every block was in a cleared line";
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(model().bkBoard[row * 9 + column],
                      game->play().board().isOccupied(column, row) ? 1 : 0);
    EXPECT_EQ(model().bkTrough[0], kEmptySlot);
    EXPECT_EQ(game->pieceInSlot(0), nullptr);

    h().advance(0.35);  // 0.47 s after the drop: nothing yet
    EXPECT_EQ(game->shownScore(), 10);
    h().advance(0.05 + 0.01 * c.points + 0.02);
    EXPECT_EQ(game->shownScore(), 10 + c.points);
    EXPECT_EQ(game->scoreText()->text(), std::to_string(10 + c.points));
    EXPECT_EQ(model().bkScore, 10 + c.points);
    EXPECT_EQ(model().bkTotalScore, 1000 + c.points);
    EXPECT_EQ(game->owedPoints(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BKClears,
    ::testing::Values(ClearCase{"Row",
                                {".........", ".........", ".........", ".........", ".........",
                                 ".........", ".........", ".........", "####.####"},
                                1,
                                20},
                      ClearCase{"RowAndColumn",
                                {"....#....", "....#....", "....#....", "....#....", "....#....",
                                 "....#....", "....#....", "....#....", "####.####"},
                                2,
                                52},
                      ClearCase{"RowColumnAndBox",
                                {"....#....", "....#....", "....#....", "....#....", "....#....",
                                 "....#....", "...###...", "...###...", "####.####"},
                                3,
                                84}),
    [](const auto& info) { return std::string(info.param.name); });

// A piece that clears nothing is worth its cells, one every 0.1 s after half a second; a drop
// 0.6 s after a 52-point clear still brings every point of both in.
TEST_F(BKScreens, PointsOfADropThatClearsNothingAndOfDropsInARow) {
    BKGame* game = resume(std::vector<int>(kCellCount, 0), {kCross, kSingle, kRow4});
    drop(game, 0, 0, 8);
    h().advance(0.5 + 0.1 * 2 + 0.01);
    EXPECT_EQ(game->shownScore(), 3);
    h().advance(0.5);
    EXPECT_EQ(game->shownScore(), 5);

    game = resume(keptBoard({"....#....", "....#....", "....#....", "....#....", "....#....",
                             "....#....", "....#....", "....#....", "####.####"}),
                  {kSingle, kRow4, kColumn4}, 0);
    const BKCell a = singleAt(4, 0);
    drop(game, 0, a.column, a.row);
    h().advance(0.6);
    EXPECT_LT(game->shownScore(), 52);
    drop(game, 1, 0, 11);  // four cells along the top row: nothing clears
    h().advance(0.5 + 0.1 * 60);
    EXPECT_EQ(game->shownScore(), 56);
    EXPECT_EQ(model().bkScore, 56);
}

// The third drop of a trough brings three new pieces at once, kept and tested against the
// board after the clear.
TEST_F(BKScreens, TheLastPieceOfATroughBringsThreeNewOnes) {
    engine::Random::instance().seedU32(3);
    BKGame* game = resume(std::vector<int>(kCellCount, 0), {kSingle, kSingle, kSingle});
    for (int slot = 0; slot < 3; ++slot) {
        const BKCell a = singleAt(slot * 3, 4);
        drop(game, slot, a.column, a.row);
    }
    ASSERT_EQ(game->troughPieces().size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        BKNode* piece = game->pieceInSlot(slot);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(model().bkTrough[slot], piece->blockType);
        EXPECT_EQ(piece->blockType, game->play().slotType(slot));
        EXPECT_FLOAT_EQ(piece->position().y, game->cellAt(0, 0)->position().y - 300);
        EXPECT_TRUE(piece->isMovable);
    }
    EXPECT_EQ(game->play().board().occupiedCount(), 3);
}

// --- The end ---------------------------------------------------------------------------------

// Rows 1 to 8 hold lone holes (no two touch along a row or column), row 0 one hole at column 4;
// a column of four fits nowhere, even after row 0 clears.
std::vector<int> loneHoles() {
    std::vector<int> board(kCellCount, 1);
    board[4] = 0;
    for (int row = 1; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
            if ((column + row) % 3 == 0) board[size_t(row * 9 + column)] = 0;
    return board;
}

// The drop after which no piece fits ends the game a second later even while points still tick
// in: they are credited at once when the fill starts, the kept game ends, the board fills up
// cell by cell and the result screen follows through a fade. It shows the kept score and the
// final board with the piece left dimmed, posts the total and asks for an interstitial.
TEST_F(BKScreens, NoFitEndsTheGameAndTheResultFollows) {
    model().bkTotalScore = 500;
    BKGame* game = resume(loneHoles(), {kSingle, kSingle, kColumn4}, 100);
    EXPECT_FALSE(game->pieceInSlot(2)->isMovable);
    EXPECT_EQ(game->pieceInSlot(2)->cellSprites.at(0)->opacity(), BKNode::kNoFitOpacity);
    const BKCell a = singleAt(4, 0);
    drop(game, 0, a.column, a.row);  // row 0 clears: 20 points
    h().advance(0.1);
    const BKCell b = singleAt(2, 1);
    drop(game, 1, b.column, b.row);  // clears nothing: 1 point more
    EXPECT_TRUE(game->ending());
    const std::vector<int> finalBoard(model().bkBoard, model().bkBoard + kCellCount);

    h().advance(0.98);
    EXPECT_TRUE(model().isBKContinue);
    EXPECT_LT(game->shownScore(), 121) << "still ticking";
    h().advance(0.04);
    EXPECT_FALSE(model().isBKContinue);
    EXPECT_EQ(game->shownScore(), 121);
    EXPECT_EQ(model().bkScore, 121);
    EXPECT_EQ(model().bkTotalScore, 521);

    h().sounds().clearCalls();
    h().advance(0.25 + 80 * 0.02 - 0.08);
    EXPECT_EQ(std::vector<int>(model().bkBoard, model().bkBoard + kCellCount), finalBoard)
        << "the fill changes only the screen";
    EXPECT_EQ(running<BKGame>(), game);
    h().advance(0.1);
    EXPECT_EQ(timesPlayed("bk_place.mp3"), 21u);  // steps 0, 4, ..., 80
    ASSERT_FALSE(h().screenChanges().empty());
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    EXPECT_DOUBLE_EQ(h().screenChanges().back().duration, 0.5);
    h().advance(0.6);
    BKOver* over = running<BKOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->scoreText()->text(), "Score 121");
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 9; ++row)
            EXPECT_EQ(over->cells()[size_t(column * 9 + row)]->isOccupied,
                      finalBoard[size_t(row * 9 + column)] == 1);
    auto pieces = h().findAll<BKNode>(over->panel());
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->blockType, kColumn4);
    EXPECT_EQ(pieces[0]->cellSprites.at(0)->opacity(), BKNode::kNoFitOpacity);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
    ASSERT_EQ(h().host().count(shell::config::kActivityClass, "upLoadScore"), 1u);
    EXPECT_EQ(h().host().calls().back().args,
              (std::vector<engine::HostArg>{521, std::string("playshelf_block")}));
    h().advance(0.5);
    EXPECT_EQ(timesPlayed("bk_over.mp3"), 1u);
    keepShot("over");

    // Its new button starts an empty board.
    tapNode(h().findByText("New Game"));
    h().advance(0.6);
    BKGame* fresh = running<BKGame>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->play().board().occupiedCount(), 0);
    EXPECT_EQ(fresh->shownScore(), 0);
    EXPECT_TRUE(model().isBKContinue);
}

// A game kept a moment before its end resumes where nothing fits: it ends on its own. Kept
// pieces that are no piece type are dropped with a log line, and the model holds the mended
// trough.
TEST_F(BKScreens, AKeptGameWithNothingThatFitsEndsAndDamagedPiecesAreDropped) {
    BKGame* game = resume(loneHoles(), {43, -5, kColumn4}, 7);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->troughPieces().size(), 1u);
    EXPECT_EQ(model().bkTrough[0], kEmptySlot);
    EXPECT_EQ(model().bkTrough[1], kEmptySlot);
    EXPECT_EQ(model().bkTrough[2], kColumn4);
    EXPECT_TRUE(game->ending());
    h().advance(1.05);
    EXPECT_FALSE(model().isBKContinue);
    h().advance(2.5);
    EXPECT_NE(running<BKOver>(), nullptr);
}

// Nothing readable in the kept trough: a fresh one, kept, so the game goes on.
TEST_F(BKScreens, AKeptTroughWithNoPieceIsDrawnAfresh) {
    BKGame* game = resume(std::vector<int>(kCellCount, 0), {99, 99, -7});
    ASSERT_EQ(game->troughPieces().size(), 3u);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(model().bkTrough[slot], game->play().slotType(slot));
    EXPECT_FALSE(game->ending());
}

// --- Leaving ---------------------------------------------------------------------------------

// The back button goes to the title screen through a fade; the game stays resumable and the
// points still owed are credited at once.
TEST_F(BKScreens, BackKeepsTheGameAndCreditsOwedPoints) {
    model().returnCount = 2;
    BKGame* game =
        resume(keptBoard({".........", ".........", ".........", ".........", ".........",
                          ".........", ".........", ".........", "####.####"}),
               {kSingle, kRow4, kColumn4}, 5);
    const BKCell a = singleAt(4, 0);
    drop(game, 0, a.column, a.row);
    h().sounds().clearCalls();
    tapNode(game->backButton());
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    h().advance(0.6);
    EXPECT_NE(running<BKMenu>(), nullptr);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    EXPECT_TRUE(model().isBKContinue);
    EXPECT_EQ(model().bkScore, 25);
    EXPECT_EQ(model().returnCount, 2);
}

}  // namespace
}  // namespace block::screentest
