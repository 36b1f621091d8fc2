/*
 * Lays out the buttons of one scene in a scroll list and moves that list by hand. `initWithView`
 * has to run before the page is of use, since it makes the list and registers the touches. Offsets
 * run from `topOffset_`, the most negative resting place, up to `kBottomLimit`; a drag adds its
 * height to the offset saved at its start, and the release brings the list back within these two.
 * The top offset is also left in the model, where `TileMain` reads it when pages change.
 */
#include "games/tile/TileLevelView.h"

#include <cmath>

#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/ScrollView.h"
#include "games/tile/TileLevelSprite.h"
#include "shell/GameModel.h"

namespace tile {

TileLevelView* TileLevelView::createLayer() {
    return engine::create<TileLevelView>();
}

bool TileLevelView::initWithView(int sceneIndex, bool sceneLocked) {
    (void)sceneLocked;
    if (!Layer::init()) return false;
    scene = sceneIndex;
    addLevelSprite();

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    listener->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    listener->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

TileLevelSprite* TileLevelView::button(int level) const {
    // Callers may pass any number; outside 0..59 they get null, as for a button that could not be
    // made.
    if (level < 0 || level >= kLevels) return nullptr;
    return levelButtons[size_t(level)].get();
}

void TileLevelView::addLevelSprite() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;

    engine::Layer* container = engine::Layer::create();
    engine::Size picture;
    for (int level = 0; level < kLevels; ++level) {
        // All buttons are made before any is placed, because the cell size comes from their
        // picture and the container's height from the cell size.
        TileLevelSprite* button = TileLevelSprite::createSprite(scene, level);
        levelButtons[size_t(level)] = button;
        if (button) picture = button->contentSize();
    }
    // The cell a button takes in the list: the button at its scale and a gap.
    const float cellWidth = kButtonScale * picture.width + kCellGap;
    const float cellHeight = kButtonScale * picture.height + kCellGap;
    // Two cells more than the rows make room for the bottom space. With a picture 240 high a cell
    // is 0.75 * 240 + 48 = 228 and the container 17 * 228 = 3876; row 0 then sits at 3744 and row
    // 14 at 552.
    container->setContentSize({W, (kRows + 2) * cellHeight});
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            TileLevelSprite* button = levelButtons[size_t(kColumns * row + column)].get();
            // A missing button leaves its cell empty; the others keep their places. The columns
            // lie 1.5 and 0.5 cells to either side of the middle.
            if (!button) continue;
            // Row 0 is the top row.
            button->setPosition(W / 2 + cellWidth * (float(column) - 1.5f),
                                cellHeight * float(kRows - row) + kBottomSpace);
            container->addChild(button);
        }
    }

    scrollView = engine::ScrollView::create({W, H - kTitleSpace}, container);
    scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    // The page scrolls its list by hand.
    scrollView->setTouchEnabled(false);
    scrollView->setPosition(0, 0);
    addChild(scrollView);

    // With H = 1920 and a container of 3876, the top offset comes to 1920 - 256 - 3876 = -2212.
    contentRatio = H > 0 ? container->contentSize().height / H : 0;
    // (H - 256) - container height: the top row at the top of the view.
    topOffset_ = -kTitleSpace - H * (contentRatio - 1);
    scrollView->setContentOffset({0, topOffset_});
    shell::GameModel::shareModel()->tileListTop = int32_t(topOffset_);
}

void TileLevelView::unLockScene() {
    shell::GameModel* model = shell::GameModel::shareModel();
    if (model->getTileLevelByScene(scene) != -1) return;
    // Saved before the button changes, since the button asks the model at its next touch. A stored
    // -1 is what marks a scene as wholly locked.
    model->saveTileLevel(0, scene);
    if (TileLevelSprite* first = button(0)) first->unLockLevel();
}

bool TileLevelView::touchBegan(const engine::Touch& touch) {
    if (shell::GameModel::shareModel()->isTileOptionsOpen || !scrollView) return false;
    touchStart = touch.location;
    offsetAtTouchStart = scrollView->contentOffset();
    return true;
}

// The offset is counted from the touch's start, not from the last move, so the list catches up by
// the whole distance once the threshold is passed: at 33 units it moves 33.
void TileLevelView::touchMoved(const engine::Touch& touch) {
    const float dy = touch.location.y - touchStart.y;
    // Short drags leave the list alone, so a tap on a button never shakes it.
    if (std::fabs(dy) > kDragThreshold)
        scrollView->setContentOffset({0, offsetAtTouchStart.y + dy});
}

void TileLevelView::touchEnded(const engine::Touch& touch) {
    (void)touch;
    const float offset = scrollView->contentOffset().y;
    // With a top of -2212, an offset of -2300 glides to -2212 and one of -10 to -64; anything
    // between the limits stays where it was let go.
    if (offset < topOffset_)
        scrollView->setContentOffset({0, topOffset_}, kGlideTime);
    else if (offset > kBottomLimit)
        scrollView->setContentOffset({0, kBottomLimit}, kGlideTime);
}

}  // namespace tile
