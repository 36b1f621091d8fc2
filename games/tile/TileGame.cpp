/*
 * Connects the tile rules with the sprites that show them. init reads and checks the map, deals
 * the tiles into play_, flies each layer to its cells and then adds the controls, each step using
 * what earlier ones stored. In play, a touch takes a tile when it begins and picks it when it
 * ends: play_ settles the move, then applyMove flies the sprites, removes cleared tiles and lays
 * out the tray. A finished game goes through endGame to the model's records and a delayed overlay.
 * Ids link both sides, since a tile's id is also its sprite's index in allTiles.
 */
#include "games/tile/TileGame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/TileData.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Format.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "games/tile/TileLayer.h"
#include "games/tile/rules/TileDealer.h"
#include "games/tile/rules/TileMapRules.h"
#include "games/tile/rules/TileProgress.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace tile {
namespace {

constexpr engine::Color kBackground{252, 245, 226};
constexpr float kCornerScale = 0.6f;
// The deal and the shuffle fly tiles to their cells in this time.
constexpr double kBoardFlightTime = 0.2;
// A clear leaves a gap that the tiles to its right close 0.2 s later.
constexpr double kCloseUpDelay = 0.2;
// Tray slots are this share of a tile's width apart.
constexpr float kSlotPitch = 0.52f;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// Wraps the engine's generator in the callable type that dealWinnable takes.
TileRandom platformRandom() {
    return [] { return engine::random::u32(); };
}

}  // namespace

TileGame* TileGame::createScene() {
    return engine::create<TileGame>();
}

