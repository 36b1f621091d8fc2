/*
 * Builds the level map: a row of pages, each a grid of level buttons, inside a scroll view moved
 * by a VelmoPager. The screen passes its touches to the pager, while the level buttons listen for
 * themselves and treat a touch that travels too far as a drag. A tap stores the scene, and
 * startToGame stores the level and opens the play screen. Locks and stars are read from the shared
 * model, so progress must be saved there for a button to open.
 */
#include "games/lines/VelmoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/LinesLevels.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "games/lines/VelmoMenu.h"
#include "games/lines/VelmoMode.h"
#include "games/lines/VelmoPieces.h"
#include "games/lines/rules/VelmoLevel.h"
#include "shell/GameModel.h"
#include "shell/TouchListening.h"

namespace lines {
namespace {

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

float restScale() {
    return isShortScreen() ? 0.8f : 0.7f;
}

float pressedScale() {
    return isShortScreen() ? 0.7f : 0.6f;
}

// More than this on either axis turns a tap into a drag.
constexpr float kMoveSlop = 8;

}  // namespace

// --- A level button -----------------------------------------------------------------------

VelmoLevel* VelmoLevel::create(int scene, int level) {
    return engine::createWith<VelmoLevel>(
        [scene, level](VelmoLevel& button) { return button.initWithLevel(scene, level); });
}

bool VelmoLevel::isLocked() const {
    // The model holds the highest open level of a scene, counted from 0: a value of 3 opens levels
    // 0 to 3, and -1 locks the whole scene. It is read anew on each call, so a saved unlock counts
    // at once.
    return level > model()->getLineLevelByScene(scene);
}

bool VelmoLevel::initWithLevel(int sceneIndex, int levelIndexInScene) {
    if (!initWithFrameName("line_s_level1.png")) return false;
    scene = sceneIndex;
    level = levelIndexInScene;
    setScale(restScale());
    const engine::Size size = contentSize();
    engine::BitmapFontLabel* label = engine::BitmapFontLabel::create(
        std::to_string(scene * kLevelsPerScene + level + 1), "line_fonts2.fnt");
    if (label) {
        label->setPosition(size.width / 2 - 4, size.height * 0.34f);
        addChild(label, 1, "levelLabel");
    }
    if (isLocked()) {
        showFrame("line_s_level2.png");
        // Hidden rather than left out, so unLockLevel can find it by name and show it later.
        if (label) label->setVisible(false);
    } else {
        updateStar(model()->getLineStarByScene(scene, level));
    }
    shell::listenToTouches(this, &VelmoLevel::touchBegan, &VelmoLevel::touchMoved,
                           &VelmoLevel::touchEnded);
    return true;
}

void VelmoLevel::updateStar(int stars) {
    char name[32];
    // Out of range counts are clamped, so -1 shows the picture for no stars.
    std::snprintf(name, sizeof name, "line_star%d.png", std::clamp(stars, 0, 3));
    // The old row goes first; repeated updates would otherwise pile up pictures under one name.
    if (childByName("stars")) removeChildByName("stars");
    if (engine::Sprite* picture = engine::Sprite::createFromFrameName(name)) {
        picture->setPosition(contentSize().width / 2, 0);
        addChild(picture, 1, "stars");
    }
}

// Changes only the look. The button accepts touches once the model's level for this scene has been
// raised, which the caller must do, as unLockScene does.
void VelmoLevel::unLockLevel() {
    if (engine::Node* label = childByName("levelLabel")) label->setVisible(true);
    showFrame("line_s_level1.png");
}

bool VelmoLevel::touchBegan(const engine::Touch& touch) {
    if (isLocked()) return false;
    start_ = touch.location;
    moved_ = false;
    // Only a press on the button shrinks it, but an open level takes the touch wherever it lands;
    // touchEnded decides by where it ends.
    if (worldBox().contains(touch.location)) setScale(pressedScale());
    return true;
}

void VelmoLevel::touchMoved(const engine::Touch& touch) {
    if (std::fabs(touch.location.x - start_.x) > kMoveSlop ||
        std::fabs(touch.location.y - start_.y) > kMoveSlop) {
        // Stays set until the touch ends, so bringing the finger back doesn't turn a drag into a
        // tap again.
        moved_ = true;
        setScale(restScale());
    }
}

void VelmoLevel::touchEnded(const engine::Touch& touch) {
    // Read before the scale is restored, so the release is tested against the button as it looks
    // while pressed.
    const bool inside = worldBox().contains(touch.location);
    setScale(restScale());
    if (isLocked() || moved_) {
        moved_ = false;
        return;
    }
    if (!inside) return;
    playEffect("item4.mp3");
    // startToGame saves only the level, so the scene has to be stored first.
    model()->saveLineCurrScene(scene);
    VelmoScene::startToGame(level);
}

// --- A page ---------------------------------------------------------------------------------

VelmoPage* VelmoPage::createLayer(int scene) {
    return engine::createWith<VelmoPage>([scene](VelmoPage& page) {
        if (!page.initWithScene(scene, false)) return false;
        page.addLevelSprite();
        return true;
    });
}

bool VelmoPage::initWithScene(int sceneIndex, bool locked) {
    (void)locked;  // each button decides its own lock
    scene = sceneIndex;
    setContentSize({0, 0});
    return true;
}

void VelmoPage::addLevelSprite() {
    const bool shortScreen = isShortScreen();
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Levels run left to right from the top row, and `buttons` keeps that order. On a tall
            // screen with 200 by 150 buttons, level 6 has r = 1 and c = 2, which puts it at x = 2
            // * 146 = 292 and y = 4 * 162 = 648.
            VelmoLevel* button = VelmoLevel::create(scene, 4 * r + c);
            // A button that can't be made ends the grid here; those already added stay.
            if (!button) return;
            const engine::Size size = button->contentSize();
            if (shortScreen) {
                button->setPosition(c * (size.width - 48), (5 - r) * (size.height + 24));
            } else {
                button->setPosition(c * (size.width - 54), (5 - r) * (size.height + 12));
            }
            addChild(button);
            buttons.push_back(button);
        }
    }
}

