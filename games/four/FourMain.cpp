/*
 * Builds the title screen's four picture buttons in one menu and routes their taps. The two play
 * buttons store the mode in the shared `GameModel` and replace this screen with a game, the
 * options button lays a panel over it, and the last one goes back to the game list. The starting
 * player and win counts live in the model rather than in this screen, so they outlast the change
 * of screen.
 */
#include "games/four/FourMain.h"

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/four/FourGame.h"
#include "games/four/FourOne.h"
#include "games/four/FourOptions.h"
#include "games/four/FourPictures.h"
#include "games/four/rules/FourTotals.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace four {
namespace {

constexpr const char* kButtonSound = "item2.mp3";

}  // namespace

FourMain* FourMain::createScene() {
    return engine::create<FourMain>();
}

bool FourMain::init() {
    if (!engine::Screen::init()) return false;
    shell::GameModel* model = shell::GameModel::shareModel();
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const float e = model->isShortScreen ? 0 : 64;

    engine::Sprite* background = filePicture("four_main.png");
    background->setPosition(w / 2, h / 2 - 64);
    // A picture without width keeps its own scale, which avoids a division by zero; otherwise it
    // is scaled to the full visible width.
    if (model->isShortScreen && background->contentSize().width > 0)
        background->setScale(w / background->contentSize().width);
    addChild(background);
    engine::Sprite* bar = framePicture("four_titlebar.png");
    const float barY = h - bar->contentSize().height / 2 + 64;
    bar->setPosition(w / 2, barY);
    addChild(bar);
    engine::Sprite* logo = framePicture("four_logo.png");
    logo->setScale(0.85f);
    logo->setPosition(w / 2, barY - 32);
    addChild(logo, 3);

    struct Line {
        const char* frame;
        engine::MenuItem::Callback callback;
    };
    const Line lines[] = {
        {"four_oneItem.png", [this](engine::MenuItem* s) { menuOneCallback(s); }},
        {"four_twoItem.png", [this](engine::MenuItem* s) { menuTwoCallback(s); }},
        {"four_optionsItem.png", [this](engine::MenuItem* s) { menuOptionsCallback(s); }},
        {"four_mainItem.png", [this](engine::MenuItem* s) { menuBackCallback(s); }},
    };
    // With `h` at 1280 the buttons sit at 980, 704, 428 and 142, or on a short screen 64 lower, at
    // 916, 640, 364 and 78.
    const float ys[] = {h / 2 + e + 276, h / 2 + e, h / 2 + e - 276, h / 2 + e - 562};
    std::vector<engine::MenuItem*> items;
    for (size_t k = 0; k < 4; ++k) {
        engine::ImageButton* button = engine::ImageButton::create(
            framePicture(lines[k].frame), framePicture(lines[k].frame), nullptr, lines[k].callback);
        // A button that could not be made is skipped together with its sticker. The others keep
        // their places, because positions go by `k` and not by the size of `items`.
        if (!button) continue;
        button->setPosition(w / 2, ys[k]);
        items.push_back(button);
        // A sticker at a corner of each button, left and right in turn.
        engine::Sprite* paster = framePicture("four_paster.png");
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        paster->setPosition(w / 2 + side * 250, ys[k] + 56);
        paster->setScale(0.6f);
        addChild(paster, 2);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuName);

    // Runs once for each title screen. A first player picked later in the options panel does not
    // pass through here again, so the panel's callbacks write `fourStartPlayer` themselves.
    model->fourStartPlayer = firstStartPlayer(model->fourFirst);
    model->fourPlayerWins1 = 0;
    model->fourPlayerWins2 = 0;
    return true;
}

void FourMain::menuOneCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);
    // Set before creation, so code that runs inside `createScene` already sees the mode.
    model->isFourOnePlayer = true;
    if (FourOne* game = FourOne::createScene())
        engine::ScreenRunner::instance().replace(game,
                                                 engine::Transition::fade(FourGame::kFadeSeconds));
}

void FourMain::menuTwoCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);
    model->isFourOnePlayer = false;
    if (FourGame* game = FourGame::createScene())
        engine::ScreenRunner::instance().replace(game,
                                                 engine::Transition::fade(FourGame::kFadeSeconds));
}

void FourMain::menuOptionsCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    FourOptions* panel = FourOptions::createLayer();
    // Returning before the menu is disabled keeps the title usable when there is no panel whose
    // close button could enable it again.
    if (!panel) return;
    if (engine::Node* menu = childByName(kMenuName))
        if (auto* buttons = dynamic_cast<engine::ButtonMenu*>(menu)) buttons->setEnabled(false);
    // The panel has to be a direct child of this screen: its close callback reaches the title menu
    // through `parent()`.
    addChild(panel, kPanelZ);
}

void FourMain::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

}  // namespace four
