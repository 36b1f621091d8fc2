/*
 * Lays out the scrolling list of groups and leads from it to the level pages or back to the main
 * list. `initSelect` works downwards from the top of a content layer taller than the screen,
 * placing each section's banner and then its rows, and gathers the row buttons into one menu
 * before wrapping the layer in a scroll view. A row's tag carries its group to
 * `menuToLevelCallback`, which leaves the group's first scene in the shared model before it
 * creates the next screen.
 */
#include "games/path/PathSelectScene.h"
#include "games/path/PathScreenParts.h"

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "games/path/PathGame.h"
#include "games/path/PathLevelScene.h"
#include "games/path/rules/PathProgress.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/MainScene.h"

namespace path {
namespace {

// Offset between a group's number and its button's tag; it is added in `initSelect` and must be
// taken off again in `menuToLevelCallback`.
constexpr int kGroupTagBase = 5;

engine::Color colourOf(PathRgb rgb) {
    return {uint8_t(rgb.r), uint8_t(rgb.g), uint8_t(rgb.b)};
}

}  // namespace

PathSelectScene* PathSelectScene::createScene() {
    return engine::create<PathSelectScene>();
}

bool PathSelectScene::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    addPathBackground(this);
    initSelect(visible);
    // The back button decides whether the screen counts as built: without its picture `init`
    // fails, even though the list is already in place.
    return addBackButton(this, visible, "selectMenu",
                         [this](engine::MenuItem* sender) { menuBackCallback(sender); }) != nullptr;
}

void PathSelectScene::initSelect(engine::Size visibleSize) {
    const float W = visibleSize.width, H = visibleSize.height;
    shell::GameModel* m = shell::GameModel::shareModel();
    // The extra 200 units are the distance the list can scroll.
    contentHeight = H + 200;
    engine::Layer* list = engine::Layer::create();
    list->setContentSize({W, contentHeight});

    float y = contentHeight;
    if (engine::TextLabel* title = pathLabel(shell::Language::getStringByKey("path_title"), 152)) {
        const float h = title->contentSize().height;
        title->setPosition(W / 2, contentHeight - h / 2 - 192);
        setLabelColor(title);
        list->addChild(title, 1, "title");
        // The first banner starts 16 below the title's lower edge; without a title, `y` stays at
        // the top of the content.
        y = title->position().y - h / 2 - 16;
    }
    struct Section {
        const char* heading;
        int firstGroup, lastGroup;
    };
    const Section sections[3] = {
        {"path_select1", 0, 1}, {"path_select2", 2, 6}, {"path_select3", 7, 8}};
    std::vector<engine::MenuItem*> items;
    float barY = 0;
    for (int s = 0; s < 3; ++s) {
        // `pathSectionColour` is given a scene, so the group is multiplied by its five scenes: the
        // sections ask with scenes 0, 10 and 35.
        const engine::Color colour = colourOf(pathSectionColour(sections[s].firstGroup * 5));
        engine::Sprite* bar = engine::Sprite::createFromFrameName("path_bar.png");
        const float barHeight = bar ? bar->contentSize().height : 100;
        // Each later banner hangs from the one before, by a drop that fits the rows between them.
        // The first section's two rows end at 128 + 106 = 234 below its banner, so 358 leaves 124
        // free; the second's five end at 128 + 4 * 106 = 552, so 678 leaves 126. A group added to
        // either section needs 106 more in the drop that follows it.
        barY = s == 0 ? y - barHeight / 2 : s == 1 ? barY - 358 : barY - 678;
        if (bar) {
            bar->setPosition(W / 2, barY);
            // The banner spans the width, whichever width the screen has.
            if (bar->contentSize().width > 0) bar->setScaleX((W - 40) / bar->contentSize().width);
            bar->setColor(colour);
            list->addChild(bar);
        }
        if (engine::TextLabel* heading =
                pathLabel(shell::Language::getStringByKey(sections[s].heading), 70)) {
            // Anchored at the left edge, so headings and group names of any length start at the
            // same x of 72; the counts are anchored at the right edge in the same way.
            heading->setAnchor({0, 0.5f});
            heading->setPosition(72, barY + 2);
            list->addChild(heading, 1);
        }
        for (int g = sections[s].firstGroup; g <= sections[s].lastGroup; ++g) {
            const int k = g - sections[s].firstGroup;
            const float rowY = barY - 128 - 106 * float(k);
            // Groups count from 0 but their string keys from 1, so group 8 reads
            // `path_select_title9`.
            engine::TextLabel* name = pathLabel(
                shell::Language::getStringByKey("path_select_title" + std::to_string(g + 1)), 64);
            engine::TextButton* item = engine::TextButton::create(
                name, [this](engine::MenuItem* sender) { menuToLevelCallback(sender); });
            if (item) {
                item->setAnchor({0, 0.5f});
                item->setPosition(72, rowY);
                item->setColor(colour);
                item->setTag(g + kGroupTagBase);
                items.push_back(item);
            }
            // The total of 150 shown beside this count is five scenes of 30 levels.
            const int done = g < 30 ? static_cast<int>(m->pathDone[g]) : 0;
            if (engine::TextLabel* count =
                    pathLabel(engine::formatBounded(32, "%d/%d", done, 150), 64)) {
                count->setAnchor({1, 0.5f});
                count->setPosition(W - 72, rowY);
                count->setOpacity(200);
                count->setScale(0.9f);
                list->addChild(count, 1);
            }
        }
    }
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create(items)) {
        menu->setPosition(0, 0);
        list->addChild(menu, 1, "groupMenu");
    }
    scrollView = engine::ScrollView::create(visibleSize, list);
    if (!scrollView) return;
    scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView->setTouchEnabled(true);
    addChild(scrollView, 0, "scrollView");
    // Heights are measured from the bottom, so the list must be moved down to open at its title:
    // with H = 1920 the content is 2120 high, and an offset of -200 brings its top to 1920, the
    // view's upper edge.
    scrollView->setContentOffset({0, H - contentHeight});
}

void PathSelectScene::setLabelColor(engine::TextLabel* label) {
    static constexpr engine::Color kLetters[5] = {
        {235, 21, 21}, {1, 148, 4}, {0, 135, 229}, {147, 2, 173}, {254, 181, 5}};
    // The five colours repeat, the sixth letter taking the first again. A position without a
    // letter node is skipped but still uses up its colour.
    for (size_t i = 0; i < label->letterCount(); ++i)
        if (engine::Node* letter = label->letter(i)) letter->setColor(kLetters[i % 5]);
}

void PathSelectScene::menuToLevelCallback(engine::MenuItem* sender) {
    shell::GameModel* m = shell::GameModel::shareModel();
    m->playEffect("item4.mp3");
    // Must be set before the level pages are created. Tag 7 is group 2, whose first scene is 10.
    m->pathFirstScene = (sender->tag() - kGroupTagBase) * 5;
    if (PathLevelScene* pages = PathLevelScene::createScene())
        engine::ScreenRunner::instance().replace(pages,
                                                 engine::Transition::fade(PathGame::kFadeSeconds));
}

void PathSelectScene::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = shell::GameModel::shareModel();
    m->playEffect("path_back.mp3");
    m->returnCount += 1;
    // Replaced without a fade, unlike the way into the level pages; if the main list cannot be
    // created, this screen stays.
    if (engine::Screen* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

}  // namespace path
