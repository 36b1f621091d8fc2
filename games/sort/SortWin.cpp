/*
 * Builds the overlay shown after a win and leads from it to the next play screen. Everything
 * happens once in `init`: the backdrop, the win sound, the rays with the cup over them, the
 * button, then the win count that decides about an interstitial. The pictures are optional, so one
 * that is missing is left out and the rest still comes up. The button's callback replaces the
 * whole screen.
 */
#include "games/sort/SortWin.h"

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/sort/SortGame.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace sort {
namespace {

constexpr engine::Color kBackdrop{10, 10, 10};
constexpr uint8_t kBackdropOpacity = 230;
constexpr uint8_t kShineOpacity = 180;
constexpr double kShineTurnSeconds = 3;
constexpr float kPressedScale = 0.98f;

// The next button's picture with its text on it.
engine::Sprite* nextPicture(const std::string& text, bool pressed) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName("sort_next_item.png");
    if (!picture) return nullptr;
    if (pressed) picture->setScale(kPressedScale);
    engine::TextStyle style{
        .fontFile = shell::Language::getStringByKey("sort_font"), .fontSize = 64, .bold = true};
    style.align = engine::TextAlign::Center;
    if (engine::TextLabel* label = engine::TextLabel::create(text, style)) {
        label->setColor({255, 255, 255});
        const engine::Size size = picture->contentSize();
        // The label is a child of the picture, so its place is measured within the picture: the
        // middle, raised by 6.
        label->setPosition(size.width / 2, size.height / 2 + 6);
        picture->addChild(label);
    }
    return picture;
}

}  // namespace

SortWin* SortWin::createLayer() {
    return engine::create<SortWin>();
}

bool SortWin::init() {
    // Failing here leaves before the sound is played and the win is counted.
    if (!initWithColor(kBackdrop, kBackdropOpacity)) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("num_won.mp3");

    const engine::Vec2 centre{W / 2, H / 2 + 128};
    // Stays 0 when the rays' picture is missing; the button is then placed from the centre point
    // alone.
    float shineHeight = 0;
    if (engine::Sprite* shine = engine::Sprite::createFromFrameName("sort_shine.png")) {
        shine->setPosition(centre);
        shine->setOpacity(kShineOpacity);
        shine->begin(engine::LoopForever::of(engine::Turn::by(kShineTurnSeconds, 360)));
        shineHeight = shine->contentSize().height;
        addChild(shine);
    }
    if (engine::Sprite* cup = engine::Sprite::createFromFrameName("sort_cup.png")) {
        cup->setPosition(centre);
        addChild(cup);
    }

    const std::string text = shell::Language::getStringByKey("sort_next");
    engine::ImageButton* next =
        engine::ImageButton::create(nextPicture(text, false), nextPicture(text, true), nullptr,
                                    [this](engine::MenuItem* sender) { menuNextCallback(sender); });
    if (next) {
        // With a height of 1136 the centre is at 568 + 128 = 696; rays 400 high and a button 100
        // high put the button at 696 - 200 - 100 - 64 = 332.
        next->setPosition(W / 2, centre.y - shineHeight / 2 - next->contentSize().height - 64);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({next});
        menu->setPosition(0, 0);
        addChild(menu, 99);
    }

    // The count is kept in the shared model because each win makes a new overlay. It goes up
    // before the test, so starting from 0 the second and fourth wins ask for the advertisement and
    // the first does not.
    model->sortWinCount += 1;
    if (model->sortWinCount % 2 == 0) shell::AdUser::sharedUser()->showIntersAd();
    return true;
}

void SortWin::menuNextCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    // When the new screen cannot be made, nothing is replaced and the overlay stays up.
    if (SortGame* game = SortGame::createScene())
        engine::ScreenRunner::instance().replace(game, engine::Transition::fade(kFadeSeconds));
}

}  // namespace sort
