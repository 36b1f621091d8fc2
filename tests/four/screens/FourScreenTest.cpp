// The four-in-a-row screens, headless: built on the generated resources, driven by injected
// touches and 1/60-s frames, read back from the node tree, the model, the sounds and the host.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/RecordingHost.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/four/FourGame.h"
#include "games/four/FourMain.h"
#include "games/four/FourOne.h"
#include "games/four/FourOptions.h"
#include "games/four/FourOver.h"
#include "games/four/FourPause.h"
#include "games/four/FourPictures.h"
#include "games/four/rules/FourComputer.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ShellRun.h"

namespace four {
namespace {

// The two sizes stand for the two layouts; the fixture pairs the shorter one with the short design
// size and the model's isShortScreen flag.
constexpr engine::Size kPhone{1080, 2340};
constexpr engine::Size kShort{1080, 1920};

// Columns that fill the board with the players taking turns and no line of four: found by a
// depth-first search that never lets a drop complete a line.
std::vector<int> drawingColumns() {
    // path is shared by all levels of the recursion: a column is pushed before going deeper and
    // popped when that branch fails, so on success it holds the whole game in order. If nothing is
    // found it ends up empty, which the draw test catches by its size.
    std::vector<int> path;
    std::function<bool(FourMatch&)> search = [&](FourMatch& match) {
        if (match.result() == FourResult::Draw) return true;
        for (int k = 0; k < kColumns; ++k) {
            // The first column tried shifts with the number of discs placed: after 3 discs it is 9
            // % 7 = 2, and k then walks through the other six.
            const int column = (static_cast<int>(path.size()) * 3 + k) % kColumns;
            // Each try plays on a copy, so giving up a branch needs no undo.
            FourMatch next = match;
            const auto drop = next.drop(column);
            if (!drop || drop->result == FourResult::Player1Won ||
                drop->result == FourResult::Player2Won)
                continue;
            path.push_back(column);
            if (search(next)) return true;
            path.pop_back();
        }
        return false;
    };
    FourMatch match(false, 1);
    search(match);
    return path;
}

class FourScreens : public ::testing::Test {
  protected:
    // Puts the shared state into a known condition before each test. The design size sits on the
    // ScreenRunner singleton, so it is set again each time. The model's settings are assigned
    // after loadFile, so they hold whatever was loaded: level 2, alternating starter, player 1 to
    // open. Tests that need others change them before making the scene.
    explicit FourScreens(bool shortScreen = false)
        : run_(shortScreen ? kShort : kPhone, shelltest::builtResources()) {
        const engine::Size design = shortScreen ? shell::kShortDesignSize : shell::kDesignSize;
        engine::ScreenRunner::instance().setDesignResolution(design.width, design.height);
        run_.files().setSearchFolders(shell::resourceFolders("en.lproj"));
        model().loadFile();
        model().isShortScreen = shortScreen;
        model().sound = true;
        model().fourLevel = 2;
        model().fourFirst = 3;
        model().fourStartPlayer = 1;
        shell::installGameCatalog();
    }

    engine::Harness& h() { return run_.harness(); }
    shell::GameModel& model() { return run_.model(); }

    // The model's flag and the scene class are chosen together, as the two must agree on the mode.
    // One frame is run so that the screen is up before game() looks for it.
    FourGame* startGame(bool onePlayer) {
        model().isFourOnePlayer = onePlayer;
        h().runScreen(onePlayer ? FourOne::createScene() : FourGame::createScene());
        h().step();
        return game();
    }
    // Null when the running screen is not a game, for instance the title screen. A one-player
    // screen is found too, since FourOne is a FourGame.
    FourGame* game() { return dynamic_cast<FourGame*>(h().runningScreen()); }

    engine::Vec2 cellCentre(FourGame* g, int row, int column) {
        return h().worldBox(g->cellAt(row, column)).center();
    }
    // A tap on the column's top cell, then time for the disc to fall and bounce.
    void dropInto(FourGame* g, int column, double wait = 0.9) {
        // The default 0.9 seconds lets the board settle and take touches again. Tests pass a
        // shorter wait to look at the moment just after landing, or a longer one to include the
        // computer's reply.
        h().touches().tap(cellCentre(g, 0, column));
        h().advance(wait);
    }
    void tapNode(engine::Node* node) {
        // The assertion leaves only this helper, so after a missing node the calling test goes on
        // without the tap.
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }
    void tapFrame(const char* frame) { tapNode(h().findByFrameName(frame)); }
    size_t playedCount(const std::string& file) {
        size_t n = 0;
        for (const engine::AudioCall& call : h().sounds().plays()) n += call.file == file;
        return n;
    }
    // Reads the rules' board, not the sprites, so tests check the pictures separately.
    std::vector<std::string> boardRows(FourGame* g) { return g->match().grid().rows(); }

