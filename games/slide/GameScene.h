#pragma once
// The play screen of the sliding puzzle: an N x N board of numbered tiles (N from the size
// menu), shuffled into an order that can be solved, and a clock in whole seconds. A touch
// that begins on a tile in the hole's row or column slides the run between it and the hole;
// the end of that touch runs the win test. A win stops the clock, keeps the best time for the
// size and brings up the win overlay a quarter of a second later. The game itself (board,
// clock, won state) is a `SlidePlay`; this screen turns touches into its taps and its moves
// into tile animations.

#include <optional>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/slide/NumBoard.h"
#include "games/slide/rules/SlidePlay.h"

namespace engine {
class MenuItem;
class Sprite;
class TextLabel;
class ToggleButton;
}  // namespace engine

namespace slide {

class GameScene : public engine::Screen {
  public:
    // Null when the set-up fails.
    static GameScene* createScene();

    bool init() override;

    // The tiles in value order, each added to the board.
    void createBoard();
    // Shuffles into a solvable, unsolved order and lays the tiles out in it. The visible
    // size is not needed.
    void initBoard(engine::Size size);
    // A 0.1 s move of (dx, dy) cells, the cell being the size of the tile of value 1.
    engine::Strong<engine::Action> moveAction(int dx, int dy) const;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // Slides the tiles between the hole and the tapped cell.
    void moveBoard();
    // The win test, and what follows a win.
    void gameWon();
    void updateTime(float interval);
    void updateDelayWon(float delay);

    void menuBackCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);

    // --- Read by tests -----------------------------------------------------------------
    const SlidePlay& play() const { return *play_; }
    int size() const { return columnCount; }
    int elapsed() const { return play_->clock().elapsed(); }
    bool isWon() const { return play_->isWon(); }
    // Every tile, the hole's included, in the board order of the shuffle.
    const engine::RefList<NumBoard>& tiles() const { return boardTiles; }
    NumBoard* tileOfValue(int value) const;
    engine::Sprite* board() const { return boardCase; }
    engine::TextLabel* clockLabel() const { return timeLabel; }

  private:
    engine::RefList<NumBoard> boardTiles;
    // Index value - 1.
    std::vector<NumBoard*> tilesByValue;
    int columnCount = 0;
    int rowCount = 0;
    float digitScale = 0;
    int tapColumn = 0;
    int tapRow = 0;
    engine::Sprite* boardCase = nullptr;
    engine::TextLabel* timeLabel = nullptr;
    std::optional<SlidePlay> play_;
};

}  // namespace slide
