/*
 * Builds the level-page screen and turns its pages. `init` sets up the backdrop, corner pictures,
 * titles and options button, then `initLevelView` fills a sideways pager with the level pages and
 * opens it at the stored scene. `currentPage` is the state the rest follows: the pager's offset is
 * minus the width times it, its dot is black, and a page change brings its corner pictures. A
 * swipe goes from `touchBegan` to `touchEnded`, then through `adjustScrollView` to
 * `swapCornerPictures`. `startToGame` stands apart: a level button calls it after setting the
 * scene in the model.
 */
#include "games/tile/TileMain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "games/tile/TileGame.h"
#include "games/tile/TileLayer.h"
#include "games/tile/TileLevelView.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace tile {
namespace {

constexpr engine::Color kBackground{252, 245, 226};
constexpr float kTitleSize = 84;
constexpr float kSubtitleSize = 42;
constexpr engine::Color kSubtitleColor{80, 80, 80};
constexpr float kOptionsScale = 0.65f;
constexpr int kCornerZ = 1;
constexpr int kMenuZ = 10;
constexpr float kDotScale = 0.65f;
constexpr float kPageY = -128;
// Time of one half of a corner swap; out and back together take 0.4.
constexpr float kSwapTime = 0.2f;
// Every row of four levels below the sixth lies one list step further down.
constexpr int kRowsInView = 6;
// A fixed number, while `TileLevelView` works out its cell height from the button picture; check
// this one when the picture or the gap changes.
constexpr float kRowStep = 218;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

std::string cornerFrame(const char* side, int scene) {
    // Scenes count from 0 and picture names from 1: the right corner of scene 0 is
    // "tile_right1.png".
    return engine::formatBounded(32, "tile_%s%d.png", side, scene + 1);
}

}  // namespace

TileMain* TileMain::createScene() {
    return engine::create<TileMain>();
}

// Resting place of the right corner picture's centre: its scaled edges reach 48 units past the
// screen's right side and 40 past the top. `init` and the swap both use it, so a swapped picture
// comes back to where it began.
engine::Vec2 TileMain::rightCornerHome(engine::Size visible, engine::Size size) {
    return {visible.width - kCornerScale / 2 * size.width + 48,
            visible.height - kCornerScale / 2 * size.height + 40};
}

// The mirror of the right corner: the picture reaches 48 units past the left side.
engine::Vec2 TileMain::leftCornerHome(engine::Size visible, engine::Size size) {
    return {kCornerScale / 2 * size.width - 48,
            visible.height - kCornerScale / 2 * size.height + 40};
}

