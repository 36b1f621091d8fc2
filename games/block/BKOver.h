#pragma once
// The screen after a normal block puzzle game: the score, a small picture of the board the game
// ended on with the pieces that no longer fitted, and buttons for a new game and for the title
// screen. It asks for an interstitial and posts the total score to the leaderboard.

#include "engine/core/Screen.h"
#include "games/block/BKBoardLayout.h"

namespace engine {
class MenuItem;
class NineSliceSprite;
class TextLabel;
}  // namespace engine

namespace block {

class BKOver : public engine::Screen {
  public:
    static constexpr float kPanelWidth = 1000;
    static constexpr float kPanelHeight = 1350;
    static constexpr float kPanelScale = 0.85f;
    static constexpr engine::Color kBackground{0, 115, 248};

    // Null when the set-up fails.
    static BKOver* createScene();
    bool init() override;

    void menuNewCallback(engine::MenuItem* sender);
    void menuMainCallback(engine::MenuItem* sender);
    // The small board on the result panel.
    void createBlockBoard(engine::Size panel);
    // The final position on it: the kept board's blocks and the pieces left, dimmed.
    void overInfo(engine::Size panel);

    // --- Read by tests --------------------------------------------------------------------
    engine::NineSliceSprite* panel() const { return resultPanel; }
    const BoardCells& cells() const { return boardCells; }
    engine::TextLabel* scoreText() const { return scoreLabel; }

  private:
    engine::NineSliceSprite* resultPanel = nullptr;
    BoardCells boardCells{};
    engine::TextLabel* scoreLabel = nullptr;
};

}  // namespace block
