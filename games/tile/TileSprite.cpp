/*
 * Builds a tile from frame pictures named after its scene and kind, and moves it between the board
 * and the tray. Most moves begin with `stopMoving`, which also ends an unfinished flight by
 * turning the tile face up. A shift along the tray is different: it runs under its own tag beside
 * the landing bounce, and during a flight it only stores the new target and z-order, which `land`
 * then applies.
 */
#include "games/tile/TileSprite.h"

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/system/Format.h"
#include "shell/GameModel.h"

namespace tile {
namespace {

constexpr double kBounceTime = 0.06;
constexpr float kBounceScale = 0.9f;
constexpr double kBoardFlyBackTime = 0.1;
constexpr double kVanishTime = 0.15;
constexpr float kVanishScale = 0.2f;
// Above the board, the tray and the menus while a tile goes back to its cell.
constexpr int kFlyBackZ = 999;
// A shift along the tray; it leaves a landed tile's bounce alone.
constexpr int kShiftTag = 1;

// The scene is 0-based but the file names count from 1: scene 0, kind 5 gives "tile1_5.png".
std::string faceName(int scene, int kind) {
    return engine::formatBounded(32, "tile%d_%d.png", scene + 1, kind);
}
std::string coveredName(int scene, int kind) {
    return engine::formatBounded(32, "tile_d%d_%d.png", scene + 1, kind);
}

}  // namespace

TileSprite* TileSprite::createSprite(int kind) {
    return engine::createWith<TileSprite>(
        [kind](TileSprite& tile) { return tile.init() && tile.initWithSprite(kind); });
}

bool TileSprite::initWithSprite(int kindOfTile) {
    // Read once, so the tile keeps the pictures of this scene even if the model's current scene
    // changes later.
    scene_ = shell::GameModel::shareModel()->tileCurrScene;
    if (!initWithFrameName(coveredName(scene_, kindOfTile))) return false;
    kind = kindOfTile;
    isActive = false;
    isHidden = false;
    mask = engine::Sprite::createFromFrameName("tile_mask.png");
    if (!mask) return false;
    const engine::Size size = contentSize();
    mask->setPosition(size.width / 2 - 12, size.height / 2 + 12);
    // Invisible, yet its bounding box still serves `touchArea`.
    mask->setOpacity(0);
    addChild(mask);
    return true;
}

void TileSprite::turnActive() {
    if (isActive) {
        showFrame(isHidden ? std::string("tile_0.png") : faceName(scene_, kind));
    } else {
        showFrame(isHidden ? std::string("tile_d0.png") : coveredName(scene_, kind));
    }
}

engine::Rect TileSprite::touchArea() const {
    return mask ? mask->boundingBox() : engine::Rect{};
}

void TileSprite::showFaceUp() {
    isHidden = false;
    isActive = true;
    turnActive();
}

// Cancelling a flight also drops its pending call to `land`, so the face-up look has to be set
// here.
void TileSprite::stopMoving() {
    cancelActions();
    if (flying_) {
        flying_ = false;
        showFaceUp();
    }
}

void TileSprite::spriteMove(int z, engine::Vec2 target) {
    stopMoving();
    // Set after `stopMoving`, which would clear it again.
    flying_ = true;
    landingZ_ = z;
    trayTarget_ = target;
    begin(engine::Chain::of(
        engine::Move::to(kFlightTime, target), engine::Call::of([this] { land(); }),
        engine::Scale::to(kBounceTime, kBounceScale), engine::Scale::to(kBounceTime, kTrayScale)));
}

void TileSprite::land() {
    flying_ = false;
    setZOrder(landingZ_);
    if (isHidden) showFaceUp();
    // The tray changed while it was in the air: it goes on to where it stands now.
    if (position() != trayTarget_) begin(engine::Move::to(kShiftTime, trayTarget_), kShiftTag);
}

// `delay` counts from the start of the shift, not from the arrival at `room`: with a room and a
// delay of 0.25 the tile moves for 0.1 s, waits 0.15 s and moves for another 0.1 s.
void TileSprite::moveInTray(int z, std::optional<engine::Vec2> room, engine::Vec2 target,
                            double delay) {
    trayTarget_ = target;
    if (flying_) {
        landingZ_ = z;
        return;
    }
    cancelTagged(kShiftTag);
    setZOrder(z);
    engine::ActionList steps;
    double used = 0;
    if (room) {
        steps.push_back(engine::Move::to(kShiftTime, *room));
        used = kShiftTime;
    }
    if (!room || *room != target) {
        if (delay > used) steps.push_back(engine::Wait::of(delay - used));
        steps.push_back(engine::Move::to(kShiftTime, target));
    }
    begin(engine::Strong<engine::Action>::adopt(new engine::Chain(std::move(steps))), kShiftTag);
}

void TileSprite::flyBack(float boardScale) {
    stopMoving();
    traySlot = -1;
    showFaceUp();
    setScale(boardScale);
    setZOrder(kFlyBackZ);
    // The board z-order returns only on arrival, so the tile passes above the others on its way.
    begin(engine::Chain::of(engine::Move::to(kBoardFlyBackTime, boardPosition),
                            engine::Call::of([this] { setZOrder(zOrder); })));
}

void TileSprite::moveOnBoard(double seconds) {
    stopMoving();
    begin(engine::Move::to(seconds, boardPosition));
}

void TileSprite::vanish(engine::Vec2 slot) {
    stopMoving();
    traySlot = -1;
    showFaceUp();
    begin(engine::Chain::of(engine::Move::to(kFlightTime, slot),
                            engine::Scale::to(kVanishTime, kVanishScale), engine::Detach::of()));
}

}  // namespace tile
