#pragma once
// The sudoku play screen, the game's first screen: the level `sdCurrLevel` from its map
// "sd%d.tmx", its 81 cells and box lines, the digit pad, the erase, pen and hint buttons, the
// coin store, the pause and level-list buttons, the level label with its difficulty and the
// clock. The rules are an `SDPlay`; this screen forwards touches and buttons to it and shows
// its cells. A map that cannot be read or breaks the format is refused at set-up with a log
// line, so no screen is made and the caller stays where it was.
//
// `updateCoins` is the reward handler (requester code 4): it always adds to `sdCoins`, and
// shows the count on the play screen set up last only while that screen is running.

#include <optional>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/sudoku/SDCell.h"
#include "games/sudoku/rules/SDPlay.h"

namespace engine {
class ButtonMenu;
class MenuItem;
class Sprite;
class TextLabel;
}  // namespace engine

namespace sudoku {

class SDGame : public engine::Screen {
  public:
    static constexpr int kOverlayZ = 99;
    static constexpr double kFadeSeconds = 0.5;

    // Null when the set-up fails (the level's map is missing or malformed, pictures missing).
    static SDGame* createScene();
    ~SDGame() override;
    bool init() override;
    // The board, the box lines and the pad.
    bool initCell(engine::Size visibleSize);

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    void menuEraseCallback(engine::MenuItem* sender);
    void menuPenCallback(engine::MenuItem* sender);
    void menuHintCallback(engine::MenuItem* sender);
    void menuStoreCallback(engine::MenuItem* sender);
    void menuPauseCallback(engine::MenuItem* sender);
    void menuLevelCallback(engine::MenuItem* sender);
    void updateTime(float interval);
    // Adds `amount` to `sdCoins` (negative to spend) and shows it on the running screen.
    static void updateCoins(int amount);

    // Play stops under an overlay (menu off, clock stopped, board input off) and comes back.
    void pausePlay();
    void resumePlay();

    // --- Read by tests and overlays -------------------------------------------------------
    const SDPlay& play() const { return *play_; }
    int level() const { return level_; }
    SDCell* boardCell(int column, int row) const;
    SDCell* padCell(int digit) const { return padCells.at(size_t(digit - 1)); }
    engine::Sprite* selectionFrame() const { return selectionFrame_; }
    engine::TextLabel* clockLabel() const { return clockLabel_; }
    engine::TextLabel* coinLabel() const { return coinLabel_; }
    engine::TextLabel* levelLabel() const { return levelLabel_; }
    engine::ButtonMenu* gameMenu() const;
    bool isInputEnabled() const { return play_ && play_->inputEnabled(); }

  private:
    class Services;
    bool loadMap(SDMap& map);
    void buildBar(engine::Size visible);
    void buildButtons(engine::Size visible);
    void showBoard();
    void gameOver();
    void startClock();
    void stopClock();

    int level_ = 0;
    engine::RefList<SDCell> boardCells;
    engine::RefList<SDCell> padCells;
    engine::Sprite* selectionFrame_ = nullptr;
    engine::TextLabel* clockLabel_ = nullptr;
    engine::TextLabel* coinLabel_ = nullptr;
    engine::TextLabel* levelLabel_ = nullptr;
    std::unique_ptr<Services> services_;
    std::optional<SDPlay> play_;
};

}  // namespace sudoku