bool TileGame::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* m = model();
    currScene = m->tileCurrScene;
    currLevel = m->tileCurrLevel;
    // Checked before the map is loaded, as both numbers index the kTileType and kTileFile tables
    // later.
    if (currScene < 0 || currScene >= kTileScenes || currLevel < 0 ||
        currLevel >= kTileLevelsPerScene) {
        engine::logf(engine::LogLevel::Error, "game", "tile level %d of scene %d does not exist",
                     currLevel, currScene);
        return false;
    }

    if (engine::ColorLayer* back = engine::ColorLayer::create(kBackground, 255)) addChild(back);
    for (const char* side : {"right", "left"}) {
        engine::Sprite* corner = engine::Sprite::createFromFrameName(
            engine::formatBounded(32, "tile_%s%d.png", side, currScene + 1));
        if (!corner) continue;
        const engine::Size size = corner->contentSize();
        // 0.3 is half of kCornerScale. On a screen 640 wide, a picture 200 wide gets x = 640 - 60
        // + 48 = 628 on the right and 60 - 48 = 12 on the left.
        const float x = side[0] == 'r' ? W - 0.3f * size.width + 48 : 0.3f * size.width - 48;
        corner->setPosition(x, H - 0.3f * size.height + 40);
        corner->setScale(kCornerScale);
        addChild(corner);
    }

    if (!loadLevelMap()) return false;
    getAllTiledCount();
    if (!initGameSprite(tileCount)) return false;
    engine::logf(engine::LogLevel::Info, "game", "%d", tileCount);

    // startGame looks the sprites up by id, so initGameSprite must have made them by now. Layers
    // count from 1, as in the map's layer names.
    for (int n = 1; n <= layers_; ++n) startGame(n);
    turnSpriteActive();

    addTray(visible);
    addButtons(visible);

    isHintRunning = false;
    // touchBegan refuses touches while this flag is set, so one left over from an earlier screen
    // would block the new board.
    m->isTileOverlayOpen = false;
    m->tileScore = 0;
    m->tileElapsed = 0;
    // No step after this one returns false, so a screen whose set-up fails is not made current.
    makeCurrent(this);

    addScoreBox(visible);

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    // A touch the platform takes away picks nothing.
    listener->onCancelled = [this](const engine::Touch& touch) { selectedTiles.erase(touch.id); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

// --- The board ------------------------------------------------------------------------------

bool TileGame::loadLevelMap() {
    // Both numbers are kept from 0 but named from 1: scene 0, level 4 reads tile1_5.tmx.
    const std::string name =
        engine::formatBounded(32, "tile%d_%d.tmx", currScene + 1, currLevel + 1);
    levelMap = engine::TiledMap::load(name);
    if (!levelMap) {
        engine::logf(engine::LogLevel::Error, "game", "tile level map %s cannot be read",
                     name.c_str());
        return false;
    }
    // The layers are "Layer1" (the lowest) up to "LayerN", one for every layer of the map.
    std::vector<TileLayerData> layers;
    // The names must run without a gap: a map of three layers is refused unless Layer1, Layer2 and
    // Layer3 are all found.
    const int count = static_cast<int>(levelMap->layers().size());
    for (int n = 1; n <= count; ++n) {
        const engine::TileLayer* layer = levelMap->layer(engine::formatBounded(32, "Layer%d", n));
        if (!layer) {
            engine::logf(engine::LogLevel::Error, "game", "tile level map %s has no Layer%d",
                         name.c_str(), n);
            return false;
        }
        TileLayerData data{layer->width(), layer->height(), {}};
        data.ids.reserve(static_cast<size_t>(data.cols * data.rows));
        // Rows outside, columns inside: the id of (c, r) lands at index r * cols + c.
        for (int r = 0; r < data.rows; ++r)
            for (int c = 0; c < data.cols; ++c) data.ids.push_back(layer->tileAt(c, r));
        layers.push_back(std::move(data));
    }
    std::string fault;
    grid_ = TileGrid::fromLayers(layers, fault);
    // A grid that cannot be built gives one reason. A built grid is checked against the level's
    // kTileType entry, and the whole list is logged before the map is refused.
    std::vector<std::string> faults;
    if (!grid_)
        faults.push_back(fault.empty() ? "no tile layer" : fault);
    else
        faults = tileMapFaults(*grid_, kTileType[currScene][currLevel]);
    if (!faults.empty()) {
        for (const std::string& f : faults)
            engine::logf(engine::LogLevel::Error, "game", "tile level map %s refused: %s",
                         name.c_str(), f.c_str());
        return false;
    }
    const std::optional<TileMetrics> metrics = tileMetrics(grid_->cols(), grid_->rows());
    if (!metrics) return false;  // a width the rules above refuse already
    metrics_ = *metrics;
    tileScale = metrics_.scale;
    layers_ = grid_->layers();
    stacked_ = isTileStackedLevel(currScene, currLevel);
    return true;
}

void TileGame::getAllTiledCount() {
    tileCount = grid_ ? grid_->tileCount() : 0;
}

bool TileGame::initGameSprite(int total) {
    // The count must match the grid's own, so a call before the map is loaded, or with an outdated
    // total, deals nothing.
    if (!grid_ || total != grid_->tileCount()) return false;
    CheckedDeal deal = dealWinnable(*grid_, kTileType[currScene][currLevel],
                                    kTileFile[currScene][currLevel], platformRandom());
    // An unproved deal is still played; it only leaves a warning in the log.
    if (!deal.proved) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "tile level %d-%d: no deal of %d proved winnable; the last one is kept",
                     currScene + 1, currLevel + 1, deal.deals);
    }
    // From here play_ holds the board, and the sprites only mirror it.
    play_.emplace(std::move(deal.board));
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    for (const BoardTile& dealt : play_->board().tiles()) {
        TileSprite* tile = TileSprite::createSprite(dealt.kind);
        if (!tile) {
            engine::logf(engine::LogLevel::Error, "game",
                         "tile pictures of kind %d in scene %d are missing", dealt.kind,
                         currScene + 1);
            // Skipping the tile instead would shift the later sprites by one place, and tileSprite
            // would return the wrong one for their ids.
            return false;
        }
        tile->id = dealt.id;
        tile->isHidden = dealt.isHidden;
        // Tiles start in the middle of the screen, and startGame flies them out from there.
        tile->setPosition(visible.width / 2, visible.height / 2);
        addChild(tile);
        allTiles.append(tile);
    }
    // The first tile's size stands for all. placeTile and slotPosition work from view_, so it must
    // be filled before startGame runs.
    if (TileSprite* first = allTiles.first()) {
        view_ = {visible.width, visible.height, first->contentSize().width,
                 first->contentSize().height};
    }
    return true;
}

