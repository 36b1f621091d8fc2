#pragma once
// What the two play screens of the block puzzle share: the board, the trough of three waiting
// pieces, the drag of a piece with its copy and the drop preview, the drop with its clears and
// sounds, the score ticker, the end test and the game-over fill. The normal game (`BKGame`)
// and the daily challenge (`BKDaily`) differ in what they keep and what a drop counts, and in
// the screen that follows the fill.
//
// The rules (board, trough, placements, clears, points) are a `BKPlay` of the mode; the screen
// turns touches into its drops and mirrors the board in its cells.

#include <optional>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/block/BKBoard.h"
#include "games/block/BKBoardLayout.h"
#include "games/block/BKNode.h"
#include "games/block/BKSprite.h"
#include "games/block/rules/BKPlay.h"

namespace engine {
class ImageButton;
class MenuItem;
class TextLabel;
}  // namespace engine

namespace block {

// The draw of new pieces and of the daily board: the platform's arc4random stream.
Random platformRandom();

class BKPlayScreen : public engine::Screen {
  public:
    static constexpr const char* kMenuName = "BK_MENU";
    static constexpr double kOverDelay = 1.0;
    static constexpr double kFillDelay = 0.25;
    static constexpr double kFillInterval = 0.02;
    static constexpr double kClearSoundDelay = 0.1;
    static constexpr float kTroughBelowBoard = 300;

    bool init() override;
    // Leaving the screen, or the app going to the background, credits the points still owed.
    void onEnter() override;
    void onExit() override;

    void createBoard(engine::Size visible);
    // The copy of a picked piece, its mask grid's reference point at (x, y).
    void createThreeBlock(int type, float x, float y);
    bool isBlockCanPlace(const BKNode* piece) const;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // A cancelled touch: the piece goes back as after a release with no preview.
    void cancelDrag();

    // One point of the ticker.
    void updateScore(float interval);
    // Every point still owed, at once.
    void settleScore();
    // The end test, after every drop and once at the start.
    void gameOver();
    // One step of the game-over fill.
    void updateOver(float interval);

    virtual void menuBackCallback(engine::MenuItem* sender);

    // --- Read by tests --------------------------------------------------------------------
    virtual const BKPlay& play() const = 0;
    BKBoard* cellAt(int column, int row) const;
    const BoardCells& cells() const { return boardCells; }
    const engine::RefList<BKNode>& troughPieces() const { return trough; }
    BKNode* pieceInSlot(int slot) const;
    const engine::RefList<BKSprite>& copy() const { return copyCells; }
    const engine::RefList<BKBoard>& preview() const { return previewCells; }
    BKNode* dragged() const { return draggedPiece; }
    int shownScore() const { return score; }
    int owedPoints() const { return ticker_.owed(); }
    bool ending() const { return isEnding; }
    engine::TextLabel* scoreText() const { return scoreLabel; }
    engine::ImageButton* backButton() const { return backItem; }
    float margin() const { return boardMargin; }

  protected:
    // The mode's start: a new or kept game, or the day's board; then the score label.
    virtual void startGame(engine::Size visible) = 0;
    virtual std::optional<BKDrop> dropPiece(int slot, int column, int row) = 0;
    // What the mode keeps of a drop (the stored board, the progress) and of one point.
    virtual void keepCell(int value, int column, int row) = 0;
    virtual void keepSlot(int type, int slot) = 0;
    virtual void countDrop(const BKDrop& drop) = 0;
    virtual void creditPoint() = 0;
    // The fill begins: the kept game ends, or the day's progress is judged.
    virtual void fillStarts() = 0;
    virtual engine::Screen* resultScreen() = 0;

    // The trough as the rules drew it, in the places of a fresh draw, each slot kept.
    void createBlock(engine::Size visible);
    // A piece of `type` for `slot` at `at`, with its fit look.
    BKNode* putPiece(int slot, int type, engine::Vec2 at);
    void refreshFitFlags();
    void makeScoreLabel(engine::Size visible);
    void showScore();
    float bottomRowY() const;
    float topRowY() const;

    BoardCells boardCells{};
    engine::RefList<BKBoard> boardList;  // creation order
    engine::TextLabel* scoreLabel = nullptr;
    BKNode* draggedPiece = nullptr;
    engine::Vec2 touchPoint;
    engine::RefList<BKBoard> previewCells;
    engine::RefList<BKNode> trough;
    engine::RefList<BKSprite> copyCells;
    int32_t score = 0;
    int32_t fillIndex = 0;
    float boardMargin = 0;
    bool isEnding = false;
    engine::ImageButton* backItem = nullptr;
    engine::Size visible_;
    engine::Size cell_;
    Random random_ = platformRandom();

  private:
    void buildMenu(engine::Size visible);
    void listenForTouches();
    void clearPreview();
    void placePiece(BKNode* piece, const BKDrop& drop);
    void missPiece(BKNode* piece);
    void startFill();
    void advanceTicker(float dt);

    BKTicker ticker_;
    uint64_t tickerFrame_ = 0;  // the frame of the last drop: the ticker starts in the next
};

}  // namespace block