    shelltest::ShellRun run_;
};

// The screen size is fixed when the harness is constructed, and gtest builds fixtures without
// arguments, so the short screen needs its own class.
class FourShortScreens : public FourScreens {
  protected:
    FourShortScreens() : FourScreens(true) {}
};

// --- Layout -------------------------------------------------------------------------------

// Every cell lies inside the board picture and under the hovering disc, on either screen.
void expectCellsFitTheBoard(engine::Harness& h, FourGame* g) {
    ASSERT_NE(g, nullptr);
    const engine::Node* board = h.findByFrameName("four_board.png");
    ASSERT_NE(board, nullptr);  // an image file shows under its file name
    const engine::Rect boardBox = h.worldBox(board);
    for (FourBoard* cell : g->allCells()) {
        const engine::Rect box = h.worldBox(cell);
        SCOPED_TRACE(testing::Message() << "cell " << cell->row << "," << cell->column);
        EXPECT_GE(box.minX(), boardBox.minX());
        EXPECT_LE(box.maxX(), boardBox.maxX());
        EXPECT_GE(box.minY(), boardBox.minY());
        EXPECT_LE(box.maxY(), boardBox.maxY());
        EXPECT_LT(box.maxY(), g->layout().hoverY());
    }
    // Row 0 is the top row, rows 140 apart and columns 130 apart.
    EXPECT_NEAR(g->cellAt(0, 0)->position().y - g->cellAt(5, 0)->position().y, 700, 0.01);
    // There are five gaps of 140 between the top and bottom rows, hence 700, and six of 130
    // between the outer columns, hence 780. The signs matter too: y grows upwards and x to the
    // right.
    EXPECT_NEAR(g->cellAt(0, 6)->position().x - g->cellAt(0, 0)->position().x, 780, 0.01);
}

TEST_F(FourScreens, CellsLieInTheBoardPictureBelowTheHoveringDisc) {
    FourGame* g = startGame(false);
    EXPECT_EQ(g->allCells().size(), 42u);
    EXPECT_EQ(g->allCells().at(0), g->cellAt(5, 0));  // made from the bottom row up
    expectCellsFitTheBoard(h(), g);
    // The cells exist from the start but stay invisible; a cell is shown as the preview of a
    // landing place or as part of a winning line.
    for (FourBoard* cell : g->allCells()) EXPECT_EQ(cell->opacity(), 0);
}

TEST_F(FourShortScreens, CellsLieInTheBoardPictureBelowTheHoveringDisc) {
    expectCellsFitTheBoard(h(), startGame(false));
    EXPECT_NE(h().findByFrameName("four_game2.png"), nullptr);
}

// --- Two players --------------------------------------------------------------------------

TEST_F(FourScreens, ADropLandsAtTheBottomAndPassesTheMove) {
    FourGame* g = startGame(false);
    // The "_s" picture marks the player to move. After the drop the marks must have changed places
    // on the two plates.
    EXPECT_NE(h().findByFrameName("four_player11_s.png"), nullptr);
    // Row 2 is tapped but the disc lands in row 5: only the column of a touch counts.
    h().touches().tap(cellCentre(g, 2, 3));
    // Checked before any frame has run: touches are shut off by the tap itself, so a second tap
    // can't drop another disc during the fall.
    EXPECT_FALSE(g->takesTouches());  // falling
    h().advance(0.9);
    EXPECT_EQ(boardRows(g)[5], "0001000");
    EXPECT_EQ(g->cellAt(5, 3)->state, 1);
    EXPECT_EQ(g->player(), 2);
    EXPECT_TRUE(g->takesTouches());
    ASSERT_EQ(g->droppedDiscs().size(), 1u);
    EXPECT_EQ(g->droppedDiscs().at(0)->position(), g->cellAt(5, 3)->position());
    EXPECT_FLOAT_EQ(g->droppedDiscs().at(0)->scale(), 1.2f);
    EXPECT_TRUE(h().isShown(g->arrowSprite()));
    EXPECT_EQ(playedCount("four_drop.mp3"), 1u);
    EXPECT_EQ(g->player1Plate()->shownFrameName(), "four_player11.png");
    EXPECT_EQ(g->player2Plate()->shownFrameName(), "four_player12_s.png");
    // Player 2's disc lands on top of it.
    dropInto(g, 3);
    EXPECT_EQ(boardRows(g)[4], "0002000");
    EXPECT_EQ(g->player(), 1);
}

TEST_F(FourScreens, ASlideOntoTheBoardPreviewsAndDropsAndAFullColumnRefuses) {
    FourGame* g = startGame(false);
    // From above the board onto column 2, then across to column 4.
    const engine::Vec2 above{cellCentre(g, 0, 2).x, g->layout().hoverY() + 150};
    h().touches().down(0, above);
    h().step();
    // A finger put down above the board chooses nothing yet; -1 stands for no column until it
    // slides onto a cell.
    EXPECT_EQ(g->chosenColumn(), -1);
    h().touches().move(0, cellCentre(g, 1, 2));
    h().step();
    EXPECT_EQ(g->chosenColumn(), 2);
    // The preview appears in the cell where the disc would land, row 5, not in the touched row 1.
    EXPECT_EQ(g->cellAt(5, 2)->opacity(), FourGame::kPreviewOpacity);
    ASSERT_NE(g->hovering(), nullptr);
    h().touches().move(0, cellCentre(g, 1, 4));
    h().step();
    EXPECT_EQ(g->cellAt(5, 2)->opacity(), 0);
    EXPECT_EQ(g->cellAt(5, 4)->opacity(), FourGame::kPreviewOpacity);
    EXPECT_FLOAT_EQ(g->hovering()->position().x, g->cellAt(0, 4)->position().x);
    // One sound for entering column 2 and one for changing to column 4.
    EXPECT_EQ(playedCount("four_move.mp3"), 2u);
    h().touches().up(0, above);  // released anywhere: the chosen column takes the disc
    h().advance(0.9);
    EXPECT_EQ(boardRows(g)[5], "0000100");

    // Column 4 already holds the disc from the slide, so five more fill it. The players alternate,
    // so no four arises on the way.
    for (int k = 0; k < 5; ++k) dropInto(g, 4);
    EXPECT_EQ(g->match().grid().emptyInColumn(4), 0);
    const int player = g->player();
    // Taken before the refused drop, to show that it leaves no extra sprite behind.
    const size_t sprites = g->children().size();
    dropInto(g, 4);
    EXPECT_EQ(g->player(), player);
    EXPECT_EQ(g->children().size(), sprites);  // the hovering disc went again
    EXPECT_TRUE(g->takesTouches());
}

TEST_F(FourScreens, AWinBlinksTheLineThenShowsTheResult) {
    FourGame* g = startGame(false);
    for (int column : {0, 0, 1, 1, 2, 2}) dropInto(g, column);
    // After 0.7 seconds the disc has landed and the result is counted, but the overlay is still to
    // come, so the winning cells can be examined first.
    dropInto(g, 3, 0.7);
    EXPECT_EQ(g->phase(), FourGame::Phase::Over);
    EXPECT_EQ(model().fourResult, 1);
    EXPECT_EQ(model().fourPlayerWins1, 1);
    EXPECT_FALSE(g->gameMenu()->isEnabled());
    ASSERT_EQ(g->winningCells().size(), 4u);
    for (FourBoard* cell : g->winningCells()) {
        EXPECT_EQ(cell->row, 5);
        EXPECT_EQ(cell->zOrder(), 3);
        EXPECT_EQ(cell->shownFrameName(), "four_chess11.png");  // the other theme's disc
    }
    EXPECT_EQ(h().find<FourOver>(), nullptr);
    // The overlay comes only after the line has blinked, so the test waits past that.
    h().advance(2.1);
    FourOver* over = h().find<FourOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->zOrder(), 99);
    EXPECT_NE(h().findByFrameName("four_win0_1.png"), nullptr);
    EXPECT_NE(h().findByFrameName("four_chess01.png", over), nullptr);
    EXPECT_EQ(playedCount("four_win.mp3"), 1u);
    // Taps on the board under the overlay drop nothing.
    const auto rows = boardRows(g);
    dropInto(g, 5);
    EXPECT_EQ(boardRows(g), rows);
}

TEST_F(FourScreens, ADrawShowsTheDrawDiscAndCountsForBoth) {
    const std::vector<int> columns = drawingColumns();
    // A failed search returns an empty list; without this check the game would simply stay
    // unfinished and the failures below would mislead.
    ASSERT_EQ(columns.size(), 42u);
    FourGame* g = startGame(false);
    for (int column : columns) dropInto(g, column);
    EXPECT_EQ(model().fourResult, 3);
    EXPECT_EQ(model().fourPlayerWins1, 1);
    EXPECT_EQ(model().fourPlayerWins2, 1);
    // No extra wait is needed here: with no line to blink, the overlay is up within the last
    // drop's own 0.9 seconds.
    FourOver* over = h().find<FourOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_NE(h().findByFrameName("four_chess03.png", over), nullptr);
    // A draw between two players plays the losing sound, whereas a draw against the computer plays
    // four_tie.mp3.
    EXPECT_EQ(playedCount("four_lose.mp3"), 1u);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
}

TEST_F(FourScreens, TwoPlayerUndoGivesTheMoveBack) {
    FourGame* g = startGame(false);
    g->menuUndoCallback(nullptr);  // nothing to take back
    EXPECT_EQ(g->player(), 1);
    dropInto(g, 2);
    dropInto(g, 5);
    tapFrame("four_undoItem.png");
    h().step();
    // Only player 2's disc in column 5 is gone. The move returns to player 2, whose next disc goes
    // to column 6.
    EXPECT_EQ(boardRows(g)[5], "0010000");
    EXPECT_EQ(g->player(), 2);
    EXPECT_EQ(g->droppedDiscs().size(), 1u);
    EXPECT_FALSE(h().isShown(g->arrowSprite()));
    dropInto(g, 6);
    EXPECT_EQ(boardRows(g)[5], "0010002");
}

// --- Against the computer -----------------------------------------------------------------

TEST_F(FourScreens, TheComputerAnswersWithTheSearchsColumnAndUndoTakesBothBack) {
    FourGame* g = startGame(true);
    // The statistics count from 0, so level 2 is index 1. The game counts as played as soon as it
    // starts, not when it ends.
    EXPECT_EQ(model().getFourPlayed(1), 1);
    EXPECT_NE(h().findByFrameName("four_player01_s.png"), nullptr);
    // At 0.6 seconds the user's disc has landed and the computer has not yet moved, which is the
    // moment to copy the board.
    dropInto(g, 3, 0.6);
    EXPECT_EQ(g->phase(), FourGame::Phase::ComputerToMove);
    EXPECT_FALSE(g->takesTouches());
    FourGrid expected = g->match().grid();
    // The test runs the same search at the model's level 2 on the copied board. The screen must
    // reach exactly the board this predicts, so a wrong level or a stale board would show up here.
    const int reply = chooseColumn(expected, 2).column;
    expected.drop(reply, 2);
    h().advance(1.0);
    EXPECT_EQ(g->match().grid(), expected);
    EXPECT_EQ(g->player(), 1);
    EXPECT_TRUE(g->takesTouches());

    tapFrame("four_undoItem.png");
    h().step();
    EXPECT_EQ(g->match().grid(), FourGrid{});
    EXPECT_TRUE(g->droppedDiscs().empty());
    EXPECT_EQ(g->player(), 1);
}

TEST_F(FourScreens, TheComputersFirstDiscCannotBeUndone) {
    // Must be set before the scene is made, because the game reads its starter when it is built.
    model().fourStartPlayer = 2;
    FourGame* g = startGame(true);
    EXPECT_FALSE(g->takesTouches());
    // Time for the computer to begin its move, then the usual 0.9 seconds for the disc to fall and
    // bounce.
    h().advance(0.5 + 0.9);
    EXPECT_EQ(g->match().grid().discCount(), 1);
    EXPECT_EQ(g->player(), 1);
    g->menuUndoCallback(nullptr);
    EXPECT_EQ(g->match().grid().discCount(), 1);
}

// A pause while the computer's disc is on its way: it lands behind the overlay, yet the board
// takes no touch (and no disc drops for anyone) until the game is resumed.
TEST_F(FourScreens, PausingDuringTheComputersMoveNeverDropsForTheWrongPlayer) {
    FourGame* g = startGame(true);
    dropInto(g, 3, 0.6);
    tapFrame("four_pauseItem.png");
    h().step();
    ASSERT_NE(h().find<FourPause>(), nullptr);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
    h().advance(1.0);
    EXPECT_EQ(g->match().grid().discCount(), 2);
    // The turn has passed to the user although the overlay is open, so the phase alone doesn't
    // decide whether touches are taken; the pause has to be respected separately.
    EXPECT_EQ(g->phase(), FourGame::Phase::HumanToMove);
    EXPECT_FALSE(g->takesTouches());
    // Called directly, past the touch dispatch, to show that the game itself refuses the touch and
    // doesn't merely lie under the overlay. The undo below is called directly for the same reason.
    EXPECT_FALSE(g->touchBegan(engine::Touch{0, cellCentre(g, 0, 0), {}, {}}));
    g->menuUndoCallback(nullptr);
    EXPECT_EQ(g->match().grid().discCount(), 2);

    tapFrame("four_resumeItem.png");
    h().step();
    EXPECT_EQ(h().find<FourPause>(), nullptr);
    EXPECT_TRUE(g->takesTouches());
    EXPECT_TRUE(g->gameMenu()->isEnabled());
    dropInto(g, 0);
    EXPECT_EQ(g->match().grid().at(5, 0), 1);
}

// A winning drop that lands behind the pause overlay: the result overlay replaces it.
TEST_F(FourScreens, AWinBehindThePauseOverlayReplacesIt) {
    FourGame* g = startGame(false);
    // Player 1 now has three discs in column 0 and is to move; player 2 has three in column 1. One
    // more in column 0 makes four upright.
    for (int column : {0, 1, 0, 1, 0, 1}) dropInto(g, column);
    h().touches().tap(cellCentre(g, 0, 0));
    // No frame runs between the tap and this call, so the pause opens while the winning disc is
    // still falling.
    g->menuPauseCallback(nullptr);
    // Long enough for the fall, the blinking line and the result overlay together.
    h().advance(3);
    EXPECT_EQ(g->phase(), FourGame::Phase::Over);
    EXPECT_EQ(h().find<FourPause>(), nullptr);
    EXPECT_NE(h().find<FourOver>(), nullptr);
    g->layerEnable(true);  // a late resume leaves the finished game's menu off
    EXPECT_FALSE(g->gameMenu()->isEnabled());
    EXPECT_FALSE(g->takesTouches());
}

// A touch begun on the player's turn that ends after the pause overlay opened drops nothing.
TEST_F(FourScreens, ATouchThatOutlivesTheTurnDropsNothing) {
    FourGame* g = startGame(false);
    h().touches().down(0, cellCentre(g, 0, 1));
    h().step();
    ASSERT_NE(g->hovering(), nullptr);
    // The callback is called directly because the only finger is still held down on the board.
    g->menuPauseCallback(nullptr);
    h().touches().up(0, cellCentre(g, 0, 1));
    h().advance(0.9);
    EXPECT_EQ(g->match().grid(), FourGrid{});
    // The abandoned touch must clean up after itself: both the hovering disc and the preview in
    // the landing cell disappear.
    EXPECT_EQ(g->hovering(), nullptr);
    EXPECT_EQ(g->cellAt(5, 1)->opacity(), 0);
    // Resumed, the same player moves.
    g->layerEnable(true);
    dropInto(g, 1);
    EXPECT_EQ(g->match().grid().at(5, 1), 1);
}

TEST_F(FourScreens, AOnePlayerWinCountsAtTheDifficulty) {
    model().fourLevel = 1;
    // The computer's reply to each of the user's drops is known: play out a win found by a
    // stronger search for the user.
    FourGame* g = startGame(true);
    // The user can place at most 21 of the 42 discs, so the guard never cuts a proper game short
    // but ends a stuck one.
    for (int guard = 0; guard < 21 && g->phase() != FourGame::Phase::Over; ++guard) {
        std::vector<std::string> rows = g->match().grid().rows();
        // chooseColumn plays for player 2, so the colours are swapped to make it search for the
        // user. The swap moves no disc, so the rows still parse.
        for (std::string& row : rows)
            for (char& c : row) c = c == '1' ? '2' : c == '2' ? '1' : c;
        // The user plays at level 3 against the computer's level 1; 1.8 seconds cover both the
        // user's disc and the reply.
        dropInto(g, chooseColumn(*FourGrid::fromRows(rows), 3).column, 1.8);
    }
    ASSERT_EQ(g->match().result(), FourResult::Player1Won);
    h().advance(2.1);
    FourOver* over = h().find<FourOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->points, 3);
    EXPECT_EQ(model().getFourWon(0), 1);
    EXPECT_EQ(model().getFourTotalScore(0), 3);
    // The label shows the points of this game above the level's total; they are equal since this
    // is the first game counted.
    EXPECT_NE(h().findByText("3\n3", over), nullptr);
    EXPECT_EQ(playedCount("num_won.mp3"), 1u);
    EXPECT_NE(h().findByFrameName("four_win1_1.png"), nullptr);
}

