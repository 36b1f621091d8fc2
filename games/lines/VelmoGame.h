#pragma once
// The play screen of the ball lines game, classic mode (the level mode derives from it): the
// 9 by 9 board, the trough of the three next balls, the pause, trade, hammer and store
// buttons with the coin count, and a 0.015 s timer that runs the turn: next balls flying onto
// the board (state 1), waiting for the player (2), a ball walking its path (3), the clearing
// of lines (4) and the end for want of room (5); 0 is stopped.
//
// The turn's rules are a `VelmoTurn`; this screen keeps a ball sprite per occupied cell and
// trough slot in step with it, animates each step, and writes every change of the board and
// the trough to the model at once through its hooks, so that the next visit resumes it.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/lines/VelmoPieces.h"
#include "games/lines/rules/VelmoItems.h"
#include "games/lines/rules/VelmoTurn.h"

namespace engine {
class BitmapFontLabel;
class ButtonMenu;
class MenuItem;
}  // namespace engine

namespace shell {
class GameModel;
}

namespace lines {

// The high score of the classic difficulty in play (1 easy, 2 medium, 3 hard).
int32_t& classicHighScore(shell::GameModel* model);

// The screen's numbers for one screen shape and mode.
struct VelmoLayout {
    const char* board;
    const char* overlay;
    engine::Vec2 cellOrigin;  // y relative to the screen's centre
    float gap;
    engine::Vec2 troughOrigin;
    float pitch;
    engine::Vec2 ballOrigin;
    int baseSpeed;
};
VelmoLayout velmoLayout(bool shortScreen, bool classic);

class VelmoGame : public engine::Screen {
  public:
    static constexpr int kPopZ = 99;
    static constexpr double kTick = 0.015;
    static constexpr double kFirstTick = 0.35;
    static constexpr int kFlightTicks = 21;
    enum State {
        kStopped = 0,
        kFlying = 1,
        kWaiting = 2,
        kWalking = 3,
        kClearing = 4,
        kNoRoom = 5
    };

    static VelmoGame* createScene();
    ~VelmoGame() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    // --- Hooks of the mode ---------------------------------------------------------------
    virtual bool isClassic() const { return true; }
    virtual void initGameInfo();
    // Classic: the new score; the level mode: the points to add.
    virtual void saveScore(int value);
    virtual void saveBoard(int colour, int x, int y);
    virtual void saveTrough(int colour, int slot);
    virtual void saveContinue(bool flag);
    virtual int getBoard(int x, int y);
    virtual void saveChessCount(int colour, int count) {
        (void)colour;
        (void)count;
    }
    virtual void saveEcount(int count) { (void)count; }
    virtual void gameWin() {}
    virtual void gameOver();
    // The points of a clearing (classic: onto the score; the level mode also counts the
    // balls towards its targets).
    virtual void scoreClearing(const VelmoClearing& clearing);
    // The mode's kept state.
    virtual bool isContinue() const;
    virtual std::span<const int32_t> keptBoard() const;
    virtual std::span<const int32_t> keptTrough() const;
    virtual VelmoRules playRules() const;
    // A new game: the classic mode starts its score afresh; the level mode its level.
    virtual void startFresh();
    // The balls a new game starts with (the level mode's presets); none in the classic mode.
    virtual VelmoGrid presetBalls() const { return {}; }
    // The points of a hammer blow (and, in the level mode, its ball towards the targets).
    virtual void scoreHammer(int colour);

    void drawBoard();
    void newGame();
    void continueGame();
    void playScore(int points, int x, int y);
    void selectChess(int x, int y);
    void moveChess(int x, int y);
    void cancelMove();
    void gameLoop(float dt);
    // Finishes a walk, a flight or a clearing at once (the pause button, going to the
    // background): the model then holds the whole turn. False when that ended the game.
    bool settleTurn();

    void menuPauseCallback(engine::MenuItem* sender);
    void menuTradeCallback(engine::MenuItem* sender);
    void menuHummerCallback(engine::MenuItem* sender);
    void menuStoreCallback(engine::MenuItem* sender);
    void tradeChess(int x, int y);
    void hammerChess(int x, int y);
    // The reward handler (requester code 6): adds `amount` to the coins; the play screen set
    // up last shows the new count while it is the running screen.
    static void updateCoins(int amount);

    // --- Read by tests ---------------------------------------------------------------------
    int state() const { return state_; }
    const VelmoTurn& turn() const { return *turn_; }
    VelmoChess* chessAt(int x, int y) const { return chess_[x][y]; }
    VelmoChess* troughChess(int k) const { return trough_[k]; }
    const engine::RefList<VelmoBoard>& cells() const { return cells_; }
    VelmoItemMode itemMode() const { return mode_; }
    int shownCoins() const { return coins_; }
    const VelmoLayout& layout() const { return layout_; }
    int getChessCount() const { return turn_->grid().ballCount(); }
    engine::Vec2 ballPoint(int x, int y) const;
    engine::Vec2 troughPoint(int k) const;
    // The centre of the hit cell (x, y), where a tap on it lands.
    engine::Vec2 cellPoint(int x, int y) const;

  protected:
    engine::Size visible_;
    int state_ = kStopped;
    std::optional<VelmoTurn> turn_;
    // Hides the button menu and the coin label (an end of the game).
    void hideControls();
    // Writes the whole board and trough through the hooks.
    void keepBoard();

  private:
    void buildScreen();
    void showMode();
    // The flight of the next balls to the landing cells the turn chose: state 1.
    void placeChess();
    void takeClearing(const VelmoClearing& clearing);
    void hideWave();
    void landStep();
    void walkStep();
    void arrive();
    void clearStep();
    // The trough's ball pictures for the turn's next balls.
    void genChess();
    void rebuildBalls();
    // A ball of `colour` on cell (x, y).
    VelmoChess* drawChess(int colour, int x, int y);
    void clearSelection();
    VelmoChess* selected() const;

    VelmoLayout layout_{};
    engine::RefList<VelmoBoard> cells_;
    std::array<std::array<VelmoChess*, 9>, 9> chess_{};
    std::array<VelmoChess*, 3> trough_{};
    std::optional<VelmoCell> selected_;
    int tick_ = 0;
    std::array<engine::Vec2, 3> step_{};
    // The walk: index into the path of the cell last stood on, units walked from it.
    int pathIndex_ = 0;
    int progress_ = 0;
    engine::Vec2 direction_;
    float speed_ = 0;
    VelmoClearing pending_;  // balls left the board, their sprites still to go

    int coins_ = 0;
    VelmoItemMode mode_ = VelmoItemMode::None;
    VelmoTradePick tradePick_;

    VelmoWave* wave_ = nullptr;
    engine::Sprite* overlay_ = nullptr;
    engine::Sprite* hint_ = nullptr;
    engine::ImageButton* pauseButton_ = nullptr;
    engine::ImageButton* tradeButton_ = nullptr;
    engine::ImageButton* hammerButton_ = nullptr;
    engine::ImageButton* storeButton_ = nullptr;
    engine::BitmapFontLabel* coinLabel_ = nullptr;
};

}  // namespace lines
