/*
 * Shows five pages of 30 level buttons for the group that starts at pathFirstScene, and turns
 * pages by dragging. Each button reads its state from the model and follows touches itself, while
 * the screen follows the same gestures for paging, so a button gives up once the finger has moved
 * more than 8. A valid tap stores the scene, then asks the running page screen to store the level
 * and open the game. Pages have to exist before the first scene is opened and before the dots are
 * placed, because both use what the pages set up.
 */
#include "games/path/PathLevelScene.h"

#include <cmath>
#include <string>

#include "data/PathLevels.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "games/path/PathGame.h"
#include "games/path/PathScreenParts.h"
#include "games/path/PathSelectScene.h"
#include "games/path/rules/PathProgress.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/TouchListening.h"

namespace path {
namespace {

// Marks the blink, so it can be stopped by tag.
constexpr int kBlinkTag = 7;
constexpr engine::Color kWhite{255, 255, 255};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

engine::Color colourOf(PathRgb rgb) {
    return {uint8_t(rgb.r), uint8_t(rgb.g), uint8_t(rgb.b)};
}

// A weak reference to the page screen set up last; it does not keep a replaced screen alive.
engine::Weak<PathLevelScene> runningPages;

}  // namespace

// --- Level buttons --------------------------------------------------------------------------

PathLevelSprite* PathLevelSprite::createSprite(int scene, int level) {
    PathLevelSprite* sprite = engine::create<PathLevelSprite>();
    if (!sprite || !sprite->initLevelSprite(scene, level)) return nullptr;
    return sprite;
}

// The scene and level numbers are set before isOpen and unLockLevel, which look the model up by
// them. A missing number label is tolerated, a missing button picture is not.
bool PathLevelSprite::initLevelSprite(int scene, int level) {
    if (!initWithFrameName("path_level4.png")) return false;
    sceneIndex = scene;
    levelIndex = level;
    isMoved = false;
    const int number = pathLevelNumber(scene, level, static_cast<int>(model()->pathFirstScene));
    numberLabel = pathLabel(std::to_string(number), 54, "arial.ttf");
    if (numberLabel) {
        numberLabel->setPosition(contentSize().width / 2, contentSize().height / 2);
        addChild(numberLabel, 1);
    }
    if (!isOpen()) {
        setColor({120, 120, 120});
        if (numberLabel) numberLabel->setColor({130, 130, 130});
    } else {
        unLockLevel();
    }
    shell::listenToTouches(this, &PathLevelSprite::touchBegan, &PathLevelSprite::touchMoved,
                           &PathLevelSprite::touchEnded,
                           [this](const engine::Touch&) { touchCancelled(); });
    return true;
}

bool PathLevelSprite::isOpen() const {
    // The model keeps the highest open level of each scene. A closed scene has -1, which is below
    // level 0, so none of its buttons is open.
    return levelIndex <= model()->getPathLevelByScene(sceneIndex);
}

bool PathLevelSprite::isSolved() const {
    return model()->getPathStepByScene(sceneIndex, levelIndex) != 0;
}

// Gives an open button its resting look. The newest open level blinks white until it is solved;
// the others take the tint of their page.
void PathLevelSprite::setLevelColor() {
    // The blink is stopped first and the opacity restored, since it may have been halted anywhere
    // between 105 and 255.
    cancelTagged(kBlinkTag);
    setOpacity(255);
    setColor(colourOf(pathPageTint(sceneIndex, static_cast<int>(model()->pathFirstScene))));
    if (levelIndex == model()->getPathLevelByScene(sceneIndex) && !isSolved()) {
        setColor(kWhite);
        // One round takes 2 s: half a second down, half a second up and a second at rest.
        begin(engine::LoopForever::of(engine::Chain::of(
                  engine::Fade::to(0.5, 105), engine::Fade::to(0.5, 255), engine::Wait::of(1.0))),
              kBlinkTag);
    }
}

void PathLevelSprite::updateStep() {
    const int steps = model()->getPathStepByScene(sceneIndex, levelIndex);
    if (steps == 0) return;
    // Compares the stored steps with the stored best: with a best of 5, 5 steps show
    // path_level2.png and 7 show path_level3.png.
    showFrame(std::string_view(steps <= model()->getPathBestByScene(sceneIndex, levelIndex)
                                   ? "path_level2.png"
                                   : "path_level3.png"));
}

void PathLevelSprite::unLockLevel() {
    setLevelColor();
    showFrame(std::string_view("path_level1.png"));
    if (numberLabel) numberLabel->setColor(kWhite);
    // Comes after the plain open picture, which it replaces only on a solved level.
    updateStep();
}

bool PathLevelSprite::containsWorld(engine::Vec2 point) const {
    return worldBox().contains(point);
}

// An open button follows the touch even if it began elsewhere. pressed_ records whether the
// pressed look was put on and so has to be taken off again.
bool PathLevelSprite::touchBegan(const engine::Touch& touch) {
    if (!isOpen()) return false;
    touchStart = touch.location;
    isMoved = false;
    pressed_ = false;
    if (containsWorld(touch.location)) {
        pressed_ = true;
        // An unsolved button swaps its picture and stops blinking. A solved one only turns white,
        // so its result picture stays.
        if (!isSolved()) {
            cancelTagged(kBlinkTag);
            setOpacity(255);
            if (numberLabel) numberLabel->setColor({0, 0, 0});
            showFrame(std::string_view("path_level5.png"));
        } else {
            setColor(kWhite);
        }
    }
    return true;
}

// Takes the pressed look off and drops the touch. Besides real cancels, it serves moves that go
// too far and releases that do not start the level.
void PathLevelSprite::touchCancelled() {
    if (pressed_) {
        if (numberLabel) numberLabel->setColor(kWhite);
        if (!isSolved()) showFrame(std::string_view("path_level1.png"));
        // Restores the page tint and, on the newest unsolved level, starts the blink again that
        // the press had stopped.
        setLevelColor();
    }
    pressed_ = false;
    // Blocks a start from this touch, even if the finger returns to the button before it is
    // lifted.
    isMoved = true;
}

void PathLevelSprite::touchMoved(const engine::Touch& touch) {
    if (std::fabs(touch.location.x - touchStart.x) > 8 ||
        std::fabs(touch.location.y - touchStart.y) > 8) {
        if (!isMoved && pressed_) touchCancelled();
        isMoved = true;
    }
}

void PathLevelSprite::touchEnded(const engine::Touch& touch) {
    // Worked out before touchCancelled, which sets isMoved.
    const bool start = isOpen() && !isMoved && containsWorld(touch.location);
    if (pressed_ && !start) touchCancelled();
    pressed_ = false;
    if (!start) return;
    // The scene has to be in the model before startToGame, which adds only the level and then
    // builds the game from both.
    model()->pathCurrScene = sceneIndex;
    if (PathLevelScene* pages = PathLevelScene::running()) pages->startToGame(levelIndex);
}

// --- Pages ----------------------------------------------------------------------------------

PathSceneLayer* PathSceneLayer::createLayer(int scene) {
    PathSceneLayer* layer = engine::create<PathSceneLayer>();
    if (!layer || !layer->initWithScene(scene)) return nullptr;
    return layer;
}

bool PathSceneLayer::initWithScene(int scene) {
    sceneIndex = scene;
    addLevelSprite();
    // addLevelSprite stops at the first button it cannot make, so a short list means that the page
    // failed.
    return levelSprites.size() == size_t(kPathSceneLevels);
}

// Lays out six rows of five around the middle of the screen, level 0 at the top left. The row
// centres run from 2.5 heights above the middle to 2.5 below it.
void PathSceneLayer::addLevelSprite() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c) {
            PathLevelSprite* sprite = PathLevelSprite::createSprite(sceneIndex, r * 5 + c);
            if (!sprite) return;
            const float w = sprite->contentSize().width, h = sprite->contentSize().height;
            // Pages lie a full screen width apart, and this shift of 200 per page pulls them
            // closer so that the neighbours show. At a width of 1080, page 2 starts at 2160 and
            // moves back by 400 to 1760, which is two page steps of 880.
            sprite->setPosition(
                (visible.width - 5 * w) / 2 + w / 2 + w * float(c) - 200 * float(sceneIndex % 5),
                h * float(5 - r) + visible.height / 2 - 2.5f * h);
            levelSprites.append(sprite);
            addChild(sprite);
        }
    }
    // Button 27 is the middle one of the bottom row (5 * 5 + 2); the page dots go one button
    // height below its centre.
    PathLevelSprite* middle = levelSprites.at(27);
    model()->pathPageDotY =
        static_cast<int32_t>(middle->position().y - middle->contentSize().height);
    PathLevelSprite* first = levelSprites.at(0);
    // A placeholder that gives the label a height for its position; initSceneLayer puts the real
    // title in.
    sceneLabel = pathLabel("5x5", 72);
    if (sceneLabel) {
        sceneLabel->setAnchor({0, 0.5f});
        sceneLabel->setPosition(first->position().x - first->contentSize().width / 2 + 8,
                                first->position().y + sceneLabel->contentSize().height + 64);
        addChild(sceneLabel, 1);
    }
}

