#pragma once
// The ball sort screen: the level's boxes in one or two rows with their balls, a pause and an
// undo button and the level's number. A touch on a box lifts its top ball (and with it the
// run of that colour below it), a touch on another box carries as much of the run as fits
// there, one ball after another; a box that cannot take it has its own top ball lifted
// instead. Five undos a level. When every box is empty or holds four of one colour the win
// overlay comes up and the stored level moves on.
//
// The rules (board, taps, history, undo allowance) are a `SortPlay`; this screen keeps the
// ball pictures of each box in `board` in step with it and animates them.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/sort/SortBall.h"
#include "games/sort/SortBox.h"
#include "games/sort/rules/SortPlay.h"

namespace engine {
class ButtonMenu;
class MenuItem;
class TextLabel;
}  // namespace engine

namespace sort {

class SortGame : public engine::Screen {
  public:
    static constexpr int kMenuTag = 1;
    static constexpr int kLiftedZ = 99;
    static constexpr int kLandedZ = 1;
    static constexpr int kEffectZ = 999;
    static constexpr int kWinZ = 99;
    static constexpr double kWinDelay = 0.75;

    // Null when the set-up fails (the pictures are missing).
    static SortGame* createScene();

    bool init() override;
    // Makes and places the boxes and balls of the level.
    bool initSort(engine::Size visibleSize);

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    // `moveList` := the lifted ball and the balls of its colour directly below it.
    void findMoveBall();
    // Sends the ball of `moveList` at `moveIndex` to the target box.
    void moveAction();
    // Lets `ball` down onto the top place of `box`'s column, with two hops.
    void dropBall(SortBall* ball, int box);
    // Raises `ball` to hover over `box`.
    void liftBall(SortBox* box, SortBall* ball);
    void playDoneSound();
    void playEffect(engine::Vec2 point);

    bool gameWin() const;
    bool isBoxDone(int box) const;
    void updateWin(float delay);

    void menuUndoCallback(engine::MenuItem* sender);
    void menuPauseCallback(engine::MenuItem* sender);

    // --- Read by tests -------------------------------------------------------------------
    const SortPlay& play() const { return *play_; }
    int levelNumber() const { return level; }
    const engine::RefList<SortBox>& boxesPlaced() const { return placedBoxes; }
    const std::vector<SortBall*>& column(int box) const { return board[static_cast<size_t>(box)]; }
    SortBall* lifted() const { return isLifted ? liftedBall : nullptr; }
    bool moving() const { return isMoving; }
    bool won() const { return isWon; }
    int undoCount() const { return play_->undoLeft(); }
    engine::TextLabel* undoCountLabel() const { return undoLabel; }
    engine::TextLabel* levelLabel() const { return levelText; }
    // Where a ball hovers over box `box`, and where place `k` of it is.
    engine::Vec2 hoverPoint(int box) const;
    engine::Vec2 placePoint(int box, int k) const;

  private:
    void buildButtons(engine::Size visible);
    // The top balls of `box`'s column that a move carries, top first.
    std::vector<SortBall*> topBalls(int box, int count) const;
    // What a landing ball does next: the next ball of the move, or the end of the move.
    void landBall(SortBall* ball, bool partOfMove);
    // The board is solved and no overlay is on its way or up: the overlay follows.
    void scheduleWinIfSolved();
    bool anyBallDroppingBack() const;
    engine::ButtonMenu* buttonMenu() const;

    engine::RefList<SortBox> placedBoxes;
    std::array<std::vector<SortBall*>, kMaxBoxes> board;
    std::vector<SortBall*> moveList;
    SortBall* liftedBall = nullptr;
    engine::TextLabel* undoLabel = nullptr;
    engine::TextLabel* undoPressedLabel = nullptr;
    engine::TextLabel* levelText = nullptr;
    int level = 0;
    std::array<float, 20> baseY{};
    float liftOffset = 0;
    float ballOverlap = 0;
    int sourceIndex = -1;
    int targetIndex = -1;
    size_t moveIndex = 0;
    bool isLifted = false;
    bool isMoving = false;
    bool isWon = false;
    // Unscaled sizes of the pictures.
    float boxWidth = 0;
    float boxHeight = 0;
    float ballHeight = 0;
    std::optional<SortPlay> play_;
};

}  // namespace sort
