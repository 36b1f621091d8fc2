/*
 * Builds the solitaire title screen and answers its three buttons. init stacks the pictures and
 * the button menu from the visible size, and a picture or button that cannot be made is left out
 * while the rest still goes up. Play and back replace the running screen, whereas options keeps it
 * and adds a SolitairePop on top. While that panel is open the menu is disabled, and the panel
 * finds it again through buttonMenu to enable it on closing.
 */
#include "games/solitaire/SolitaireMain.h"

#include <string>

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/solitaire/SolitaireGame.h"
#include "games/solitaire/SolitairePop.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/MainScene.h"

namespace solitaire {
namespace {

constexpr const char* kFont = "heiti_s.ttf";
constexpr float kCaptionSize = 84;
constexpr engine::Color kCaptionColor{0, 50, 90};
constexpr const char* kButtonSound = "item2.mp3";

// Makes a button from one frame, using two sprites because the pressed one gets its own opacity
// and each picture later carries its own caption. If either sprite is missing the result is null,
// so callers have to test it before use.
engine::ImageButton* plateButton(const char* frame, uint8_t pressedOpacity,
                                 engine::MenuItem::Callback callback) {
    engine::Sprite* normal = engine::Sprite::createFromFrameName(frame);
    engine::Sprite* pressed = engine::Sprite::createFromFrameName(frame);
    if (!normal || !pressed) return nullptr;
    pressed->setOpacity(pressedOpacity);
    return engine::ImageButton::create(normal, pressed, nullptr, std::move(callback));
}

// The caption on both pictures of a plate button.
void addCaption(engine::ImageButton* button, const char* key, float lift) {
    // A null button is accepted here, so the result of plateButton can be passed on without a
    // check.
    if (!button) return;
    const engine::Size size = button->contentSize();
    // Each picture gets a label of its own, since a node can hang under just one parent and the
    // text has to show in both states.
    for (engine::Node* picture : {button->normalPicture(), button->pressedPicture()}) {
        if (!picture) continue;
        engine::TextStyle style{.fontFile = kFont, .fontSize = kCaptionSize, .bold = true};
        style.align = engine::TextAlign::Center;
        engine::TextLabel* caption =
            engine::TextLabel::create(shell::Language::getStringByKey(key), style);
        if (!caption) continue;
        caption->setColor(kCaptionColor);
        // lift moves the text up from the middle of the plate: with a height of 200 and a lift of
        // 8 it is placed at 108.
        caption->setPosition(size.width / 2, size.height / 2 + lift);
        picture->addChild(caption, 2);
    }
}

}  // namespace

SolitaireMain* SolitaireMain::createScene() {
    return engine::create<SolitaireMain>();
}

bool SolitaireMain::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const bool isShort = shell::GameModel::shareModel()->isShortScreen;
    const float pictureScale = isShort ? 0.8f : 0.75f;
    const float menuScale = isShort ? 0.95f : 0.85f;

    if (engine::Sprite* back = engine::Sprite::createFromFile("solitaire_back.png")) {
        back->setPosition(visible.width / 2, visible.height / 2);
        const engine::Size size = back->contentSize();
        // Width and height are scaled separately, so the background fills the visible area
        // whatever its shape, at the cost of its proportions.
        back->setScale(visible.width / size.width, visible.height / size.height);
        addChild(back);
    }
    // Stands in for the top edge of the card picture, so the logo still has a place when that
    // picture is missing.
    float mainTop = 0.55f * visible.height;
    if (engine::Sprite* main = engine::Sprite::createFromFrameName("card_main.png")) {
        main->setPosition(visible.width / 2, 0.55f * visible.height);
        main->setScale(pictureScale);
        addChild(main, 3);
        mainTop = main->position().y + main->contentSize().height / 2;
    }
    if (engine::Sprite* logo = engine::Sprite::createFromFile("card_logo.png")) {
        logo->setPosition(visible.width / 2, mainTop + 24);
        logo->setScale(pictureScale);
        addChild(logo, 3);
    }

    engine::ImageButton* play =
        plateButton("card_play.png", 235, [this](engine::MenuItem* s) { menuPlayCallback(s); });
    engine::ImageButton* options = plateButton(
        "card_sampleItem.png", 220, [this](engine::MenuItem* s) { menuOptionsCallback(s); });
    engine::ImageButton* back = plateButton("card_sampleItem.png", 220,
                                            [this](engine::MenuItem* s) { menuBackCallback(s); });
    // y is the centre of the next button and moves down only past buttons that exist, so a missing
    // one leaves no gap. With a visible height of 1000 and a play button 200 high, play is at 500
    // and options at 500 - 200 - 16 = 284.
    float y = visible.height / 2;
    if (play) {
        play->setPosition(visible.width / 2, y);
        y -= play->contentSize().height + 16;
    }
    if (options) {
        options->setPosition(visible.width / 2, y);
        addCaption(options, "solitaire_options", 8);
        y -= options->contentSize().height + 48;
    }
    if (back) {
        back->setPosition(visible.width / 2, y);
        addCaption(back, "solitaire_back", 2);
    }
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create({play, options, back})) {
        menu->setPosition(0, 0);
        menu->setScale(menuScale);
        // The name is what buttonMenu searches for, and order 10 lies between the pictures at 3
        // and the panel at kPanelZ.
        addChild(menu, 10, kMenuName);
    }
    return true;
}

// Gives null when no child has that name or the child is not a ButtonMenu, so callers test the
// result.
engine::ButtonMenu* SolitaireMain::buttonMenu() const {
    return dynamic_cast<engine::ButtonMenu*>(childByName(kMenuName));
}

void SolitaireMain::menuPlayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    engine::ScreenRunner::instance().replace(SolitaireGame::createScene(),
                                             engine::Transition::fade(kPlayFadeSeconds));
}

void SolitaireMain::menuOptionsCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    // The buttons underneath must not react while the panel is up; SolitairePop::menuCloseCallback
    // turns them on again.
    if (engine::ButtonMenu* menu = buttonMenu()) menu->setEnabled(false);
    if (SolitairePop* pop = SolitairePop::createLayer()) {
        // popSet fills the layer before it joins the screen.
        pop->popSet();
        addChild(pop, kPanelZ);
    }
}

void SolitaireMain::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    engine::ScreenRunner::instance().replace(shell::MainScene::createScene());
}

}  // namespace solitaire