void PathSceneLayer::unLockScene() {
    // Only a scene that is still closed is opened, so progress already made is not set back to
    // level 0.
    if (model()->getPathLevelByScene(sceneIndex) != -1) return;
    model()->savePathLevel(0, sceneIndex);
    // The level is saved before this call because the button takes its colour and its blink from
    // the model.
    if (!levelSprites.empty()) levelSprites.at(0)->unLockLevel();
}

// --- The level-page screen --------------------------------------------------------------------

PathLevelScene* PathLevelScene::createScene() {
    return engine::create<PathLevelScene>();
}

PathLevelScene* PathLevelScene::running() {
    PathLevelScene* pages = runningPages.get();
    // The screen may still exist after it was replaced, so it is returned only while it is the
    // running one.
    return pages && engine::ScreenRunner::instance().isRunningScreen(pages) ? pages : nullptr;
}

// The distance between two pages as the buttons are laid out, 200 less than the visible width. The
// scroll offset of page p is -p * pageStep().
float PathLevelScene::pageStep() const {
    return engine::ScreenRunner::instance().visibleSize().width - 200;
}

bool PathLevelScene::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    shell::GameModel* m = model();
    // The first scene of a group; a stored value out of range opens the first group.
    int first = static_cast<int>(m->pathFirstScene);
    // Groups start at multiples of 5: 5 is accepted, while 7 falls back to 0.
    if (first < 0 || first >= kPathScenes || first % 5 != 0) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "path: first scene %d is not a group's; the first group is shown", first);
        first = 0;
        m->pathFirstScene = 0;
    }
    addPathBackground(this);
    engine::ImageButton* button = addBackButton(
        this, visible, "levelMenu", [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    if (!button) return false;
    const engine::Size size = button->contentSize();
    // The titles are numbered from 1, so first scene 10 uses path_select_title3.
    if (engine::TextLabel* title = pathLabel(
            shell::Language::getStringByKey("path_select_title" + std::to_string(first / 5 + 1)),
            76)) {
        title->setAnchor({0, 0.5f});
        title->setPosition(button->position().x + size.width / 2 + 24, button->position().y - 2);
        title->setColor(colourOf(pathSectionColour(first)));
        addChild(title, 1, "titleLabel");
    }
    if (!initSceneLayer(first, visible)) return false;
    // Set only once the pages are complete, so running() does not return a screen that failed to
    // build.
    runningPages = engine::Weak<PathLevelScene>(this);
    shell::listenToTouches(this, &PathLevelScene::touchBegan, &PathLevelScene::touchMoved,
                           &PathLevelScene::touchEnded,
                           [this](const engine::Touch&) { touchCancelled(); });
    return true;
}

// Builds the pages and their dots, opens the first scene for a new player, and then scrolls to the
// stored page without animation. The screen adds the dots itself, outside the scrolled content, so
// they stay in place while the pages move.
bool PathLevelScene::initSceneLayer(int firstScene, engine::Size visibleSize) {
    shell::GameModel* m = model();
    engine::Layer* content = engine::Layer::create();
    content->setContentSize({5 * visibleSize.width, visibleSize.height});
    for (int i = 0; i < 5; ++i) {
        PathSceneLayer* page = PathSceneLayer::createLayer(firstScene + i);
        if (!page) {
            engine::log(engine::LogLevel::Error, "game", "path: a level page cannot be built");
            return false;
        }
        page->setPosition(visibleSize.width * float(i), 0);
        // Scene titles count through all groups: with firstScene 5, the third page uses
        // path_scene_title8.
        if (page->sceneLabel)
            page->sceneLabel->setText(shell::Language::getStringByKey(
                "path_scene_title" + std::to_string(firstScene + i + 1)));
        content->addChild(page);
        sceneLayers.append(page);
        engine::Sprite* dot = engine::Sprite::createFromFrameName("path_chess.png");
        if (dot) {
            dot->setOpacity(120);
            dot->setScale(0.25f);
            addChild(dot, 1);
        }
        // A null is stored for a missing picture, which is why each use of a dot tests it.
        pageDots[size_t(i)] = dot;
    }
    // Nothing has been opened yet, so the first scene is. This waits until the pages exist because
    // unLockScene also changes the look of the first button.
    if (m->pathScene == -1 && firstScene == 0) {
        m->savePathScene(0);
        sceneLayers.at(0)->unLockScene();
    }
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* dot = pageDots[size_t(i)];
        if (!dot) continue;
        const float w = dot->contentSize().width;
        static constexpr float kSteps[5] = {-1, -0.5f, 0, 0.5f, 1};
        // pathPageDotY was written while the pages laid out their buttons. The dots are drawn at a
        // quarter of w and stand half a w apart: for w = 80 they are 20 wide with centres 40
        // apart.
        dot->setPosition(visibleSize.width / 2 + kSteps[i] * w, float(m->pathPageDotY));
    }
    scrollView = engine::ScrollView::create(visibleSize, content);
    if (!scrollView) return false;
    scrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    // The view's own dragging is off; the touch handlers of this screen move it page by page.
    scrollView->setTouchEnabled(false);
    addChild(scrollView, 0, "scrollView");
    const int group = firstScene / 5;
    const int stored = static_cast<int>(m->pathPage[group]);
    // The page is an index into pageDots and sets the scroll offset, so a stored number out of
    // range is corrected here and in the model.
    currentPage = clampPathPage(stored);
    if (currentPage != stored) {
        engine::logf(engine::LogLevel::Warn, "game", "path: stored page %d is out of range",
                     stored);
        m->pathPage[group] = currentPage;
    }
    scrollView->setContentOffset({-float(currentPage) * pageStep(), 0});
    if (pageDots[size_t(currentPage)]) pageDots[size_t(currentPage)]->setOpacity(255);
    return true;
}

