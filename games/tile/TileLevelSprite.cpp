/*
 * Builds a level button and turns touches on it into the start of a level. The set-up begins with
 * the locked picture and the number, then asks the model whether the level is open and either adds
 * the lock or changes to the open look. A touch passes from `touchBegan` through `touchMoved` to
 * `touchEnded`, which share the start point and the moved flag; only the last one acts. It then
 * hands the scene over through the model and the level as an argument to `TileMain::startToGame`.
 */
#include "games/tile/TileLevelSprite.h"

#include <cmath>

#include "engine/input/Clipping.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "games/tile/TileMain.h"
#include "games/tile/rules/TileProgress.h"
#include "shell/GameModel.h"

namespace tile {
namespace {

constexpr const char* kOpenFrame = "tile_level1.png";
constexpr const char* kLockedFrame = "tile_level2.png";
constexpr const char* kLockFrame = "tile_lock.png";
constexpr const char* kDoneFrame = "tile_done.png";
// `TileLevelView::kButtonScale` repeats this value to space its cells, so change both together.
constexpr float kScale = 0.75f;
constexpr float kNumberSize = 84;

// The marks sit in the picture's top-right corner.
engine::Vec2 markPosition(engine::Size picture) {
    return {picture.width - 32, picture.height - 24};
}

}  // namespace

TileLevelSprite* TileLevelSprite::createSprite(int scene, int level) {
    // `init` must succeed before the button's own set-up runs; a failure of either fails the whole
    // creation.
    return engine::createWith<TileLevelSprite>([&](TileLevelSprite& button) {
        return button.init() && button.initLevelSprite(scene, level);
    });
}

bool TileLevelSprite::initLevelSprite(int sceneIndex, int levelIndex) {
    if (!initWithFrameName(kLockedFrame)) return false;
    setScale(kScale);
    scene = sceneIndex;
    level = levelIndex;
    isMoved = false;

    const engine::Size picture = contentSize();
    engine::TextStyle style{.fontFile = "tahoma_bold.ttf", .fontSize = kNumberSize};
    style.align = engine::TextAlign::Center;
    numberLabel = engine::TextLabel::create(
        engine::formatBounded(32, "%d", tileLevelNumber(scene, level)), style);
    if (numberLabel) {
        numberLabel->setColor(kOpenColor);
        // The face of the picture lies up and to the left of its raised edge.
        numberLabel->setPosition(picture.width / 2 - 12, picture.height / 2 + 12);
        addChild(numberLabel);
    }

    // `isOpen` reads `scene` and `level`, so both must be set before this point.
    if (!isOpen()) {
        if (numberLabel) numberLabel->setColor(kLockedColor);
        if (engine::Sprite* lock = engine::Sprite::createFromFrameName(kLockFrame)) {
            lock->setPosition(markPosition(picture));
            // `unLockLevel` finds the mark by this tag to remove it.
            addChild(lock, 1, kLockTag);
        }
    } else {
        showFrame(kOpenFrame);
        const shell::GameModel* model = shell::GameModel::shareModel();
        if (model->getTileBestByScene(scene, level) >= 1)
            if (engine::Sprite* done = engine::Sprite::createFromFrameName(kDoneFrame)) {
                done->setPosition(markPosition(picture));
                addChild(done);
            }
    }

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    listener->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    listener->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    // A touch taken away (focus lost, the app sent away) is no tap.
    listener->onCancelled = [](const engine::Touch&) {};
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

bool TileLevelSprite::isOpen() const {
    // The model keeps the highest open level, counted from 0: a value of 7 opens levels 0 to 7,
    // and -1 opens none.
    return level <= shell::GameModel::shareModel()->getTileLevelByScene(scene);
}

// Changes the look only. Touches ask the model, so the caller must save the new level there as
// well, as `TileLevelView::unLockScene` does first.
void TileLevelSprite::unLockLevel() {
    if (numberLabel) numberLabel->setColor(kOpenColor);
    removeChildByTag(kLockTag);
    showFrame(kOpenFrame);
}

bool TileLevelSprite::touchBegan(const engine::Touch& touch) {
    if (!isOpen() || !parent()) return false;
    // Every open button takes every touch, wherever it lands; the end decides.
    touchStart = parent()->convertToNodeSpace(touch.location);
    isMoved = false;
    return true;
}

void TileLevelSprite::touchMoved(const engine::Touch& touch) {
    if (!parent()) return;
    const engine::Vec2 p = parent()->convertToNodeSpace(touch.location);
    // Once set, the flag stays for the rest of the touch, so coming back to the start does not
    // make it a tap again. A shift of exactly 5 still counts as a tap, 6 does not.
    if (std::fabs(touchStart.x - p.x) > kTapSlop || std::fabs(touchStart.y - p.y) > kTapSlop)
        isMoved = true;
}

void TileLevelSprite::touchEnded(const engine::Touch& touch) {
    if (!isOpen() || isMoved || !parent()) return;
    const engine::Vec2 p = parent()->convertToNodeSpace(touch.location);
    if (!boundingBox().contains(p)) return;
    // A button scrolled out of its list's view (or lying on another page) cannot be seen, so
    // it takes no tap.
    if (!engine::isPointShown(this, touch.location)) return;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("item2.mp3");
    // Must come before `startToGame`, which sets only the level. That call may also replace the
    // screen this button is on, so nothing follows it.
    model->tileCurrScene = scene;
    TileMain::startToGame(level);
}

}  // namespace tile
