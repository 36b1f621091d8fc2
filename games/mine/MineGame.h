#pragma once
// The mine sweeping play screen: a top bar with the back, more and flag buttons (a new-game
// button once the board is over), the face, the flags-left counter and the clock; under it
// the difficulty's name and the tap mode; and the board in a scrollable frame. A tap opens a
// cell (an empty area floods open to its numbered rim) or, in flag mode, flags it; a long
// press flags or unflags. Flagging every mine with every other cell open wins and records
// the time; tapping a mine loses. The result overlay and the settings panel open on top.
//
// The board's rules are a `MineBoard`; the screen recognises taps and long presses with a
// `MineTouch` (one touch at a time, only on the cell it began on), has the cells post them
// as notices it handles, and mirrors the board in its `MineCell`s.

#include <cstdint>
#include <optional>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"
#include "games/mine/MineCell.h"
#include "games/mine/rules/MineBoard.h"
#include "games/mine/rules/MineRandom.h"
#include "games/mine/rules/MineTouch.h"

namespace engine {
class ButtonMenu;
class CharMapLabel;
class Counted;
class ImageButton;
class NineSliceSprite;
class ScrollView;
class TextLabel;
}  // namespace engine

namespace mine {

// The platform's C-style generator, which the placement seeds with the time.
class MinePlatformRandom : public MineRandom {
  public:
    void seed(std::uint32_t seconds) override;
    std::uint32_t next() override;
};

class MineGame : public engine::Screen {
  public:
    static constexpr const char* kNoticeTap = "MINE_GAME";
    static constexpr const char* kNoticeLongPress = "LONE_CLICKED";
    static constexpr int kOverlayZOrder = 99;
    static constexpr int kScrollZOrder = 2;
    static constexpr float kBarHeight = 128;
    // Touches this close to the top or bottom edge start nothing on the board.
    static constexpr float kBandMargin = 256;
    static constexpr double kFaceSeconds = 0.2;

    // Null when the set-up fails.
    static MineGame* createScene();
    ~MineGame() override;

    bool init() override;
    // The board is built the first time the screen starts running.
    void onEnter() override;
    void onExit() override;

    void onCellClicked(engine::Counted* sender);
    void onCellLongClicked(engine::Counted* sender);
    void updateTime(float dt);
    // The pressed face at once, then after 0.2 s the face of `kind`: 1 waiting, 2 won, 3 lost.
    void updateFace(int kind);
    void updateBomb(std::int32_t n, engine::CharMapLabel* label);

    void menuFlagCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
    void menuMoreCallback(engine::MenuItem* sender);
    void menuNewCallback(engine::MenuItem* sender);

    // --- What the overlays use ------------------------------------------------------
    // The top bar's buttons and the board's scrolling back on (an overlay closed).
    void enableInput();
    void clearPaused() { isPaused = false; }

    // --- Read by tests ----------------------------------------------------------------
    bool built() const { return board_.has_value(); }
    const MineBoard& board() const { return *board_; }
    std::int32_t level() const { return level_; }
    bool paused() const { return isPaused; }
    MineCell* cellAt(std::int32_t row, std::int32_t col) const;
    const engine::RefList<MineCell>& allCells() const { return cells; }
    engine::ScrollView* scroller() const { return scrollView; }
    engine::ButtonMenu* barMenu() const { return menu; }
    engine::ButtonMenu* newGameMenu() const { return newMenu; }
    engine::ImageButton* flagButton() const { return flagItem_; }
    engine::ImageButton* backButton() const { return backItem_; }
    engine::ImageButton* moreButton() const { return moreItem_; }
    engine::ImageButton* newButton() const { return newItem_; }
    engine::Sprite* face() const { return faceSprite; }
    engine::CharMapLabel* flagsLeftText() const { return bombLabel; }
    engine::CharMapLabel* clockText() const { return timeLabel; }
    engine::TextLabel* modeText() const { return modeLabel; }
    engine::TextLabel* titleText() const { return titleLabel_; }
    bool clockRunning() const;

  private:
    void buildBoard();
    void buildBar(engine::Size visible);
    engine::ImageButton* barButton(const char* key, engine::MenuItem::Callback callback);
    void listenForTouches();
    // The cell under a world point, -1 for none; whether the point's height is in the band.
    std::int32_t cellIndexAt(engine::Vec2 world) const;
    bool inBand(engine::Vec2 world) const;
    void touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    void touchCancelled();
    void updateTouch(float dt);
    // Shows what a tap or long press did.
    void apply(const MineOutcome& outcome);
    void popCell(MineCell* cell);
    void stopPlay();
    void gameOver();
    void gameWin();

    std::int32_t colCount = 0;
    std::int32_t rowCount = 0;
    std::int32_t bombCount = 0;
    bool isPaused = false;
    engine::ScrollView* scrollView = nullptr;
    engine::CharMapLabel* bombLabel = nullptr;
    engine::CharMapLabel* timeLabel = nullptr;
    engine::TextLabel* modeLabel = nullptr;
    engine::ButtonMenu* menu = nullptr;
    engine::ButtonMenu* newMenu = nullptr;
    engine::NineSliceSprite* caseSprite = nullptr;
    engine::Sprite* faceSprite = nullptr;
    engine::RefList<MineCell> cells;

    // The difficulty the board was built with; a win is recorded under it.
    std::int32_t level_ = 0;
    engine::Size visible_;
    engine::Node* container_ = nullptr;
    engine::TextLabel* titleLabel_ = nullptr;
    engine::ImageButton* flagItem_ = nullptr;
    engine::ImageButton* backItem_ = nullptr;
    engine::ImageButton* moreItem_ = nullptr;
    engine::ImageButton* newItem_ = nullptr;
    std::optional<MineBoard> board_;
    MineTouch touch_;
    MinePlatformRandom random_;
};

}  // namespace mine