void TileGame::startGame(int layerNumber) {
    const TileBoard& board = play_->board();
    for (int id : board.boardTiles()) {
        const BoardTile& dealt = board.tile(id);
        if (dealt.cell.layer != layerNumber) continue;
        TileSprite* tile = tileSprite(id);
        if (!tile) continue;
        const TilePlacement place =
            placeTile(metrics_, grid_->cols(), grid_->rows(), dealt.cell, stacked_, view_);
        // Written again for each tile, so the value from the last one placed stays.
        boardBaseY = place.boardBaseY;
        tile->col = dealt.cell.col;
        tile->row = dealt.cell.row;
        tile->layer = dealt.cell.layer;
        tile->zOrder = place.z;
        // Set before moveOnBoard, which is given only a time and needs the target from the sprite.
        tile->boardPosition = {place.x, place.y};
        tile->setScale(tileScale);
        tile->setZOrder(place.z);
        tile->moveOnBoard(kBoardFlightTime);
    }
    // Scheduling it again replaces it, so one clock runs.
    engine::Scheduler::instance().every(this, &TileGame::updateTime, 1.0);
}

void TileGame::turnSpriteActive() {
    const TileBoard& board = play_->board();
    // Tiles that have left the board are not visited, so they keep the look applyMove gave them.
    for (int id : board.boardTiles()) {
        TileSprite* tile = tileSprite(id);
        if (!tile) continue;
        const BoardTile& state = board.tile(id);
        tile->isActive = state.isActive;
        tile->isHidden = state.isHidden;
        tile->turnActive();
    }
}

bool TileGame::isUpHaveOnSprite(const TileSprite* tile) const {
    // A null tile, or one that has left the board, also gives false, so false alone does not mean
    // that something covers it.
    return tile && play_->board().isOnBoard(tile->id) && play_->board().isUncovered(tile->id);
}

TileSprite* TileGame::tileSprite(int id) const {
    // An id outside the list gives null, so callers that use the sprite at once test for it.
    if (id < 0 || static_cast<size_t>(id) >= allTiles.size()) return nullptr;
    return allTiles.at(static_cast<size_t>(id));
}

std::vector<TileSprite*> TileGame::boardSprites() const {
    std::vector<TileSprite*> out;
    for (int id : play_->board().boardTiles()) out.push_back(tileSprite(id));
    return out;
}

std::vector<TileSprite*> TileGame::activeSprites() const {
    std::vector<TileSprite*> out;
    for (int id : play_->board().activeTiles()) out.push_back(tileSprite(id));
    return out;
}

std::vector<TileSprite*> TileGame::traySprites() const {
    std::vector<TileSprite*> out;
    // Follows the rules' tray list, not the pictures, so a tile still in flight already counts in
    // its slot.
    for (const TrayTile& t : play_->tray().slots()) out.push_back(tileSprite(t.id));
    return out;
}

engine::Vec2 TileGame::slotPosition(int slot) const {
    // With a tileWidth of 100 the pitch is 52, so slot 3 lies 156 to the right of trayOrigin. The
    // slot is not checked against the tray's capacity.
    return {trayOrigin.x + kSlotPitch * view_.tileWidth * static_cast<float>(slot), trayOrigin.y};
}

// --- Touches and the tray ---------------------------------------------------------------------

bool TileGame::touchBegan(const engine::Touch& touch) {
    // A refused touch leaves no entry in selectedTiles, so touchEnded has nothing to pick for it.
    if (model()->isTileOverlayOpen || !play_ || play_->isOver()) return false;
    // Each tile is tested where it stands now, even while it still flies to its cell.
    for (int id : play_->board().activeTiles()) {
        TileSprite* tile = tileSprite(id);
        if (!tile) continue;
        // In the tile's own coordinates, the test needs no correction for the tile's place or
        // scale.
        touchPoint = tile->convertToNodeSpace(touch.location);
        if (!tile->touchArea().contains(touchPoint)) continue;
        shell::AdUser::sharedUser()->vibrator();
        model()->playEffect("tile_touch.mp3");
        // The tile is only noted here and stays on the board until the touch ends. Two touches can
        // note the same tile; the first to end gets it.
        selectedTiles[touch.id] = tile;
        return true;
    }
    return false;
}

