/*
 * Holds the pause overlay and the two ways of leaving a game that the result overlay uses as well.
 * Replay and title replace the whole scene, while resume only wakes the play screen underneath and
 * takes this layer away. What the next game needs travels through the shared model, not through
 * arguments.
 */
#include "games/four/FourPause.h"

#include "engine/core/ScreenRunner.h"
#include "engine/ui/ButtonMenu.h"
#include "games/four/FourGame.h"
#include "games/four/FourMain.h"
#include "games/four/FourOne.h"
#include "games/four/FourPanel.h"
#include "games/four/rules/FourTotals.h"
#include "shell/GameModel.h"

namespace four {

void startNextGame(bool resetWins) {
    shell::GameModel* model = shell::GameModel::shareModel();
    // The starter and the win counts are written before the play screen is created, so the new
    // screen finds them in the model. If creation fails, the current screen stays but these
    // changes remain.
    model->fourStartPlayer = nextStartPlayer(model->fourFirst, model->fourStartPlayer);
    if (resetWins) model->fourPlayerWins1 = model->fourPlayerWins2 = 0;
    FourGame* game = model->isFourOnePlayer ? FourOne::createScene() : FourGame::createScene();
    if (game)
        engine::ScreenRunner::instance().replace(game,
                                                 engine::Transition::fade(FourGame::kFadeSeconds));
}

void showFourTitle() {
    if (FourMain* title = FourMain::createScene())
        engine::ScreenRunner::instance().replace(title,
                                                 engine::Transition::fade(FourGame::kFadeSeconds));
}

FourPause* FourPause::createLayer() {
    return engine::create<FourPause>();
}

bool FourPause::init() {
    if (!initWithColor({0, 0, 0}, kBackdropOpacity)) return false;
    engine::Sprite* panel = addPanel(this);
    addTitle(panel, "four_pause.png");
    const engine::Size size = panel->contentSize();
    const float x = size.width / 2;
    // The three buttons stand 228 apart around this height: on a panel 800 high, new game is at
    // 324, resume above it at 552 and the title button at 96. Each is added on its own, so a
    // missing one leaves the others where they are.
    const float y = size.height / 2 - 76;
    std::vector<engine::MenuItem*> items;
    if (auto* item = panelButton("four_newItem.png",
                                 [this](engine::MenuItem* s) { menuReplayCallback(s); })) {
        item->setPosition(x, y);
        items.push_back(item);
    }
    if (auto* item = panelButton("four_mainItem.png",
                                 [this](engine::MenuItem* s) { menuBackCallback(s); })) {
        item->setPosition(x, y - 228);
        items.push_back(item);
    }
    if (auto* item = panelButton("four_resumeItem.png",
                                 [this](engine::MenuItem* s) { menuResumeCallback(s); })) {
        item->setPosition(x, y + 228);
        items.push_back(item);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kMenuName);
    return true;
}

void FourPause::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    startNextGame(true);
}

void FourPause::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    showFourTitle();
}

void FourPause::menuResumeCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    // The parent has to be looked up before the layer is detached, since afterwards there is no
    // play screen to find. Under any other kind of parent the overlay just closes.
    if (auto* game = dynamic_cast<FourGame*>(parent())) game->layerEnable(true);
    // Kept last: detaching may release this layer, so no member may be used after it.
    removeFromParent();
}

}  // namespace four
