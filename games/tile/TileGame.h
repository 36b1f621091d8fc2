#pragma once
// The play screen of one tile level (`tileCurrLevel` of the scene `tileCurrScene`): the board
// built from the level's map, layer by layer, with covered tiles that cannot be picked; the
// seven-slot tray where three tiles of a kind clear; the combo score and the game clock; the
// pause button, the hint, undo and shuffle items and the video button that buys an eighth
// slot. Won when the board is empty, lost when the tray fills without a triple.
//
// The game itself is a `TilePlay` (games/tile/rules): every touch, item and reward completes
// its logic there at once, and this screen flies the tiles after it. A map that breaks the
// level rules is refused at set-up with a log line, so no screen is made.
//
// Rewarded ads: the button that asks for one records what it pays for (`rewardKind`), and
// `rewardedAd` pays it: to the screen while it runs (the eighth slot, the item counts), or,
// when that screen has gone, the item counts alone to the model.

#include <map>
#include <optional>

#include "engine/base/Counted.h"
#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "engine/tiled/TiledMap.h"
#include "games/tile/TileSprite.h"
#include "games/tile/rules/TileGrid.h"
#include "games/tile/rules/TileItems.h"
#include "games/tile/rules/TileLayout.h"
#include "games/tile/rules/TilePlay.h"

namespace engine {
class ButtonMenu;
class MenuItem;
class Sprite;
class TextLabel;
}  // namespace engine

namespace tile {

class TileGame : public engine::Screen {
  public:
    // Pause, hint, undo and shuffle share one menu; the video button has its own.
    static constexpr int kItemMenuTag = 1;
    static constexpr int kVideoMenuTag = 2;
    static constexpr int kOverlayZ = 999;
    // A picked tile flies above everything until it lands.
    static constexpr int kPickedZ = 888;
    // From the end of the game to its overlay.
    static constexpr double kEndOverlayDelay = 0.5;

    // Null when the set-up fails (also when the level's map is missing or refused).
    static TileGame* createScene();
    bool init() override;

    // --- The board --------------------------------------------------------------------
    // The tiles on the map: `tileCount` from the layers "Layer1" .. "LayerN".
    void getAllTiledCount();
    // Deals `total` tiles of the level's kinds, some face down, and makes their sprites;
    // false when a tile's pictures are missing.
    bool initGameSprite(int total);
    // Sends the tiles of layer `layerNumber` to their cells and (re)starts the game clock.
    void startGame(int layerNumber);
    // Shows every board tile free or covered as the cover rule says.
    void turnSpriteActive();
    // The cover rule: true when nothing lies on the tile.
    bool isUpHaveOnSprite(const TileSprite* tile) const;

    // --- Touches, tray, score -----------------------------------------------------------
    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // Puts a picked tile into the tray; false when the game refuses it (it is no longer on
    // the board or no longer free, or the game is over).
    bool moveSprite(TileSprite* tile);
    // What a clear changes on screen: the three tiles go, the score, the end of the game.
    void clearSprite(const TileMove& move);
    void updateScore(const TileClear& clear, bool playSound);
    // Records a won level in the model: best score, total, and what it opens.
    void unLockLevel(int scene, int level);
    // The game clock, once a second.
    void updateTime(float interval);

    // --- Buttons and rewards ------------------------------------------------------------
    void menuPauseCallback(engine::MenuItem* sender);
    void menuHintCallback(engine::MenuItem* sender);
    void menuUndoCallback(engine::MenuItem* sender);
    void menuResetCallback(engine::MenuItem* sender);
    void menuVideoCallback(engine::MenuItem* sender);
    // The reward handler of a watched rewarded ad (`amount` 3 for this game).
    static void rewardedAd(int amount);
    // Shows an item count on its badge: the number, or "+" when none is left.
    static void updateItem(engine::TextLabel* label, int count);
    // Forgets what the last rewarded ad was asked for (a fresh run; tests).
    static void forgetRewardRequest();

    // The game was won or lost: the items and the pause button do nothing any more.
    bool isGameEnded() const { return play_ && play_->isOver(); }

    // --- Read by tests -------------------------------------------------------------------
    const TilePlay& play() const { return *play_; }
    int scene() const { return currScene; }
    int level() const { return currLevel; }
    int mapTileCount() const { return tileCount; }
    int layerCount() const { return layers_; }
    // The sprite of a board tile id.
    TileSprite* tileSprite(int id) const;
    // Board tiles in list order, the free ones among them, the tray in slot order.
    std::vector<TileSprite*> boardSprites() const;
    std::vector<TileSprite*> activeSprites() const;
    std::vector<TileSprite*> traySprites() const;
    engine::Vec2 slotPosition(int slot) const;
    int trayCapacity() const { return play_->tray().capacity(); }
    float boardScale() const { return tileScale; }
    float boardBottom() const { return boardBaseY; }
    int recordedRewardKind() const { return rewardKind; }
    engine::TextLabel* scoreText() const { return scoreLabel; }
    engine::TextLabel* hintCountText() const { return hintCountLabel; }
    engine::TextLabel* undoCountText() const { return undoCountLabel; }
    engine::TextLabel* shuffleCountText() const { return shuffleCountLabel; }
    engine::ButtonMenu* itemMenu() const;
    engine::ButtonMenu* videoMenu() const;

  private:
    // Reads and checks the level's map; false (with a log line) when it cannot be played.
    bool loadLevelMap();
    // The tray box, the buttons and their menus, the score box.
    void addTray(engine::Size visible);
    void addButtons(engine::Size visible);
    void addScoreBox(engine::Size visible);
    // The screen the reward handler reaches: this one, from its set-up on.
    static void makeCurrent(TileGame* game);
    // Flies the tiles of a pick or a hint and lays the tray out from its list.
    void applyMove(const TileMove& move);
    // Every tray tile to the slot of its place in the tray; after a clear, a tile that
    // changes slot waits `closeUpDelay` first.
    void layoutTray(const std::map<int, int>& roomSlots, double closeUpDelay);
    void endGame(TileOutcome outcome);
    void openEndOverlay(TileOutcome outcome);
    void openRewardOffer(int kind);
    void recordRewardKind(int kind);
    void setMenusEnabled(bool on);
    void grantEighthSlot();
    void showItemCounts();
    void finishUndo(float interval);

    engine::Strong<engine::TiledMap> levelMap;
    // The tile each touch has taken, by touch id, until that touch ends.
    std::map<int, engine::Weak<TileSprite>> selectedTiles;
    // Every tile of the level by id, on the board, in the tray or cleared.
    engine::RefList<TileSprite> allTiles;
    engine::TextLabel* scoreLabel = nullptr;
    engine::TextLabel* undoCountLabel = nullptr;
    engine::TextLabel* hintCountLabel = nullptr;
    engine::TextLabel* shuffleCountLabel = nullptr;
    int currScene = 0;
    int currLevel = 0;
    int tileCount = 0;
    float boardBaseY = 0;
    float tileScale = 0;
    bool isHintRunning = false;
    int rewardKind = kTileRewardNone;
    engine::Vec2 trayOrigin;
    engine::Vec2 touchPoint;
    // The tray box's centre and size, and the pause button's centre, for the buttons' places.
    engine::Vec2 trayBoxCentre;
    engine::Size trayBoxSize;
    engine::Vec2 pauseCentre;

    std::optional<TileGrid> grid_;
    std::optional<TilePlay> play_;
    TileMetrics metrics_;
    TileView view_;
    int layers_ = 0;
    bool stacked_ = false;
};

}  // namespace tile