void TileGame::touchEnded(const engine::Touch& touch) {
    const auto held = selectedTiles.find(touch.id);
    if (held == selectedTiles.end()) return;
    // Where the finger lifts is not compared with the tile, so sliding off it still picks it. The
    // reference is weak and can give null if the sprite is gone.
    TileSprite* tile = held->second.get();
    selectedTiles.erase(held);
    // Another touch, a hint or a shuffle may have taken the tile meanwhile: the game refuses
    // it then, and nothing moves.
    if (tile && moveSprite(tile) && tile->isFlying()) tile->setZOrder(kPickedZ);
}

bool TileGame::moveSprite(TileSprite* tile) {
    if (!tile || !play_) return false;
    // An accepted pick has already changed the game when this returns, so applyMove must follow.
    // After a refusal there is nothing to show.
    const TileMove move = play_->pick(tile->id);
    if (!move.accepted) return false;
    applyMove(move);
    return true;
}

// Shows a move that play_ has already made. The flights come first, because clearSprite reads the
// traySlot they set. The board is refreshed next, since a tile that left may have uncovered
// others. The tray is laid out last, from the list as it stands after any clear.
void TileGame::applyMove(const TileMove& move) {
    std::map<int, int> roomSlots;
    for (const TileFlight& f : move.inTray) roomSlots[f.id] = f.slot;
    for (const TileFlight& f : move.fromBoard) {
        TileSprite* tile = tileSprite(f.id);
        if (!tile) continue;
        // The tile is off the board, so turnSpriteActive below does not reach it and its free look
        // is set here.
        tile->isActive = true;
        tile->turnActive();
        tile->traySlot = f.slot;
        tile->spriteMove(f.slot, slotPosition(f.slot));
    }
    turnSpriteActive();
    clearSprite(move);
    layoutTray(roomSlots, move.cleared.empty() ? 0 : kCloseUpDelay);
}

// The tray list gives each tile's final slot, while traySlot still holds the slot it was last sent
// to. Say a tile in slot 2 has room slot 3 and three tiles before it are cleared: it is sent by
// way of slot 3 to slot 0, with a delay of 0.2 s.
void TileGame::layoutTray(const std::map<int, int>& roomSlots, double closeUpDelay) {
    const std::vector<TrayTile>& slots = play_->tray().slots();
    for (size_t j = 0; j < slots.size(); ++j) {
        TileSprite* tile = tileSprite(slots[j].id);
        if (!tile) continue;
        const int slot = static_cast<int>(j);
        std::optional<engine::Vec2> room;
        if (const auto it = roomSlots.find(tile->id); it != roomSlots.end())
            room = slotPosition(it->second);
        // Only a tile that has to close a gap waits for the cleared tiles to shrink.
        const bool closesGap = tile->traySlot != slot && !room;
        // Compares with the old traySlot, so it must stand before the next line overwrites it.
        // Moving such a tile again would start a second move on top of the flight from applyMove.
        const bool fresh = !roomSlots.count(tile->id) && tile->isFlying() && tile->traySlot == slot;
        tile->traySlot = slot;
        if (fresh) continue;  // it is flying to this very slot
        // The condition groups as (closesGap || room), so a tile that made room gets the delay
        // too, and one that keeps its slot gets 0.
        tile->moveInTray(slot, room, slotPosition(slot), closesGap || room ? closeUpDelay : 0);
    }
}