void VelmoPage::unLockScene() {
    shell::GameModel* m = model();
    // Only a scene still at -1 is opened, so existing progress is never reset to level 0. The
    // empty check protects the front() calls below.
    if (m->getLineLevelByScene(scene) != -1 || buttons.empty()) return;
    m->saveLineLevel(0, scene);
    buttons.front()->unLockLevel();
    buttons.front()->updateStar(0);
}

// --- The map ------------------------------------------------------------------------------

VelmoScene* VelmoScene::createScene() {
    return engine::create<VelmoScene>();
}

bool VelmoScene::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    addBackground(this);
    engine::Sprite* title = engine::Sprite::createFromFrameName("line_selectLevel.png");
    if (!title) return false;
    title->setScale(isShortScreen() ? 0.85f : 0.75f);
    title->setPosition(visible.width / 2, titleY(title));
    addChild(title, 1);
    // Kept because initSceneLayer positions the pages and dots from the title; it must be set
    // before that call.
    titleAt_ = title->position();

    engine::ImageButton* back = velmoButton(
        "line_back_n.png", "line_back_c.png", nullptr,
        [this](engine::MenuItem* s) { menuBackCallback(s); }, true);
    if (!back) return false;
    back->setPosition(topLeftCorner(back));
    addChild(engine::ButtonMenu::create({back}), 1, "levelMenu");

    initSceneLayer();

    shell::listenToTouches(this, &VelmoScene::touchBegan, &VelmoScene::touchMoved,
                           &VelmoScene::touchEnded);
    return true;
}

void VelmoScene::initSceneLayer() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    shell::GameModel* m = model();
    const float originY = titleAt_.y - (isShortScreen() ? 1536 : 1472);
    engine::Node* container = engine::Node::create();
    container->setContentSize({visible.width * kSceneCount, visible.height});
    for (int i = 0; i < kSceneCount; ++i) {
        VelmoPage* page = VelmoPage::createLayer(i);
        if (!page) continue;
        // Pages lie one visible width apart, the same step the pager scrolls by. The place depends
        // on the index, so a page that failed to build leaves a gap and doesn't shift the others.
        page->setPosition(visible.width * i + titleAt_.x - 332, originY);
        container->addChild(page);
        pages_.push_back(page);
    }
    // A stored -1 means no scene has been opened yet. This runs after the pages are built because
    // unLockScene also redraws the first button, which was created looking locked.
    if (m->lineScene == -1) {
        m->saveLineScene(0);
        if (!pages_.empty()) pages_.front()->unLockScene();
    }
    engine::ScrollView* view = engine::ScrollView::create(visible, container);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchEnabled(false);
    addChild(view);
    // Comes before the dots, as addDot compares each new dot with the page set here. The pager
    // clamps the stored scene to the existing range.
    pager_.setUp(view, kSceneCount, m->lineCurrScene);
    // Runs after snap-backs too, so the stored scene matches the page at rest.
    pager_.onPage = [](int page) { model()->saveLineCurrScene(page); };
    // Left to right order matters: the pager numbers dots as they are added.
    for (float dx : {-64.0f, 0.0f, 64.0f}) {
        engine::Sprite* dot = engine::Sprite::createFromFrameName("line_jew.png");
        if (!dot) continue;
        dot->setPosition(visible.width / 2 + dx, originY);
        addChild(dot, 1);
        pager_.addDot(dot);
    }
}

bool VelmoScene::touchBegan(const engine::Touch& touch) {
    return pager_.began(touch);
}

void VelmoScene::touchMoved(const engine::Touch& touch) {
    pager_.moved(touch);
}

void VelmoScene::touchEnded(const engine::Touch& touch) {
    pager_.ended(touch);
}

void VelmoScene::adjustScrollView(float dx) {
    pager_.adjustScrollView(dx);
}

void VelmoScene::startToGame(int level) {
    shell::GameModel* m = model();
    // A level picked on the map begins anew; flag and level are set before the play screen is
    // created.
    m->isLineLevelContinue = false;
    m->saveLineCurrLevel(level);
    fadeTo(VelmoMode::createScene());
}

void VelmoScene::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    fadeTo(VelmoMenu::createScene());
}

}  // namespace lines
