/*
 * Builds the result panel for the level just played and carries out its two buttons. `init` reads
 * the scene, level and step count from the shared `GameModel`, lets `pathOverTexts` choose the
 * string keys, and hangs the labels and buttons on the panel sprite. The callbacks hand their
 * choice on through the same model: one moves `pathCurrScene` and `pathCurrLevel` forward, the
 * other leaves them alone, and both then replace the running screen. The level's result must
 * therefore be in the model before this layer is created.
 */
#include "games/path/PathOver.h"

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/path/PathGame.h"
#include "games/path/PathSelectScene.h"
#include "games/path/rules/PathProgress.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace path {
namespace {

constexpr const char* kFont = "heiti_s.ttf";

engine::TextLabel* makeLabel(const std::string& content, float size) {
    engine::TextStyle style{.fontFile = kFont, .fontSize = size};
    style.align = engine::TextAlign::Center;
    return engine::TextLabel::create(content, style);
}

// Null when the normal picture or the button itself can't be made; `init` then leaves that button
// out and still shows the panel. The caption is a child of the button, so its position is relative
// to the button and half the content size centres it.
engine::ImageButton* captionButton(const std::string& caption,
                                   engine::MenuItem::Callback callback) {
    engine::Sprite* up = engine::Sprite::createFromFrameName("path_overItem1.png");
    engine::Sprite* down = engine::Sprite::createFromFrameName("path_overItem2.png");
    if (!up) return nullptr;
    engine::ImageButton* button =
        engine::ImageButton::create(up, down, nullptr, std::move(callback));
    if (!button) return nullptr;
    if (engine::TextLabel* label = makeLabel(caption, 72)) {
        label->setScale(0.85f);
        label->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(label, 1);
    }
    return button;
}

}  // namespace

PathOver* PathOver::createLayer() {
    return engine::create<PathOver>();
}

bool PathOver::init() {
    if (!engine::Layer::init()) return false;
    shell::GameModel* m = shell::GameModel::shareModel();
    m->pathOverCount += 1;
    if (m->pathOverCount % 2 == 0) shell::AdUser::sharedUser()->showIntersAd();

    engine::Sprite* panel = engine::Sprite::createFromFrameName("path_over.png");
    if (!panel) return false;
    panel->setPosition(m->pathBoardCenter[0], m->pathBoardCenter[1]);
    addChild(panel, 0, "panel");
    const engine::Size size = panel->contentSize();

    // Clamped before the pair is used to look up the texts and the best step count.
    // `menuNextCallback` clamps the same fields the same way, so the caption and the jump are
    // worked out from the same level.
    const int scene = clampPathScene(m->pathCurrScene);
    const int level = clampPathLevel(m->pathCurrLevel);
    const PathOverTexts texts =
        pathOverTexts(scene, level, static_cast<int>(m->pathLastStep),
                      m->getPathBestByScene(scene, level), m->isPathSolvedByVideo);
    engine::TextLabel* title = makeLabel(shell::Language::getStringByKey(texts.titleKey), 72);
    if (title) {
        title->setPosition(size.width / 2, size.height - title->contentSize().height + 8);
        panel->addChild(title, 1, "title");
    }
    const std::string stepsText =
        texts.stepsIsFormat
            ? engine::formatLocalized(64, shell::Language::getStringByKey(texts.stepsKey),
                                      {static_cast<long long>(m->pathLastStep)})
            : shell::Language::getStringByKey(texts.stepsKey);
    if (engine::TextLabel* steps = makeLabel(stepsText, 72)) {
        steps->setScale(0.75f);
        // Hangs 168 units under the title's position, or under the panel's top edge when the title
        // label could not be made.
        steps->setPosition(size.width / 2, (title ? title->position().y : size.height) - 168);
        panel->addChild(steps, 1, "steps");
    }
    // Both callbacks keep a bare `this`, so the buttons must not outlive this layer; they are
    // placed below it in the tree, through the menu and the panel.
    engine::ImageButton* replay =
        captionButton(shell::Language::getStringByKey("path_replay"),
                      [this](engine::MenuItem* sender) { menuReplayCallback(sender); });
    engine::ImageButton* next =
        captionButton(shell::Language::getStringByKey(texts.nextKey),
                      [this](engine::MenuItem* sender) { menuNextCallback(sender); });
    std::vector<engine::MenuItem*> items;
    if (replay) {
        replay->setPosition(size.width / 2, size.height / 2 - 232);
        items.push_back(replay);
    }
    if (next) {
        // Heights grow upwards, so this button stands 64 below the panel's middle and replay, at
        // 232 below, comes 168 under it.
        next->setPosition(size.width / 2, size.height / 2 - 64);
        items.push_back(next);
    }
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create(items)) {
        menu->setPosition(0, 0);
        panel->addChild(menu, 99, "overMenu");
    }
    return true;
}

void PathOver::menuNextCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = shell::GameModel::shareModel();
    m->playEffect("item4.mp3");
    const int scene = clampPathScene(m->pathCurrScene);
    const int level = clampPathLevel(m->pathCurrLevel);
    const PathLevelRef next = nextPathLevel(scene, level);
    // Turns the pager of the next level's group to that level's scene: scene 13 is group 13 / 5 =
    // 2, page 13 % 5 = 3.
    m->pathPage[next.scene / 5] = next.scene % 5;
    m->pathCurrScene = next.scene;
    m->pathCurrLevel = next.level;
    engine::Screen* screen = nullptr;
    // Asks about the level just finished, from the local copies, because the model's fields
    // already name the next one.
    if (nextLeadsToTitle(scene, level)) {
        screen = PathSelectScene::createScene();
    } else {
        screen = PathGame::createScene();
    }
    if (screen)
        engine::ScreenRunner::instance().replace(screen,
                                                 engine::Transition::fade(PathGame::kFadeSeconds));
}

void PathOver::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    // The current scene and level stay untouched in the model, so the new game screen finds the
    // same pair there.
    shell::GameModel::shareModel()->playEffect("item4.mp3");
    if (PathGame* game = PathGame::createScene())
        engine::ScreenRunner::instance().replace(game,
                                                 engine::Transition::fade(PathGame::kFadeSeconds));
}

}  // namespace path