bool PathLevelScene::touchBegan(const engine::Touch& touch) {
    touchStart = touch.location;
    offsetStart = scrollView->contentOffset();
    // Adding 200 to the page step gives the visible width again. A touch during the slide to a
    // page is refused, so offsetStart is not taken from a view in motion.
    pagerTouch_ = pathPagerAtRest(offsetStart.x, pageStep() + 200) && !scrollView->isMoving();
    return pagerTouch_;
}

void PathLevelScene::touchMoved(const engine::Touch& touch) {
    if (!pagerTouch_) return;
    // The content follows the finger from where it was: started at 500 with offset -880, a finger
    // now at 380 gives -1000.
    scrollView->setContentOffset({touch.location.x - touchStart.x + offsetStart.x, 0});
}

void PathLevelScene::touchEnded(const engine::Touch& touch) {
    if (!pagerTouch_) return;
    pagerTouch_ = false;
    const float dx = touch.location.x - touchStart.x;
    const float width = pageStep() + 200;
    // A page turns only after a drag of at least 15 percent of the width, which is 162 on a width
    // of 1080. A shorter drag slides back to the current page in 0.25 s.
    if (std::fabs(dx) >= 0.15f * width) {
        adjustScrollView(dx);
    } else {
        scrollView->setContentOffset({-float(currentPage) * pageStep(), 0}, 0.25);
    }
}