bool TileMain::init() {
    if (!Screen::init()) return false;
    visible_ = engine::ScreenRunner::instance().visibleSize();
    const float W = visible_.width;
    const float H = visible_.height;
    shell::GameModel* m = model();
    m->rewardedRequester = shell::kRequesterTile;
    // The flag lives in the shared model and can outlast a screen. Left set, it would make this
    // screen and its lists refuse every touch.
    m->isTileOptionsOpen = false;

    addChild(engine::ColorLayer::create(kBackground, 255));

    if (engine::Sprite* right =
            engine::Sprite::createFromFrameName(cornerFrame("right", m->tileCurrScene))) {
        right->setScale(kCornerScale);
        right->setPosition(rightCornerHome(visible_, right->contentSize()));
        // The swap finds the corner pictures by these names; one that could not be made is simply
        // skipped there.
        addChild(right, kCornerZ, "right");
    }
    if (engine::Sprite* left =
            engine::Sprite::createFromFrameName(cornerFrame("left", m->tileCurrScene))) {
        left->setScale(kCornerScale);
        left->setPosition(leftCornerHome(visible_, left->contentSize()));
        addChild(left, kCornerZ, "left");
    }

    const std::string font = shell::Language::getStringByKey("tile_font2");
    engine::TextStyle style{.fontFile = font, .fontSize = kTitleSize, .bold = true};
    style.align = engine::TextAlign::Center;
    const float titleY = H - 184;
    if (engine::TextLabel* title =
            engine::TextLabel::create(shell::Language::getStringByKey("tile_name"), style)) {
        title->setColor({0, 0, 0});
        title->setPosition(W / 2, titleY);
        addChild(title);
    }
    style.fontSize = kSubtitleSize;
    if (engine::TextLabel* subtitle =
            engine::TextLabel::create(shell::Language::getStringByKey("tile_info"), style)) {
        subtitle->setColor(kSubtitleColor);
        subtitle->setPosition(W / 2, titleY - 86);
        addChild(subtitle);
    }

    if (engine::Sprite* normal = engine::Sprite::createFromFrameName("tile_setItem_n.png")) {
        engine::Sprite* pressed = engine::Sprite::createFromFrameName("tile_setItem_p.png");
        engine::ImageButton* options = engine::ImageButton::create(
            normal, pressed, nullptr, [this](engine::MenuItem* s) { menuSetCallback(s); });
        const engine::Size size = normal->contentSize();
        options->setScale(kOptionsScale);
        // Placed by the unscaled size: a picture 100 wide has its centre 34 from the right edge,
        // while half its drawn width is 32.5.
        options->setPosition(W - size.width / 2 + 16, H - size.height / 2 - 16);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({options});
        menu->setPosition(0, 0);
        // `menuSetCallback` finds the menu by this tag to disable it while the options are open.
        addChild(menu, kMenuZ, kOptionsMenuTag);
    }

    initLevelView(kPageCount, visible_);

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    listener->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    // A swipe cut short settles like a finished one: left between two pages, the pager
    // would refuse every later touch.
    listener->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

void TileMain::initLevelView(int count, engine::Size visibleSize) {
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    shell::GameModel* m = model();
    // The arrays of pages and dots hold `kPageCount` entries, so a larger count must not reach the
    // loop.
    count = std::clamp(count, 0, kPageCount);

    engine::Layer* container = engine::Layer::create();
    container->setContentSize({kPageCount * W, H});
    for (int i = 0; i < count; ++i) {
        TileLevelView* view = engine::createWith<TileLevelView>([&](TileLevelView& page) {
            return page.init() && page.initWithView(i, i > m->tileScene);
        });
        // Stored even when null, so the index stays the scene number; users of a page check it
        // first.
        pages[size_t(i)] = view;
        if (view) {
            view->setPosition(W * float(i), kPageY);
            container->addChild(view);
        }
        engine::Sprite* dot = engine::Sprite::createFromFrameName("tile_page.png");
        pageDots[size_t(i)] = dot;
        if (!dot) continue;
        const float d = dot->contentSize().width;
        dot->setScale(kDotScale);
        // Each dot takes its unscaled width plus 8, and the row is centred: with W = 1080, five
        // dots of width 32 stand at 460, 500, 540, 580 and 620.
        dot->setPosition((W - (d + 8) * float(count)) / 2 + d / 2 + 4 + (d + 8) * float(i),
                         H - 338);
        addChild(dot);
        dot->setColor(kDotGrey);
    }

    // The first visit opens the first scene.
    if (m->tileScene == -1 && pages[0]) {
        // Has to wait until the pages exist, because opening the scene also changes the look of
        // its first button, and must come before the highest open level is read below.
        m->saveTileScene(0);
        pages[0]->unLockScene();
    }

    pager = engine::ScrollView::create(visibleSize, container);
    pager->setDirection(engine::ScrollView::Direction::Horizontal);
    // The pager's own dragging is off; `touchEnded` decides about a page turn and moves it.
    pager->setTouchEnabled(false);
    addChild(pager);

    // A damaged store may hold a scene outside the five; the pager shows the nearest page.
    currentPage = std::clamp(m->tileScene, 0, std::max(count - 1, 0));
    if (engine::Sprite* dot = pageDot(currentPage)) dot->setColor(kDotBlack);
    // Pages lie side by side, so page 2 at a width of 1080 needs the offset -2160. It is set
    // without a glide, as the screen is only now being built.
    pager->setContentOffset({-W * float(currentPage), 0});

    // Bring the row of the highest open level into view.
    const int highest = m->getTileLevelByScene(currentPage);
    // Levels 0 to 23 fill the first six rows, so for them, or for a locked scene, the list stays
    // at its top.
    if (TileLevelView* shown = page(currentPage); shown && highest >= kRowsInView * 4) {
        engine::ScrollView* list = shown->list();
        // Levels 24 to 27 need one step, level 28 two, and level 59 needs 35 / 4 + 1 = 9, which
        // brings row 14 to where row 5 was. Raising the offset moves the list towards its bottom.
        const int steps = (highest - kRowsInView * 4) / 4 + 1;
        list->setContentOffset({0, list->contentOffset().y + kRowStep * float(steps)});
    }
}

TileLevelView* TileMain::page(int index) const {
    return index >= 0 && index < kPageCount ? pages[size_t(index)] : nullptr;
}

engine::Sprite* TileMain::pageDot(int index) const {
    return index >= 0 && index < kPageCount ? pageDots[size_t(index)] : nullptr;
}

void TileMain::menuSetCallback(engine::MenuItem*) {
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    TileLayer* overlay = TileLayer::createLayer();
    // Leaves before the flag and the menu are touched; otherwise a failed overlay would lock the
    // screen with nothing there to unlock it.
    if (!overlay) return;
    // From here on `touchBegan` of this screen and of its level pages refuse new touches until the
    // flag is cleared.
    m->isTileOptionsOpen = true;
    if (auto* menu = dynamic_cast<engine::ButtonMenu*>(childByTag(kOptionsMenuTag)))
        menu->setEnabled(false);
    overlay->tileSet();
    addChild(overlay, TileLayer::kZOrder);
}

bool TileMain::touchBegan(const engine::Touch& touch) {
    if (model()->isTileOptionsOpen || !pager) return false;
    touchStart = touch.location;
    offsetAtTouch = pager->contentOffset();
    // Only a pager at rest on a page takes a touch; one that begins mid-slide is refused.
    const int width = int(visible_.width);
    // At a width of 1080, an offset of -2160 leaves no remainder and is accepted, while -1500
    // leaves -420 and is refused. The test for a width above 0 comes first to keep the remainder
    // from dividing by zero.
    return width > 0 && int(offsetAtTouch.x) % width == 0;
}

// The pager does not follow the finger; only the distance at the end of the touch counts.
void TileMain::touchMoved(const engine::Touch&) {}

void TileMain::touchEnded(const engine::Touch& touch) {
    const float dx = touch.location.x - touchStart.x;
    // Only the sideways distance is measured, so a mostly vertical drag, meant for the list, ends
    // here and keeps the page.
    if (std::fabs(dx) < kSwipeShare * visible_.width) {
        pager->setContentOffset({-visible_.width * float(currentPage), 0}, kPageTime);
        return;
    }
    adjustScrollView(dx);
    // The flag was just set by `adjustScrollView`; it is false when the swipe pointed past the
    // first or last page, and the corners then stay as they are.
    if (isPageChanged) swapCornerPictures();
}

// Turns one page by the sign of `dx`, however long the swipe: to the left for the next page, to
// the right for the one before. From page 4, -500 stays on 4 and +500 goes to 3.
void TileMain::adjustScrollView(float dx) {
    if (dx != 0) {
        // Greyed before `currentPage` changes, as afterwards the old dot could no longer be found
        // by it. When the page stays, the same dot turns black again below.
        if (engine::Sprite* dot = pageDot(currentPage)) dot->setColor(kDotGrey);
        isPageChanged = true;
        if (dx < 0) {
            if (currentPage >= kPageCount - 1)
                isPageChanged = false;
            else
                ++currentPage;
        } else {
            if (currentPage <= 0)
                isPageChanged = false;
            else
                --currentPage;
        }
        if (engine::Sprite* dot = pageDot(currentPage)) dot->setColor(kDotBlack);
        // The page shown starts from its top row.
        if (TileLevelView* shown = page(currentPage))
            shown->list()->setContentOffset({0, float(model()->tileListTop)});
    }
    // While this glide runs, the offset lies between two pages and `touchBegan` refuses touches,
    // so swipes cannot pile up.
    pager->setContentOffset({-visible_.width * float(currentPage), 0}, kPageTime);
}

// Moves the picture out, changes its frame there, and brings it home; the order keeps the change
// away from the resting place. The frame is chosen when the call runs, from `currentPage` at that
// moment, not when the chain is built.
engine::Strong<engine::Action> TileMain::moveRightAction(engine::Vec2 away, engine::Vec2 home) {
    return engine::Chain::of(
        engine::Move::to(kSwapTime, away), engine::Call::of([this] {
            if (auto* right = dynamic_cast<engine::Sprite*>(childByName("right")))
                right->showFrame(cornerFrame("right", currentPage));
        }),
        engine::Move::to(kSwapTime, home));
}

// The same three steps for the left corner, with its own name and frames.
engine::Strong<engine::Action> TileMain::moveLeftAction(engine::Vec2 away, engine::Vec2 home) {
    return engine::Chain::of(
        engine::Move::to(kSwapTime, away), engine::Call::of([this] {
            if (auto* left = dynamic_cast<engine::Sprite*>(childByName("left")))
                left->showFrame(cornerFrame("left", currentPage));
        }),
        engine::Move::to(kSwapTime, home));
}

void TileMain::swapCornerPictures() {
    const float W = visible_.width;
    const float H = visible_.height;
    if (engine::Node* right = childByName("right")) {
        // Both points are worked out from the picture shown now, before its frame changes, so the
        // scenes' corner pictures are taken to be of one size.
        const engine::Size size = right->contentSize();
        // A swap still under way gives way to this one, which ends on the right picture.
        right->cancelActions();
        // The target is half the unscaled size beyond the screen's corner. Both moves go to fixed
        // points, so a swap cancelled halfway leaves no drift behind.
        right->begin(moveRightAction({W + size.width / 2, H + size.height / 2},
                                     rightCornerHome(visible_, size)));
    }
    if (engine::Node* left = childByName("left")) {
        const engine::Size size = left->contentSize();
        left->cancelActions();
        left->begin(
            moveLeftAction({-size.width / 2, H + size.height / 2}, leftCornerHome(visible_, size)));
    }
}

// The caller must have set `tileCurrScene` already; only the level is set here.
void TileMain::startToGame(int level) {
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    m->tileCurrLevel = level;
    // `createScene` is given no level, so the model must hold the choice before this call. On null
    // nothing has been replaced, and the log names level and scene counted from 1.
    if (TileGame* game = TileGame::createScene()) {
        engine::ScreenRunner::instance().replace(game);
        return;
    }
    // The level's map was refused (its set-up said why); the level pages stay.
    engine::logf(engine::LogLevel::Error, "game",
                 "tile level %d of scene %d could not be set up; the level pages stay", level + 1,
                 m->tileCurrScene + 1);
}

}  // namespace tile