void TileGame::clearSprite(const TileMove& move) {
    if (!move.cleared.empty()) {
        for (int id : move.cleared) {
            TileSprite* tile = tileSprite(id);
            // A negative traySlot means no slot in the tray; such a tile vanishes at slot 0.
            if (tile) tile->vanish(slotPosition(std::max(tile->traySlot, 0)));
        }
        if (move.clear) updateScore(*move.clear, move.playClearSound);
    }
    // Tested outside the clear, since a tray that fills up loses the game without one. After a
    // winning clear, the score label is already up to date here.
    if (move.outcome != TileOutcome::Playing) endGame(move.outcome);
}

void TileGame::updateScore(const TileClear& clear, bool playSound) {
    // The total is read from play_ and not added up here, so a repeated call cannot count a clear
    // twice. With playSound false only the sound is left out; soundIndex 3 plays tile_clear3.mp3.
    const int total = play_->score().score();
    if (playSound)
        model()->playEffect(
            engine::formatBounded(32, "tile_clear%d.mp3", clear.soundIndex).c_str());
    if (scoreLabel) scoreLabel->setText(engine::formatBounded(32, "%d", total));
    model()->tileScore = total;
}

void TileGame::updateTime(float interval) {
    (void)interval;
    if (!play_) return;
    // Each call is one tick whatever the interval was, so the clock is right only while startGame
    // schedules it at 1.0.
    play_->tick();
    model()->tileElapsed = play_->score().elapsed();
}

void TileGame::endGame(TileOutcome outcome) {
    // From this moment the items and the pause button would act on a finished game.
    setMenusEnabled(false);
    // Touches still held find no entry when they end, so they pick nothing.
    selectedTiles.clear();
    // A win is recorded before the 0.5 s wait, so leaving the screen during the wait does not lose
    // it.
    if (outcome == TileOutcome::Won) unLockLevel(currScene, currLevel);
    begin(engine::Chain::of(engine::Wait::of(kEndOverlayDelay),
                            engine::Call::of([this, outcome] { openEndOverlay(outcome); })));
}

void TileGame::openEndOverlay(TileOutcome outcome) {
    // Repeated for the case that the menus were enabled again during the wait.
    setMenusEnabled(false);
    TileLayer* overlay = TileLayer::createLayer();
    if (!overlay) return;
    if (outcome == TileOutcome::Won)
        overlay->tileWon();
    else
        overlay->tileOver();
    addChild(overlay, kOverlayZ);
}

void TileGame::unLockLevel(int scene, int level) {
    shell::GameModel* m = model();
    // The score comes from play_, not from the model's copy. The old best is read for
    // recordTileWin before saveTileBest replaces it.
    const int score = play_->score().score();
    const TileWinRecord record =
        recordTileWin(scene, level, score, m->getTileBestByScene(scene, level));
    if (record.writeBest) m->saveTileBest(score, scene, level);
    // A total at the top of its range stays there rather than wrapping round.
    m->tileTotalScore = engine::saturatingAdd(m->tileTotalScore, int32_t(record.totalScoreDelta));
    // Opening never closes what is open already.
    if (record.openScene >= 0 && m->getTileLevelByScene(record.openScene) < record.openLevel)
        m->saveTileLevel(record.openLevel, record.openScene);
    // Scenes follow the same rule: with tileScene at 2, a record that opens scene 1 saves nothing.
    if (record.unlocksScene && m->tileScene < record.openScene) m->saveTileScene(record.openScene);
}

void TileGame::setMenusEnabled(bool on) {
    for (int tag : {kItemMenuTag, kVideoMenuTag}) {
        // The cast gives null when no menu carries the tag, so a menu that is not there is passed
        // over.
        if (auto* menu = dynamic_cast<engine::ButtonMenu*>(childByTag(tag))) menu->setEnabled(on);
    }
}

engine::ButtonMenu* TileGame::itemMenu() const {
    // Null as long as the screen has no button menu under this tag, so callers must test the
    // result.
    return dynamic_cast<engine::ButtonMenu*>(childByTag(kItemMenuTag));
}

engine::ButtonMenu* TileGame::videoMenu() const {
    return dynamic_cast<engine::ButtonMenu*>(childByTag(kVideoMenuTag));
}

}  // namespace tile
