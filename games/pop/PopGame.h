#pragma once
// The star-popping play screen's base: the 10 by 10 stars, the header buttons (pause, paint,
// bomb, store) with the info and coins labels, the tap handling, the popping of a group one
// star every 0.06 s with a burst and a sound each, the fall, the column shift, the bomb and
// the paint panel. `PopTarget` derives from it and fills the hooks for scoring, storing and
// the end of a stage.
//
// The rules are a `PopStage`: a tap asks it what happens and gets the whole move at once
// (the group, the points, the fall, the shift, a stage end); this screen keeps its star
// pictures in step with the stage's board and plays the move as animations. The input is off
// from the moment a group is found, or a bomb is used, until the fall and the shift have been
// placed.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/pop/PopSprite.h"
#include "games/pop/rules/PopStage.h"

namespace engine {
class ButtonMenu;
class ImageButton;
class MenuItem;
class Sprite;
class TextLabel;
class TouchListener;
}  // namespace engine

namespace pop {

class PopGame : public engine::Screen {
  public:
    static constexpr double kPopStepSeconds = 0.06;
    static constexpr double kSettleSeconds = 0.15;
    static constexpr int kParticleZ = 1;
    static constexpr int kOverlayZ = 99;

    ~PopGame() override;

    bool init() override;

    // Hooks, in the order the game's design gives them.
    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch) { (void)touch; }
    virtual void touchEnded(const engine::Touch& touch) { (void)touch; }
    // The column shift, then the input back on, the end-of-stage test and the storing.
    virtual void leftStar();
    virtual void paintCancel();
    virtual void updateTime(float seconds) { (void)seconds; }
    // Rebuilds the kept board's stars; here the base only places the stage's board.
    virtual void continueGame();
    virtual void saveGame() {}
    // One popped star's points.
    virtual void scoreAction() {}
    virtual void updateMoves() {}
    virtual void levelTarget() {}
    virtual void isEndGame() {}

    // Makes the stars of the stage's (new) board, invisible until the start banner leaves.
    void drawStar(int rows, int columns);
    void dispelChess();
    void dropStar();
    bool isHaveDispel() const;
    void createParticle(engine::Vec2 position, int type);
    static engine::Color4F getColor4F(int type);

    // The touch listener and the header menu of the play screen set up last.
    static void sceneEnable(bool on);
    void gameEnable(bool on);
    // Spends `amount` coins (a negative amount gains them: -20 for a watched ad). Always
    // the model's; the play screen set up last follows while it runs.
    static void updateCoins(int amount);
    // The play screen set up last, while it is the running screen.
    static PopGame* runningGame();

    void menuPauseCallback(engine::MenuItem* sender);
    void menuBombCallback(engine::MenuItem* sender);
    void menuPaintCallback(engine::MenuItem* sender);
    void menuStoreCallback(engine::MenuItem* sender);
    void menuStarCallback(engine::MenuItem* sender);
    void menuCancelCallback(engine::MenuItem* sender);

    // --- Read by tests -------------------------------------------------------------------
    const PopStage& stage() const { return *stage_; }
    PopSprite* starAt(int row, int column) const { return cells_[index(row, column)]; }
    const engine::RefList<PopSprite>& stars() const { return starList; }
    // The centre of a cell on the screen.
    engine::Vec2 cellPosition(int row, int column) const;
    float starCellSize() const { return cellSize; }
    bool inputOn() const;
    int shownCoins() const { return coins; }
    engine::TextLabel* infoText() const { return infoLabel; }
    engine::TextLabel* coinsText() const { return coinsLabel; }
    engine::Sprite* paintPanel() const { return panel; }
    bool popping() const { return popIndex >= 0 || groupList.size() > 0; }

  protected:
    static size_t index(int row, int column) {
        return static_cast<size_t>(row * kPopColumns + column);
    }
    void showInfo(const std::string& text);
    // The coins shown, and the stage's, follow the model.
    void followCoins();
    // The star whose picture holds the point: only the first of the star list, so a touch on
    // the edge between two stars takes one of them.
    PopSprite* starAtPoint(engine::Vec2 point) const;

    std::optional<PopStage> stage_;
    // The move being played, from the tap until the shift.
    PopMove move_;
    std::array<PopSprite*, kPopCellCount> cells_{};
    engine::RefList<PopSprite> starList;
    engine::RefList<PopSprite> groupList;
    float cellSize = 0;
    bool fell = false;
    bool delayedStart = false;  // the start banner waits (after a retry or a new game)
    int popIndex = -1;
    int pointsPerStar = 0;
    int coins = 0;
    PopSprite* selectedStar = nullptr;
    engine::TextLabel* infoLabel = nullptr;
    engine::TextLabel* coinsLabel = nullptr;
    engine::ButtonMenu* headerMenu = nullptr;
    engine::ImageButton* bombButton = nullptr;
    engine::Sprite* panel = nullptr;
    engine::TouchListener* listener = nullptr;

  private:
    void buildHeader(engine::Size visible);
    void openBoard();
    void useBomb(PopSprite* star);
    void selectForPaint(PopSprite* star);
    void paint(engine::Vec2 panelPosition, engine::Vec2 starPosition);
    void closePanel();
    // A popped or bombed star leaves the board, the star list and the screen.
    void takeStar(PopSprite* star);
};

}  // namespace pop