// --- Overlays and the run -----------------------------------------------------------------

// Against the computer a draw is worth 1 point, and the total shown already includes it.
TEST_F(FourScreens, AOnePlayerDrawShowsItsPointInTheTotal) {
    FourGame* g = startGame(true);
    // The finished game is faked through the model: result 3 is a draw, and the total is stored
    // under index 2 for level 3. The overlay is then opened directly.
    model().fourLevel = 3;
    model().fourResult = 3;
    model().saveFourTotalScore(6, 2);  // five from earlier games and this draw's one
    g->addPopLayer(0);
    FourOver* over = h().find<FourOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->points, 1);
    // The total must read 6 and not 7, as the overlay shows the stored sum without adding the
    // point again.
    EXPECT_NE(h().findByText("1\n6", over), nullptr);
    EXPECT_NE(h().findByFrameName("four_win1_3.png", over), nullptr);
    EXPECT_EQ(playedCount("four_tie.mp3"), 1u);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
}

TEST_F(FourScreens, NewGamesSwapTheStarterWhenItAlternates) {
    h().runScreen(FourMain::createScene());
    h().step();
    EXPECT_EQ(model().fourStartPlayer, 1);
    model().fourPlayerWins1 = 4;  // as a played run leaves them
    model().fourPlayerWins2 = 2;
    model().isFourOnePlayer = false;
    // The overlay is placed on the title screen by hand, since its replay button needs only the
    // model to start the next game.
    FourOver* over = FourOver::createLayer();
    ASSERT_NE(over, nullptr);
    h().runningScreen()->addChild(over, 99);
    over->menuReplayCallback(nullptr);
    // The change of screen fades for 0.5 seconds; 0.6 brings the new game up.
    h().advance(0.6);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->player(), 2);
    EXPECT_EQ(model().fourPlayerWins1, 4);  // the result overlay keeps the run
    EXPECT_NE(h().findByText("4"), nullptr);

    game()->menuPauseCallback(nullptr);
    h().find<FourPause>()->menuReplayCallback(nullptr);
    h().advance(0.6);
    EXPECT_EQ(game()->player(), 1);
    EXPECT_EQ(model().fourPlayerWins1, 0);  // the pause overlay starts a new run
    EXPECT_EQ(model().fourPlayerWins2, 0);

    // With the starter fixed at player 2 a replay must not alternate, so the next game opens with
    // player 2 as well.
    model().fourFirst = 2;
    model().fourStartPlayer = 2;
    game()->menuPauseCallback(nullptr);
    h().find<FourPause>()->menuReplayCallback(nullptr);
    h().advance(0.6);
    EXPECT_EQ(game()->player(), 2);

    game()->menuPauseCallback(nullptr);
    h().find<FourPause>()->menuBackCallback(nullptr);
    h().advance(0.6);
    ASSERT_NE(dynamic_cast<FourMain*>(h().runningScreen()), nullptr);
    // Leaving for the title screen keeps the starter chosen by the fixed setting.
    EXPECT_EQ(model().fourStartPlayer, 2);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    EXPECT_DOUBLE_EQ(h().screenChanges().back().duration, 0.5);
}

