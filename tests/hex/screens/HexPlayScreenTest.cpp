// The hexagon play screen: its layout, picking and dragging a piece, placing it whole or
// sending it back, clearing lines with their sounds and effects, and the score's count-up.

#include <gtest/gtest.h>

#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/hex/HexLayout.h"
#include "games/hex/rules/HexScoreText.h"
#include "tests/hex/screens/HexScreenFixture.h"

namespace hex::screentest {
namespace {

// --- Layout and a new game ----------------------------------------------------------------

// The first visit starts a new game: 61 empty cells on the board's spacing, centred across,
// three pieces sliding in from the left, from below and from the right, each stored, the
// kept board emptied and the score at 0; only the pause button shows.
TEST_F(HexScreens, ANewGameLaysOutTheBoardAndSlidesInThreePieces) {
    ASSERT_TRUE(model().isHexNew);
    HexGame* game = open();
    ASSERT_NE(game, nullptr);
    const float W = visible().width;
    const float H = visible().height;

    ASSERT_EQ(game->cells().size(), size_t(kHexCellCount));
    HexBoard* middle = game->cellAt({4, 4});
    ASSERT_NE(middle, nullptr);
    const engine::Size hexagon = middle->contentSize();
    const float s = hexagon.width - 34;
    const float v = hexagon.height - 64;
    EXPECT_FLOAT_EQ(middle->position().x, W / 2);
    EXPECT_FLOAT_EQ(middle->position().y, H / 2 + 512 - 4 * v);
    EXPECT_FLOAT_EQ(game->cellAt({0, 0})->position().x, (W - 4 * s) / 2);
    EXPECT_FLOAT_EQ(game->cellAt({8, 4})->position().x, 4 * s + (W - 4 * s) / 2 - 4 * s);
    for (HexBoard* cell : game->cells()) {
        EXPECT_FALSE(cell->isFilled);
        EXPECT_EQ(cell->opacity(), HexBoard::kEmptyOpacity);
        EXPECT_EQ(cell->color(), engine::Color::white());
        EXPECT_FLOAT_EQ(cell->scale(), HexBoard::kScale);
    }
    // Neighbouring hit rectangles share their edges.
    const engine::Rect a = cellHitRect(game->cellAt({4, 4})->position(), hexagon);
    const engine::Rect b = cellHitRect(game->cellAt({4, 5})->position(), hexagon);
    EXPECT_FLOAT_EQ(a.maxX(), b.minX());

    // Pieces start off the screen and reach their slots in 0.15 s.
    ASSERT_EQ(game->trough().size(), 3u);
    const float y = game->slotY();
    EXPECT_LT(game->blockInSlot(0)->position().x, 0);
    EXPECT_LT(game->blockInSlot(1)->position().y, 0);
    EXPECT_GT(game->blockInSlot(2)->position().x, W);
    h().advance(0.15);
    for (int k = 0; k < 3; ++k) {
        HexBlock* block = game->blockInSlot(k);
        EXPECT_FLOAT_EQ(block->position().x, W / 2 + (k - 1) * (W / 3 - 16));
        EXPECT_FLOAT_EQ(block->position().y, y);
        EXPECT_EQ(block->opacity(), 0);
        EXPECT_EQ(block->blockType, game->play().typeIn(k));
        EXPECT_EQ(block->childCount(), shapeOf(block->blockType).size());
        EXPECT_TRUE(block->canPlace);
        EXPECT_EQ(model().hexTrough[k], block->blockType);
    }
    EXPECT_FLOAT_EQ(y, game->cellAt({8, 8})->position().y - 386);

    EXPECT_FALSE(model().isHexNew);
    for (int32_t element : model().hexBoard) EXPECT_EQ(element, -1);
    EXPECT_EQ(model().hexScore, 0);
    EXPECT_EQ(game->scoreText()->text(), "0");
    EXPECT_TRUE(h().isShown(game->pauseButton()));
    EXPECT_FALSE(h().isShown(game->homeButton()));
    auto* menu = h().findByName(HexGame::kMenuName);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->zOrder(), 1);
    // The new game is in the store at once.
    EXPECT_EQ(store().peek("isHexNew"), 0);
    EXPECT_EQ(stored("hexTrough1"), game->play().typeIn(1));
    EXPECT_EQ(stored("hexBoard40"), -1);
}

// On a tall phone and on a short (4:3) screen with its wider design, everything shows inside
// the screen: the bar above the board, the board above the trough, the pieces apart.
struct FrameCase {
    engine::Size frame;
    engine::Size design;
};

class HexFrames : public HexScreens, public ::testing::WithParamInterface<FrameCase> {
  protected:
    HexFrames() : HexScreens(GetParam().frame) {
        engine::ScreenRunner::instance().setDesignResolution(GetParam().design.width,
                                                             GetParam().design.height);
    }
};

TEST_P(HexFrames, EverythingFitsTheScreenInItsOrder) {
    HexGame* game = resume(HexGrid(), {7, 8, 6});
    const engine::Rect screen{0, 0, visible().width, visible().height};
    auto inside = [&](engine::Node* node) {
        const engine::Rect box = h().worldBox(node);
        return box.minX() >= 0 && box.maxX() <= screen.maxX() && box.minY() >= 0 &&
               box.maxY() <= screen.maxY();
    };
    EXPECT_TRUE(inside(game->scoreText()));
    EXPECT_TRUE(inside(game->pauseButton()));
    float boardTop = 0, boardBottom = screen.maxY();
    for (HexBoard* cell : game->cells()) {
        EXPECT_TRUE(inside(cell)) << cell->cell();
        boardTop = std::max(boardTop, h().worldBox(cell).maxY());
        boardBottom = std::min(boardBottom, h().worldBox(cell).minY());
    }
    EXPECT_LT(boardTop, h().worldBox(game->highText()).minY());
    EXPECT_LT(boardTop, h().worldBox(game->pauseButton()).minY());
    for (int k = 0; k < 3; ++k) {
        HexBlock* block = game->blockInSlot(k);
        EXPECT_TRUE(inside(block)) << k;
        EXPECT_LT(h().worldBox(block).maxY(), boardBottom);
        for (engine::Node* hexagon : block->children()) EXPECT_TRUE(inside(hexagon)) << k;
        if (k > 0) {
            EXPECT_LT(h().worldBox(game->blockInSlot(k - 1)).maxX(), h().worldBox(block).minX());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, HexFrames,
                         ::testing::Values(FrameCase{{1080, 2340}, shell::kDesignSize},
                                           FrameCase{{1536, 2048}, shell::kShortDesignSize}));

// The high score sits right of the score's centre and its icon left of it, further out as
// the number grows.
TEST_F(HexScreens, TheHighScoreRowMovesOutAsTheNumberGrows) {
    struct Case {
        int32_t high;
        const char* text;
        float label;
        float icon;
    };
    for (const Case& c : {Case{0, "0", 24, -24}, Case{4096, "4 096", 32, -58},
                          Case{1234567, "1 234 567", 36, -98}}) {
        SCOPED_TRACE(c.high);
        model().hexHigh = c.high;
        model().isHexNew = true;
        HexGame* game = open();
        engine::TextLabel* score = game->scoreText();
        EXPECT_EQ(game->highText()->text(), c.text);
        EXPECT_FLOAT_EQ(game->highText()->scale(), 0.4f);
        const float y = score->position().y - 0.75f * score->contentSize().height;
        EXPECT_FLOAT_EQ(game->highText()->position().x, score->position().x + c.label);
        EXPECT_FLOAT_EQ(game->highText()->position().y, y);
        EXPECT_FLOAT_EQ(game->highSprite()->position().x, score->position().x + c.icon);
        EXPECT_FLOAT_EQ(game->highSprite()->position().y, y + 6);
    }
}

// --- Dragging and placing -----------------------------------------------------------------

// A drag lights up the cells under the copy in the piece's colour; the release fills them,
// keeps them in the model and the store, counts 40 points in over half a second with the
// points floating up from the first cell, and slides a new piece into the emptied slot.
TEST_F(HexScreens, ADragPlacesThePieceWholeAndRefillsItsSlot) {
    HexGame* game = resume(HexGrid(), {24, 2, 7});
    h().sounds().clearCalls();
    const HexCell anchor{3, 3};  // type 2 covers (5,5) (5,6) (6,5) (6,6)
    const std::vector<HexCell> cells = {{5, 5}, {5, 6}, {6, 5}, {6, 6}};

    const engine::Vec2 at = pickAndDrag(game, 1, anchor);
    EXPECT_EQ(played(), std::vector<std::string>{"hex_pick.mp3"});
    EXPECT_FALSE(game->blockInSlot(1)->isVisible());
    ASSERT_EQ(game->dragCopy().size(), 4u);
    EXPECT_EQ(h().findAllByFrameName("hex_3.png").size(), 4u);
    ASSERT_EQ(game->targets().size(), 4u);
    for (size_t k = 0; k < cells.size(); ++k) {
        HexBoard* cell = game->targets().at(k);
        EXPECT_EQ(cell->cell(), cells[k]);
        EXPECT_TRUE(cell->isSelected);
        EXPECT_EQ(cell->opacity(), HexBoard::kTargetOpacity);
        EXPECT_EQ(cell->color(), pieceColor(2));
    }
    EXPECT_EQ(game->cellAt({4, 4})->opacity(), HexBoard::kEmptyOpacity);

    h().touches().up(0, at);
    h().step();
    EXPECT_EQ(played(), (std::vector<std::string>{"hex_pick.mp3", "hex_place.mp3"}));
    EXPECT_TRUE(game->dragCopy().empty());
    EXPECT_TRUE(h().findAllByFrameName("hex_3.png").empty());
    for (HexCell cell : cells) {
        SCOPED_TRACE(cell);
        HexBoard* board = game->cellAt(cell);
        EXPECT_TRUE(board->isFilled);
        EXPECT_EQ(board->opacity(), 255);
        EXPECT_EQ(board->color(), pieceColor(2));
        EXPECT_EQ(model().hexBoard[storedIndex(cell)], 2);
        EXPECT_EQ(stored("hexBoard" + std::to_string(storedIndex(cell))), 2);
        EXPECT_TRUE(game->play().grid().isFilled(cell));
    }
    EXPECT_EQ(game->play().grid().filledCount(), 4);

    // The new piece comes up from below into slot 1; the old one is gone.
    HexBlock* fresh = game->blockInSlot(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_LT(fresh->position().y, game->slotY());
    EXPECT_EQ(game->trough().size(), 3u);
    EXPECT_EQ(model().hexTrough[1], fresh->blockType);
    EXPECT_EQ(stored("hexTrough1"), fresh->blockType);

    // The floating points and the count-up: not at once, all of it within half a second.
    engine::Node* hint = h().findByText("40");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->position(), game->cellCentre(cells[0]));
    h().advance(0.25);
    EXPECT_GT(game->shownScore(), 0);
    EXPECT_LT(game->shownScore(), 40);
    h().advance(0.3);
    EXPECT_EQ(game->shownScore(), 40);
    EXPECT_EQ(model().hexScore, 40);
    EXPECT_EQ(model().hexHigh, 40);
    EXPECT_EQ(game->scoreText()->text(), "40");
    EXPECT_EQ(stored("hexScore"), 40);
    EXPECT_FLOAT_EQ(fresh->position().y, game->slotY());
    // The points text is gone after 0.9 s; the score label is what shows "40" now.
    h().advance(0.4);
    EXPECT_EQ(h().findByText("40"), game->scoreText());
}

// Releases that place nothing: without moving, with a hexagon over a filled cell, partly off
// the board, and back off the board after lighting cells up. The piece shows in its slot
// again with the miss sound and nothing changes.
TEST_F(HexScreens, AReleaseThatFitsNowhereSendsThePieceBack) {
    struct Case {
        const char* what;
        HexCell anchor;
        bool move;
    };
    const HexGrid grid = gridOf({".....", "......", ".......", "........", "....n....", "........",
                                 ".......", "......", "....."});
    for (const Case& c : {Case{"without moving", {0, 0}, false},
                          Case{"over a filled cell", {2, 1}, true},  // (4, 4) is filled
                          Case{"partly off the board", {-2, 1}, true}}) {
        SCOPED_TRACE(c.what);
        HexGame* game = resume(grid, {13, 13, 13});
        h().sounds().clearCalls();
        engine::Vec2 at;
        if (c.move) {
            at = pickAndDrag(game, 0, c.anchor);
        } else {
            at = h().worldBox(game->blockInSlot(0)).center();
            h().touches().down(0, at);
            h().step();
        }
        EXPECT_TRUE(game->targets().empty());
        for (HexBoard* cell : game->cells()) {
            if (!cell->isFilled) {
                EXPECT_EQ(cell->opacity(), HexBoard::kEmptyOpacity);
            }
        }
        h().touches().up(0, at);
        h().step();
        EXPECT_EQ(played(), (std::vector<std::string>{"hex_pick.mp3", "hex_miss.mp3"}));
        EXPECT_TRUE(game->blockInSlot(0)->isVisible());
        EXPECT_EQ(game->picked(), nullptr);
        EXPECT_TRUE(game->dragCopy().empty());
        EXPECT_EQ(game->play().grid(), grid);
        EXPECT_EQ(game->shownScore(), 0);
    }

    // Over the board, then off it again: the last position counts.
    HexGame* game = resume(HexGrid(), {24, 24, 24});
    pickAndDrag(game, 0, {4, 2});
    EXPECT_EQ(game->targets().size(), 1u);
    h().touches().move(0, {visible().width / 2, visible().height - 40});
    h().step();
    EXPECT_TRUE(game->targets().empty());
    EXPECT_EQ(game->cellAt({6, 4})->opacity(), HexBoard::kEmptyOpacity);
    h().touches().up(0, {visible().width / 2, visible().height - 40});
    h().step();
    EXPECT_EQ(game->play().grid(), HexGrid());
}

// A touch the platform cancels, a second finger and a press of the pause button during a
// drag each end it as a miss: the piece goes back, the lit cells go dark, and what the first
// finger does afterwards places nothing.
TEST_F(HexScreens, ACancelledTouchOrASecondFingerActsAsAMiss) {
    enum class Interruption { Cancel, SecondFinger, PauseButton };
    for (Interruption how :
         {Interruption::Cancel, Interruption::SecondFinger, Interruption::PauseButton}) {
        SCOPED_TRACE(int(how));
        HexGame* game = resume(HexGrid(), {2, 3, 13});
        h().sounds().clearCalls();
        const engine::Vec2 at = pickAndDrag(game, 0, {3, 3});
        ASSERT_EQ(game->targets().size(), 4u);
        switch (how) {
            case Interruption::Cancel:
                h().touches().cancel(0);
                h().step();
                break;
            case Interruption::SecondFinger:
                h().touches().down(1, h().worldBox(game->blockInSlot(1)).center());
                h().step();
                break;
            case Interruption::PauseButton:
                h().touches().tap(h().worldBox(game->pauseButton()).center(), 1);
                break;
        }
        EXPECT_EQ(game->picked(), nullptr);
        EXPECT_TRUE(game->dragCopy().empty());
        EXPECT_TRUE(h().findAllByFrameName("hex_3.png").empty());
        EXPECT_TRUE(game->blockInSlot(0)->isVisible());
        EXPECT_TRUE(game->blockInSlot(1)->isVisible());
        EXPECT_EQ(timesPlayed("hex_miss.mp3"), 1u);
        for (HexBoard* cell : game->cells()) {
            EXPECT_FALSE(cell->isSelected);
            EXPECT_EQ(cell->opacity(), HexBoard::kEmptyOpacity);
        }
        // The first finger goes on moving and lifts over the same cells.
        if (how != Interruption::Cancel) {
            h().touches().move(0, at + engine::Vec2{1, 1});
            h().step();
            h().touches().up(0, at);
            h().step();
        }
        if (how == Interruption::SecondFinger) {
            h().touches().up(1, h().worldBox(game->blockInSlot(1)).center());
            h().step();
        }
        EXPECT_EQ(game->play().grid().filledCount(), 0);
        EXPECT_EQ(game->trough().size(), 3u);
        EXPECT_EQ(timesPlayed("hex_place.mp3"), 0u);
        h().advance(1);
        EXPECT_EQ(game->shownScore(), 0);
    }
}

// --- Clearing and scoring -----------------------------------------------------------------

// A single hexagon that completes the middle row: 220 points, the first clear sound at once,
// the row empty in the board and the kept board right away, each cell flashing white and then
// empty 0.4 s later, and the points floating up from the row's third cell.
TEST_F(HexScreens, ASingleHexagonClearsAFullRowWithItsEffect) {
    const HexGrid grid = gridOf({".....", "......", ".......", "........", "dddd.dddd", "........",
                                 ".......", "......", "....."});
    HexGame* game = resume(grid, {24, 13, 13});
    h().sounds().clearCalls();
    place(game, 0, {2, 2});  // type 24's hexagon is at (2, 2): the cell (4, 4)
    EXPECT_EQ(played(), (std::vector<std::string>{"hex_pick.mp3", "hex_clear1.mp3"}));
    for (int j = 0; j < 9; ++j) {
        EXPECT_FALSE(game->cellAt({4, j})->isFilled);
        EXPECT_EQ(model().hexBoard[storedIndex({4, j})], -1);
        EXPECT_EQ(stored("hexBoard" + std::to_string(storedIndex({4, j}))), -1);
    }
    EXPECT_EQ(game->play().grid().filledCount(), 0);
    ASSERT_NE(h().findByText("220"), nullptr);
    EXPECT_EQ(h().findByText("220")->position(), game->cellCentre({4, 2}));
    h().advance(0.6);
    EXPECT_EQ(game->shownScore(), 220);
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(game->cellAt({4, j})->opacity(), HexBoard::kEmptyOpacity);
        EXPECT_EQ(game->cellAt({4, j})->color(), engine::Color::white());
    }
}

// One cell that completes its column and its row: the column is line 0, the row line 1 with
// "hex_clear2.mp3" 0.3 s later; the shared cell is freed once; 20 c + 40 for the first line,
// 20 c + 40 + 75 for the second.
TEST_F(HexScreens, TwoLinesClearInTurnWithRisingSounds) {
    // Column 0 holds rows 0 to 4; row 0 holds columns 0 to 4. All but (0, 0) are filled.
    std::vector<HexCell> filled;
    for (int i = 1; i <= 4; ++i) filled.push_back({i, 0});
    for (int j = 1; j <= 4; ++j) filled.push_back({0, j});
    HexGrid grid;
    for (HexCell cell : filled) grid.fill(cell, 16);
    HexGame* game = resume(grid, {24, 24, 24});
    h().sounds().clearCalls();
    const engine::Vec2 at = pickAndDrag(game, 1, {-2, -2});
    h().touches().up(0, at);
    h().step(2);
    EXPECT_EQ(timesPlayed("hex_clear1.mp3"), 1u);
    EXPECT_EQ(timesPlayed("hex_clear2.mp3"), 0u);
    // Line 1's effect waits: its cells still show their colour.
    EXPECT_EQ(game->cellAt({0, 4})->color(), pieceColor(16));
    EXPECT_EQ(game->cellAt({0, 4})->opacity(), 255);
    EXPECT_FALSE(game->cellAt({0, 4})->isFilled);
    h().advance(0.3);
    EXPECT_EQ(timesPlayed("hex_clear2.mp3"), 1u);
    h().advance(0.6);
    EXPECT_EQ(game->shownScore(), (20 * 5 + 40) + (20 * 5 + 40 + 75));
    EXPECT_EQ(game->play().grid().filledCount(), 0);
    for (HexCell cell : filled) EXPECT_EQ(game->cellAt(cell)->opacity(), HexBoard::kEmptyOpacity);
}

// A piece dropped on cells whose clearing effect has not started or is still running keeps
// its own look: the effect never paints a refilled cell empty.
TEST_F(HexScreens, AClearingEffectNeverRepaintsACellFilledMeanwhile) {
    // Completing (0, 0) clears column 0 (at once) and row 0 (0.3 s later).
    HexGrid grid;
    for (int i = 1; i <= 4; ++i) grid.fill({i, 0}, 16);
    for (int j = 1; j <= 4; ++j) grid.fill({0, j}, 16);
    HexGame* game = resume(grid, {24, 24, 24});
    const engine::Vec2 at = pickAndDrag(game, 0, {-2, -2});
    h().touches().up(0, at);
    h().step(2);
    // Quick drops: (2, 0) of column 0 while its effect runs, then (0, 2) of row 0 before its
    // effect has started (0.3 s after the release).
    auto drop = [&](int slot, HexCell anchor) {
        const engine::Vec2 to = pickAndDrag(game, slot, anchor, 1);
        h().touches().up(0, to);
        h().step();
    };
    drop(2, {0, -2});
    EXPECT_TRUE(game->cellAt({2, 0})->isFilled);
    drop(1, {-2, 0});
    EXPECT_TRUE(game->cellAt({0, 2})->isFilled);
    h().advance(1.5);
    for (HexCell cell : {HexCell{0, 2}, HexCell{2, 0}}) {
        SCOPED_TRACE(cell);
        HexBoard* board = game->cellAt(cell);
        EXPECT_TRUE(board->isFilled);
        EXPECT_EQ(board->opacity(), 255);
        EXPECT_EQ(board->color(), pieceColor(24));
        EXPECT_EQ(model().hexBoard[storedIndex(cell)], 24);
    }
    EXPECT_EQ(game->cellAt({0, 3})->opacity(), HexBoard::kEmptyOpacity);
}

// Two placements within half a second: both awards reach the score and the high score in
// full, and the high score rises with the score once the score passes it.
TEST_F(HexScreens, OverlappingCountUpsBothReachTheScoreInFull) {
    const HexGrid grid = gridOf({".....", "......", ".......", "........", "dddd.dddd", "........",
                                 ".......", "......", "....."});
    HexGame* game = resume(grid, {24, 2, 13}, 100, 150);
    place(game, 1, {-2, -2});  // 40 points
    const engine::Vec2 at = pickAndDrag(game, 0, {2, 2}, 2);
    h().touches().up(0, at);  // 220 more, while the 40 are still counting
    h().step();
    EXPECT_LT(game->shownScore(), 140);
    h().advance(0.2);
    const int midway = game->shownScore();
    EXPECT_GT(midway, 140);
    EXPECT_EQ(model().hexHigh, std::max(150, midway));
    h().advance(0.4);
    EXPECT_EQ(game->shownScore(), 100 + 40 + 220);
    EXPECT_EQ(model().hexScore, 360);
    EXPECT_EQ(model().hexHigh, 360);
    EXPECT_EQ(game->highText()->text(), "360");
    EXPECT_EQ(stored("hexScore"), 360);
    EXPECT_EQ(stored("hexHigh"), 360);
}

}  // namespace
}  // namespace hex::screentest