void PathLevelScene::touchCancelled() {
    if (!pagerTouch_) return;
    pagerTouch_ = false;
    // A cancelled drag does not turn the page, however far it went.
    scrollView->setContentOffset({-float(currentPage) * pageStep(), 0}, 0.25);
}

void PathLevelScene::adjustScrollView(float dx) {
    // The old dot is dimmed before currentPage changes, since the index is all that tells which
    // dot was lit. If the page stays the same, the dot is lit again below.
    if (pageDots[size_t(currentPage)]) pageDots[size_t(currentPage)]->setOpacity(120);
    currentPage = pathPageAfterSwipe(currentPage, dx, pageStep() + 200);
    if (pageDots[size_t(currentPage)]) pageDots[size_t(currentPage)]->setOpacity(255);
    scrollView->setContentOffset({-float(currentPage) * pageStep(), 0}, 0.25);
}

void PathLevelScene::startToGame(int level) {
    model()->playEffect("item4.mp3");
    // Stored before createScene, which reads the scene and the level from the model while it sets
    // the game up.
    model()->pathCurrLevel = level;
    if (PathGame* game = PathGame::createScene())
        engine::ScreenRunner::instance().replace(game,
                                                 engine::Transition::fade(PathGame::kFadeSeconds));
}

void PathLevelScene::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("path_back.mp3");
    if (PathSelectScene* title = PathSelectScene::createScene())
        engine::ScreenRunner::instance().replace(title,
                                                 engine::Transition::fade(PathGame::kFadeSeconds));
}

}  // namespace path
