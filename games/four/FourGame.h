#pragma once
// The four-in-a-row play screen for two players on one device (and, through `FourOne`,
// against the computer): the board picture over 42 cells, a pause and an undo button, the
// players' name plates, discs and the run's win counts. A touch picks a column, previews it
// and hovers a disc above it; releasing drops the disc, which falls, bounces and ends the
// move: a line of four wins (it blinks, then the result overlay), a full board is a draw,
// else the other player moves.
//
// The rules (board, turns, undo, results) are a `FourMatch`; the cells mirror its board.
// The board takes a touch only while a person is to move and no overlay is open: a drop or
// the computer's move that lands behind the pause overlay hands the move over, but the
// touches wait for the overlay to close, and a touch that outlives that state drops nothing.

#include <array>
#include <optional>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "games/four/FourBoard.h"
#include "games/four/FourLayout.h"
#include "games/four/rules/FourMatch.h"

namespace engine {
class BitmapFontLabel;
class ButtonMenu;
class MenuItem;
}  // namespace engine

namespace four {

class FourGame : public engine::Screen {
  public:
    static constexpr const char* kMenuName = "gameMenu";
    static constexpr int kCellZ = 2;
    static constexpr int kWinCellZ = 3;
    static constexpr int kBoardZ = 4;
    static constexpr int kOverlayZ = 99;
    static constexpr uint8_t kPreviewOpacity = 120;
    static constexpr double kResultDelay = 2;
    static constexpr double kFadeSeconds = 0.5;

    // Where the game stands; the board takes touches only in `HumanToMove`.
    enum class Phase { HumanToMove, Dropping, ComputerToMove, Over };

    static FourGame* createScene();
    bool init() override;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // A cancelled touch drops nothing: the preview and the hovering disc go.
    void touchCancelled(const engine::Touch& touch);
    virtual void autoFirst(float dt);
    virtual void autoChess(float dt);

    void showChess(int column);
    void hideChess(int column);
    void resetChess(engine::Vec2 position);
    void chessDown(engine::Vec2 target);
    // Whether (row, column) holds a line of four or more of `player`; fills `winCells`.
    bool winGame(int player, int row, int column);
    static bool isDraw(const std::array<int, 7>& emptyInColumn);
    void gameOver();
    void gameAction(int player);
    void turnPlayer();
    // The pause overlay's resume (true) and its opening (false).
    void layerEnable(bool flag);
    void addPopLayer(float dt);
    // A game against the computer counts as played at the difficulty when it is set up.
    void updatePlayed();
    void arrowPosition(engine::Vec2 position);
    engine::Strong<engine::Action> overAction();

    void menuPauseCallback(engine::MenuItem* sender);
    void menuUndoCallback(engine::MenuItem* sender);

    // --- Read by tests -------------------------------------------------------------------
    const FourMatch& match() const { return *match_; }
    Phase phase() const { return phase_; }
    bool takesTouches() const { return isTouchEnabled; }
    bool overlayOpen() const { return overlayOpen_; }
    int player() const { return currentPlayer; }
    int chosenColumn() const { return selectedColumn; }
    FourBoard* cellAt(int row, int column) const { return board[row][column]; }
    const engine::RefList<FourBoard>& allCells() const { return cells; }
    const engine::RefList<FourBoard>& winningCells() const { return winCells; }
    const engine::RefList<engine::Sprite>& droppedDiscs() const { return discs; }
    engine::Sprite* hovering() const { return hoverDisc; }
    engine::Sprite* arrowSprite() const { return arrow; }
    engine::Sprite* player1Plate() const { return player1Picture; }
    engine::Sprite* player2Plate() const { return player2Picture; }
    const FourLayout& layout() const { return layout_; }
    engine::ButtonMenu* gameMenu() const;

  protected:
    // Whether the screen plays against the computer (player 2): the kind of screen decides,
    // so a screen never waits for a computer it does not have.
    virtual bool againstComputer() const { return false; }
    // The column's x and the hovering height, and the cell a disc of the column lands in.
    engine::Vec2 hoverPoint(int column) const;
    FourBoard* landingCell(int column) const;
    // Removes the hovering disc of a move that will not be made.
    void dropHoverDisc();
    // Touches follow the phase and the overlays.
    void refreshTouches();

    int selectedColumn = -1;
    int dropRow = -1;
    int currentPlayer = 1;
    int bestColumn = 0;
    float hoverY = 0;
    float arrowY = 0;
    Phase phase_ = Phase::HumanToMove;

  private:
    void buildBars(engine::Size visible, bool shortScreen);
    void buildScoreArea(engine::Size visible);
    void buildCells();
    void showPlates();
    FourBoard* cellUnder(engine::Vec2 location) const;
    void selectColumn(FourBoard* cell);
    void takeBackDisc();

    std::array<std::array<FourBoard*, 7>, 6> board{};
    engine::RefList<FourBoard> cells;
    engine::RefList<FourBoard> winCells;
    engine::RefList<FourBoard> moveHistory;
    engine::RefList<engine::Sprite> discs;
    engine::Sprite* hoverDisc = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Sprite* player1Picture = nullptr;
    engine::Sprite* player2Picture = nullptr;
    std::array<int, 7> emptyInColumn{};
    bool isTouchEnabled = false;
    bool overlayOpen_ = false;
    FourLayout layout_;
    std::optional<FourMatch> match_;
    std::optional<FourDrop> lastDrop_;
};

}  // namespace four
