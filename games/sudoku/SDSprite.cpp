/*
 * Draws one row of the level list and turns a tap on it into a new play screen. initLevelSprite
 * stores the level, adds the label, badge and lock or time, then registers a touch listener.
 * touchBegan records the start point and clears isMoved, touchMoved may set it, and touchEnded
 * acts only if it is still clear. Opening a level means writing it to the shared model and calling
 * replaceWithSDGame.
 */
#include "games/sudoku/SDSprite.h"

#include <cmath>

#include "data/SudokuLevels.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "games/sudoku/SDPop.h"
#include "games/sudoku/rules/SDLevelList.h"
#include "games/sudoku/rules/SDPlay.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace sudoku {
namespace {

constexpr const char* kFont = "heiti_s.ttf";
constexpr engine::Color kText{50, 50, 50};
constexpr engine::Color kFaint{120, 120, 120};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

}  // namespace

SDSprite* SDSprite::createSprite(int level) {
    return engine::createWith<SDSprite>([level](SDSprite& row) {
        return row.initWithFrameName("sd_list.png") && row.initLevelSprite(level);
    });
}

bool SDSprite::initLevelSprite(int levelNumber) {
    const float W = engine::ScreenRunner::instance().visibleSize().width;
    // Replaces the picture's own size, so the bounding box used for touches spans the full screen
    // width.
    setContentSize({W, kSDRowHeight});
    // Must be set before isLocked() is asked below. It also indexes the difficulty and time tables
    // unchecked, so callers must pass 0 to kSDLevels - 1.
    level = levelNumber;
    isMoved = false;
    engine::TextStyle style{.fontFile = kFont, .fontSize = 52};
    // Levels count from 0 in the code and from 1 on screen, so level 0 reads as 1.
    label_ = engine::TextLabel::create(
        engine::formatLocalized(64, shell::Language::getStringByKey("sd_level"), {level + 1}),
        style);
    if (label_) {
        label_->setColor(kText);
        label_->setAnchor({0, 0.5f});
        label_->setPosition(64, 48);
        addChild(label_);
    }
    if (engine::Sprite* badge = engine::Sprite::createFromFrameName(
            engine::formatBounded(32, "sd_l%d.png", static_cast<int>(kSDLevelType[level])))) {
        badge->setScale(0.75f);
        badge->setPosition(W / 2, 48);
        addChild(badge);
    }
    // The lock or time is chosen once, when the row is built, while the touch handlers ask
    // isLocked() afresh.
    if (isLocked()) {
        if (engine::Sprite* lock = engine::Sprite::createFromFrameName("sd_lock.png")) {
            lock->setColor(kFaint);
            lock->setAnchor({1, 0.5f});
            lock->setPosition(W - 62, 48);
            addChild(lock);
        }
    } else {
        showTime(model()->sdTime[level]);
    }
    engine::TouchListener* listener = engine::TouchListener::create();
    // Touches are not swallowed, so the scroll view can still receive a drag that starts on a row.
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    listener->onCancelled = [this](const engine::Touch& touch) { touchCancelled(touch); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

void SDSprite::showTime(int seconds) {
    const float W = engine::ScreenRunner::instance().visibleSize().width;
    engine::TextStyle style{.fontFile = kFont, .fontSize = 48};
    timeLabel_ = engine::TextLabel::create(sdRowTime(seconds), style);
    if (!timeLabel_) return;
    timeLabel_->setColor(kFaint);
    timeLabel_->setAnchor({1, 0.5f});
    timeLabel_->setPosition(W - 64, 48);
    addChild(timeLabel_);
}

// The highest open level is itself playable: with an open level of 5, rows 0 to 5 open and row 6
// is the first locked one.
bool SDSprite::isLocked() const {
    return level > clampSDOpenLevel(model()->sdLevel);
}

// boundingBox() is in the parent's space, so touch points must be brought there before they are
// compared with it.
engine::Vec2 SDSprite::inContainer(engine::Vec2 world) const {
    return parent() ? parent()->convertToNodeSpace(world) : world;
}

// A row scrolled up under the title bar keeps its bounding box there, and without this test a tap
// on the bar could open it. On a screen 1920 high, touches at y = 1792 and above are refused.
bool SDSprite::belowTitleBar(engine::Vec2 world) const {
    return world.y < engine::ScreenRunner::instance().visibleSize().height - kSDListBar;
}

bool SDSprite::touchBegan(const engine::Touch& touch) {
    startPoint = inContainer(touch.location);
    if (!boundingBox().contains(startPoint) || !belowTitleBar(touch.location)) return false;
    isMoved = false;
    return !isLocked();
}

void SDSprite::touchMoved(const engine::Touch& touch) {
    const engine::Vec2 p = inContainer(touch.location);
    // Either axis is enough, and the mark stays: 9 units right and back again still counts as
    // moved.
    if (std::fabs(p.x - startPoint.x) > kMoveSlop || std::fabs(p.y - startPoint.y) > kMoveSlop)
        isMoved = true;
}

void SDSprite::touchEnded(const engine::Touch& touch) {
    const engine::Vec2 p = inContainer(touch.location);
    // The finger must also lift on this row and below the bar, not just start there.
    if (!boundingBox().contains(p) || !belowTitleBar(touch.location) || isLocked() || isMoved)
        return;
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    // The old level is kept so that replaceWithSDGame can restore it if the new one cannot be set
    // up.
    const int previous = m->sdCurrLevel;
    m->sdCurrLevel = level;
    replaceWithSDGame(previous);
}

void SDSprite::touchCancelled(const engine::Touch& touch) {
    // A touch the platform takes away opens nothing.
    (void)touch;
    isMoved = false;
}

}  // namespace sudoku
