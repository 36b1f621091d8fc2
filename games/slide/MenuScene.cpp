/*
 * Shows the size menu of the sliding puzzle and starts a game of the chosen size. A table ties
 * each size to its callback and its height on the screen, and `init` turns the entries into
 * buttons. The callbacks all lead to `play`, which hands the size over through the shared model
 * before it opens the game screen.
 */
#include "games/slide/MenuScene.h"

#include <array>

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/slide/GameScene.h"
#include "games/slide/SlideButtons.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace slide {
namespace {

constexpr int kMenuZ = 1;

// The size also picks the button's picture, so `size` and `callback` in one entry must agree.
struct SizeButton {
    int size;
    void (MenuScene::*callback)(engine::MenuItem*);
    // From the middle of the screen.
    float y;
};

// Evenly spaced 228 apart and mirrored about the middle, with the smallest size on top. On a
// screen 1920 high, size 3 is at 960 + 570 = 1530.
constexpr std::array<SizeButton, 6> kSizeButtons = {{
    {3, &MenuScene::menuPlayCallback3, 570},
    {4, &MenuScene::menuPlayCallback4, 342},
    {5, &MenuScene::menuPlayCallback5, 114},
    {6, &MenuScene::menuPlayCallback6, -114},
    {7, &MenuScene::menuPlayCallback7, -342},
    {8, &MenuScene::menuPlayCallback8, -570},
}};

}  // namespace

MenuScene* MenuScene::createScene() {
    return engine::create<MenuScene>();
}

bool MenuScene::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;

    if (engine::Sprite* background = stretchedBackground(visible)) addChild(background);

    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    for (const SizeButton& entry : kSizeButtons) {
        auto callback = entry.callback;
        engine::ImageButton* button =
            imageButton(engine::formatBounded(32, "playItem%d.png", entry.size),
                        [this, callback](engine::MenuItem* sender) { (this->*callback)(sender); });
        // A button without its picture is left out; the others keep their places because each
        // height comes from the table.
        if (!button) continue;
        button->setPosition(W / 2, H / 2 + entry.y);
        menu->addItem(button);
    }
    if (engine::ImageButton* back = imageButton(
            "backItem.png", [this](engine::MenuItem* sender) { menuBackCallback(sender); })) {
        back->setPosition(back->contentSize().width, H - back->contentSize().height);
        menu->addItem(back);
    }
    addChild(menu, kMenuZ);
    return true;
}

void MenuScene::play(int size) {
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("item1.mp3");
    // Has to be set before the game screen is created, since that screen reads its size from the
    // model during its own set-up. If creation fails, the menu stays up with the new size already
    // stored.
    model->numberSize = size;
    if (GameScene* game = GameScene::createScene()) engine::ScreenRunner::instance().replace(game);
}

void MenuScene::menuPlayCallback3(engine::MenuItem*) {
    play(3);
}
void MenuScene::menuPlayCallback4(engine::MenuItem*) {
    play(4);
}
void MenuScene::menuPlayCallback5(engine::MenuItem*) {
    play(5);
}
void MenuScene::menuPlayCallback6(engine::MenuItem*) {
    play(6);
}
void MenuScene::menuPlayCallback7(engine::MenuItem*) {
    play(7);
}
void MenuScene::menuPlayCallback8(engine::MenuItem*) {
    play(8);
}

// The count is raised before the list screen is created, so its set-up can already see the new
// value.
void MenuScene::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("item1.mp3");
    // The only back button of this game that counts towards the list's ad and review cadence.
    model->returnCount += 1;
    if (engine::Screen* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

}  // namespace slide