TEST_F(FourScreens, TheTitleScreenOpensBothModesAndTheGameList) {
    shell::MainScene::firstScreen(shell::kTagFour);
    // firstScreen returns a function that makes the scene, hence the second pair of parentheses.
    h().runScreen(shell::MainScene::firstScreen(shell::kTagFour)());
    h().step();
    ASSERT_NE(dynamic_cast<FourMain*>(h().runningScreen()), nullptr);
    tapFrame("four_oneItem.png");
    h().advance(0.6);
    ASSERT_NE(dynamic_cast<FourOne*>(h().runningScreen()), nullptr);
    EXPECT_TRUE(model().isFourOnePlayer);

    h().runScreen(FourMain::createScene());
    h().step();
    tapFrame("four_twoItem.png");
    h().advance(0.6);
    ASSERT_NE(game(), nullptr);
    // game() would also accept the one-player screen, so this rules it out.
    EXPECT_EQ(dynamic_cast<FourOne*>(game()), nullptr);
    EXPECT_FALSE(model().isFourOnePlayer);

    h().runScreen(FourMain::createScene());
    h().step();
    tapFrame("four_mainItem.png");
    // Two frames are enough here, with no fade to wait for as in the other changes.
    h().step(2);
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 0);
}

TEST_F(FourScreens, TheSettingsPanelHoldsTheOptions) {
    model().fourTheme = 0;
    h().runScreen(FourMain::createScene());
    h().step();
    tapFrame("four_optionsItem.png");
    h().step();
    FourOptions* panel = h().find<FourOptions>();
    ASSERT_NE(panel, nullptr);
    // The title menu is switched off while the panel is open, so a tap can't reach the buttons
    // behind it, and must work again once the panel closes.
    auto* mainMenu =
        dynamic_cast<engine::ButtonMenu*>(h().runningScreen()->childByName("mainMenu"));
    EXPECT_FALSE(mainMenu->isEnabled());
    // Index 0 shows a toggle as chosen and 1 as not chosen. The fixture's level 2 therefore lights
    // mediumButton, and its alternating starter bothButton.
    EXPECT_EQ(panel->mediumButton->selectedIndex(), 0);
    EXPECT_EQ(panel->easyButton->selectedIndex(), 1);
    EXPECT_EQ(panel->bothButton->selectedIndex(), 0);
    EXPECT_EQ(panel->themeButton1->selectedIndex(), 0);

    tapNode(panel->hardButton);
    EXPECT_EQ(model().fourLevel, 3);
    EXPECT_EQ(panel->hardButton->selectedIndex(), 0);
    EXPECT_EQ(panel->mediumButton->selectedIndex(), 1);
    tapNode(panel->hardButton);  // pressing the chosen one keeps it chosen
    // A toggle flips when pressed, so the panel has to set the index back for the group to keep
    // exactly one choice.
    EXPECT_EQ(panel->hardButton->selectedIndex(), 0);
    tapNode(panel->redButton);
    EXPECT_EQ(model().fourFirst, 2);
    // The starter changes together with the setting, so already the next game opens with player 2.
    EXPECT_EQ(model().fourStartPlayer, 2);
    tapNode(panel->soundOffButton);
    EXPECT_FALSE(model().sound);
    tapNode(panel->soundOnButton);
    EXPECT_TRUE(model().sound);

    tapNode(panel->themeButton2);
    EXPECT_EQ(model().fourTheme, 1);
    // A change of theme must reach the open panel at once: the colour buttons swap their pictures
    // for those of theme 1, for both their plain and chosen states.
    EXPECT_EQ(panel->blueItem->normalPicture()->shownFrameName(), "four_blueItem1.png");
    EXPECT_EQ(panel->redChosenItem->normalPicture()->shownFrameName(), "four_redItem1_s.png");

    tapFrame("four_closeItem.png");
    h().step();
    EXPECT_EQ(h().find<FourOptions>(), nullptr);
    EXPECT_TRUE(mainMenu->isEnabled());
}

TEST_F(FourScreens, AMissingPictureGivesAnEmptySprite) {
    h().runScreen(FourMain::createScene());
    h().step();
    engine::Sprite* missing = framePicture("four_nothing.png");
    // Callers get a sprite even for an unknown name, so they can place it without a null check; it
    // just has no frame to draw.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->frame(), nullptr);
    EXPECT_NE(filePicture("four_nothing_file.png"), nullptr);
}

}  // namespace
}  // namespace four
