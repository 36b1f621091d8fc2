#pragma once
// The dot-linking play screen: the level's board under two bars. A finger links neighbouring
// dots of one colour (coming back onto the path closes a square, which takes the colour);
// the release clears them, and the board settles: ice takes hits, pieces fall, new ones come
// from above, anchors at the bottom leave, a fire may spread. A banner announces a win, a
// loss or a board without pairs; a won or lost game then shows the result window.
//
// The rules are a `DotPlay`, settled at the release; this screen keeps one picture per piece
// in step with it and animates the changes. Input is taken only while no turn settles, no
// end is announced and no window is open (each has its own flag).

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/dot/rules/DotPlay.h"

namespace engine {
class DrawNode;
class Sprite;
class TextLabel;
}  // namespace engine

namespace dot {

class DotBars;
class DotSet;
enum class DotItem;

class DotGame : public engine::Screen {
  public:
    static constexpr int kPieceZ = 1;
    static constexpr int kLineZ = 3;
    static constexpr int kFrontIceZ = 4;
    static constexpr int kBottomBarZ = 7;
    static constexpr int kTopBarZ = 9;
    static constexpr int kWindowZ = 99;
    static constexpr float kDotScale = 0.7f;
    static constexpr const char* kDartName = "ArrowDart";
    // Degrees clockwise from straight up, of the way from `from` to `to`.
    static float dotAngle(engine::Vec2 from, engine::Vec2 to);
    static constexpr double kRemoveSeconds = 0.2;
    static constexpr double kFallSeconds = 0.1;
    static constexpr double kSettleSeconds = 0.6;  // removal, fall, anchor check, turn end
    static constexpr const char* kOverWindowName = "OverWindow";

    // Null when the set-up fails (the pictures are missing).
    static DotGame* createScene();
    // The rewarded-ad handler of this game: pays by the model's reward kind (kind 1, ten more
    // moves, only to a lost game on the running play screen); the kind is reset after it.
    static void reward(int amount);

    bool init() override;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    // --- Read by tests and the windows ------------------------------------------------
    const DotPlay& play() const { return play_; }
    int levelNumber() const { return level_; }
    bool isSettling() const { return settling_; }
    bool acceptsInput() const;
    engine::Vec2 cellCentre(int row, int col) const;
    engine::Sprite* pieceAt(int row, int col) const;
    // Ten more moves for a lost game (the continue reward); false for any other state.
    bool continueGame();
    void setWindowOpen(bool open) { windowOpen_ = open; }
    // An item button was pressed: arms or disarms the item, or offers a top-up for none left.
    void itemPressed(DotItem item);
    std::optional<DotItem> armedItem() const { return armed_; }
    bool isOfferOpen() const { return offerOpen_; }
    // The offer closed (its own input flag; the settling turn and the window keep theirs).
    void offerClosed();
    // The item counts of the model, shown again on the bar.
    void refreshItemCounts();
    DotBars* bars() const { return bars_; }
    // The top bar's settings button: opens or closes the settings panel.
    void settingsPressed();
    bool isPanelOpen() const { return panelOpen_; }

  private:
    engine::Sprite* makePiece(int type) const;
    void buildBoard();
    void placeIce(int row, int col);
    void refreshIce();
    DotCell cellAt(engine::Vec2 point) const;
    void drawPath();
    // Animates the board's events of the turn just played, then ends the turn.
    void animateTurn(double removeDelay);
    void syncPieces();
    void endTurn();
    void showBanner();
    void bannerDone();
    void showResult();
    void linkSound(DotPath::Step step);
    bool itemTouch(DotCell cell);
    // The arrow's tap: a dart flies from the tapped dot to every dot of its colour.
    void flyDarts(DotCell from);
    void itemRelease();
    void disarm();
    // The marks of an armed item: pulsing copies under what erase or arrow can take, or the
    // trembling of the dots a shuffle will move.
    void showArmedMarks();
    void clearArmedMarks();

    DotPlay play_;
    DotPath path_;
    int level_ = 0;
    float cellSize_ = 0;
    engine::Vec2 origin_;
    float topY_ = 0;
    std::map<int, engine::Sprite*> pieces_;
    std::array<std::array<engine::Sprite*, kDotSide>, kDotSide> iceBack_{};
    std::array<std::array<engine::Sprite*, kDotSide>, kDotSide> iceFront_{};
    std::array<std::array<int, kDotSide>, kDotSide> iceShown_{};
    engine::DrawNode* pathLine_ = nullptr;
    engine::Vec2 finger_;
    DotBars* bars_ = nullptr;
    bool settling_ = false;
    bool bannerShown_ = false;
    bool endShown_ = false;
    bool windowOpen_ = false;
    bool playable_ = false;
    bool offerOpen_ = false;
    bool panelOpen_ = false;
    DotSet* panel_ = nullptr;
    std::optional<DotItem> armed_;
    DotCell itemCell_{-1, -1};
    std::vector<engine::Sprite*> highlights_;
};

// Piece colours by type (1 .. 5 the dots, 6 anchor, 7 ice, 8 and 9 fire and block).
engine::Color dotColor(int type);

}  // namespace dot
