#pragma once
// The play screen of the hexagon puzzle: the score and high score, a pause button (a home
// button once the game is over), the board of 61 cells and a trough of three waiting pieces.
// A touch on a piece picks it: a full-size copy follows the finger, the cells under it light
// up where it fits whole, and the release drops it there (or sends it back to its slot).
// Full lines clear with their sounds and effects, the points count into the score over half a
// second, and a new piece slides into the emptied slot. When no waiting piece fits anywhere
// the game is over and the result overlay follows a second later.
//
// The game itself (board, trough, placements, lines and points) is a `HexPlay`; this screen
// turns touches into its moves, mirrors its board in the cells and keeps it in the model so
// that the next visit resumes it.

#include <optional>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/hex/HexBlock.h"
#include "games/hex/HexBoard.h"
#include "games/hex/HexSprite.h"
#include "games/hex/rules/HexKeptGame.h"
#include "games/hex/rules/HexPlay.h"
#include "games/hex/rules/HexScoreCounter.h"
#include "shell/PauseLayer.h"

namespace engine {
class ImageButton;
class MenuItem;
class TextLabel;
}  // namespace engine

namespace hex {

// The platform's C-style generator and clock, as the draw of new pieces uses them.
class HexPlatformRandom : public HexRandomSource {
  public:
    int32_t rand() override;
    void srand(uint32_t seed) override;
    int64_t time() override;
};

class HexGame : public engine::Screen, public shell::PausedScreen {
  public:
    static constexpr const char* kMenuName = "HEX_GAME";
    static constexpr int kResultZOrder = 99;
    static constexpr double kSlideSeconds = 0.15;
    static constexpr double kLineDelay = 0.3;
    static constexpr double kOverDelay = 1.0;

    // Null when the set-up fails.
    static HexGame* createScene();
    ~HexGame() override;

    bool init() override;
    // Leaving the screen, or the app going to the background, settles a count-up still
    // running, so no points are lost.
    void onEnter() override;
    void onExit() override;
    void settleCountUp();

    void createBoard(engine::Size& visible);
    // A new game when `isNew`, else the kept game of the model.
    void startGame(bool isNew, engine::Size& visible);

    // A waiting piece of `type`, added to the screen and the trough list, with its fit flag.
    HexBlock* createBlock(int type);
    // The fit test of the block's type on the board as it is.
    bool isBlockCanPlace(const HexBlock* block) const;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // A cancelled touch, a second finger or the pause button during a drag: the piece goes
    // back to its slot as after a release that fits nowhere.
    void cancelDrag();

    // The full-size copy of a picked piece, its first row at `top`.
    void createBigBlock(int type, float top);
    // The score label's pulse; it starts counting `points` into the score.
    engine::Strong<engine::Action> scoreAction(float t, float big, float normal, int points);
    // One point of the count-up.
    void updateScore(float interval);
    // The points of a placement floating up from `position`.
    void hintScore(engine::Vec2 position, int points);
    // The game-over check, after every release of a picked piece.
    void gameOver();

    void menuPauseCallback(engine::MenuItem* sender);
    void menuHomeCallback(engine::MenuItem* sender);
    // The pause overlay's resume.
    void clearPaused() override { isPaused = false; }

    // --- Read by the result overlay and by tests ------------------------------------------
    const HexPlay& play() const { return *play_; }
    const HexScoreCounter& counter() const { return *counter_; }
    HexBoard* cellAt(HexCell cell) const;
    const engine::RefList<HexBoard>& cells() const { return boardCells; }
    const engine::RefList<HexBlock>& trough() const { return troughBlocks; }
    // The waiting piece of a slot, or null.
    HexBlock* blockInSlot(int slot) const;
    const engine::RefList<HexSprite>& dragCopy() const { return dragSprites; }
    const engine::RefList<HexBoard>& targets() const { return targetCells; }
    HexBlock* picked() const { return pickedBlock; }
    bool over() const { return isOver; }
    bool paused() const { return isPaused; }
    int shownScore() const { return score; }
    engine::TextLabel* scoreText() const { return scoreLabel; }
    engine::TextLabel* highText() const { return highLabel; }
    engine::Sprite* highSprite() const { return highIcon; }
    engine::ImageButton* pauseButton() const { return pauseItem; }
    engine::ImageButton* homeButton() const { return homeItem; }
    // Where a hexagon of a dragged copy must be for it to land on `cell`.
    engine::Vec2 cellCentre(HexCell cell) const;
    // The y of the trough slots and of the board's bottom row.
    float slotY() const;
    float bottomRowY() const;

  private:
    void buildScoreRow(engine::Size visible);
    void buildMenu(engine::Size visible);
    void listenForTouches();
    // The trough piece for `slot` of `type`: made, placed (sliding in or not), stored.
    HexBlock* putInSlot(int slot, int type, bool slide);
    void refreshFitFlags();
    void showEmptyCells();
    // What the release did: the piece placed whole, or back to its slot.
    void placePicked();
    void missPicked();
    void endDrag();
    void clearLines(const HexPlacement& placement);
    void startCountUp(int points);
    void showScore();
    void layoutHighRow();

    HexBoard* boardGrid[kHexGridSize][kHexGridSize] = {};
    engine::RefList<HexBoard> boardCells;
    engine::RefList<HexBoard> targetCells;
    HexBlock* pickedBlock = nullptr;
    engine::RefList<HexBlock> troughBlocks;
    engine::RefList<HexSprite> dragSprites;
    std::vector<HexClearedLine> lines;
    engine::Vec2 lastTouch;
    bool isPlaced = false;
    bool isEliminated = false;
    bool isOver = false;
    bool isPaused = false;
    engine::TextLabel* scoreLabel = nullptr;
    engine::TextLabel* highLabel = nullptr;
    engine::Sprite* highIcon = nullptr;
    int32_t score = 0;
    engine::ImageButton* pauseItem = nullptr;
    engine::ImageButton* homeItem = nullptr;
    int32_t fullLineCount = 0;

    engine::Size visible_;
    engine::Size hexagon_;  // the unscaled hexagon picture
    engine::Size pieceSize_;
    int dragTouch_ = -1;
    std::optional<HexPlay> play_;
    std::optional<HexScoreCounter> counter_;
    HexPlatformRandom random_;
};

}  // namespace hex
