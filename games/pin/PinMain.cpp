/*
 * Builds the pin circle title screen and answers its buttons. Set-up lays a logo and one menu of
 * up to five buttons over a cream background, then swaps the logo's picture if the shared
 * GameModel still holds a lost or won result. The callbacks click first, then replace the screen,
 * show the leaderboard, flip the sound setting in the model or lay the level entry on top. The
 * logo and the menu are not kept in fields but found again by tag, which is also how the level
 * entry reaches them through its parent.
 */
#include "games/pin/PinMain.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/pin/PinGame.h"
#include "games/pin/PinSelect.h"
#include "games/pin/rules/PinProgress.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/MainScene.h"

namespace pin {
namespace {

constexpr engine::Color kCream{254, 252, 228};
constexpr float kLogoAbove = 264;
constexpr float kButtonsBelow = 264;
constexpr float kButtonGap = 32;
constexpr float kLabelSize = 38;
constexpr float kLabelBelow = 64;

// The button label, 64 below the middle of the picture.
void putLabel(engine::Node* picture, const std::string& text) {
    // A picture that could not be loaded arrives here as null and simply gets no label.
    if (!picture) return;
    engine::TextStyle style{.fontFile = shell::Language::getStringByKey("pin_font"),
                            .fontSize = kLabelSize};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (!label) return;
    label->setColor(engine::Color::black());
    const engine::Size size = picture->contentSize();
    // The position is in the picture's own coordinates, counted from its corner: on a picture 200
    // wide and 240 high the label sits at (100, 56).
    label->setPosition(size.width / 2, size.height / 2 - kLabelBelow);
    picture->addChild(label);
}

engine::ImageButton* labelledButton(const char* frame, const std::string& text,
                                    engine::MenuItem::Callback callback) {
    // The two faces are separate sprites, so each needs a label of its own; with only one
    // labelled, the text would vanish or appear as the button is pressed.
    engine::Sprite* normal = pinButtonPicture(frame, false);
    engine::Sprite* pressed = pinButtonPicture(frame, true);
    putLabel(normal, text);
    putLabel(pressed, text);
    return engine::ImageButton::create(normal, pressed, nullptr, std::move(callback));
}

}  // namespace

// Both faces of a button come from the same frame, so a pressed button needs no artwork of its
// own. The result is null when the frame cannot be made, and callers that go on to use the picture
// have to check for that. The level entry's panel uses it too.
engine::Sprite* pinButtonPicture(const char* frame, bool pressed) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName(frame);
    if (picture && pressed) picture->setScale(PinMain::kPressedScale);
    return picture;
}

PinMain* PinMain::createScene() {
    return engine::create<PinMain>();
}

bool PinMain::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();

    if (engine::ColorLayer* back = engine::ColorLayer::create(kCream, 255)) addChild(back);

    engine::Sprite* logoSprite = engine::Sprite::createFromFrameName("pin_logo.png");
    // Without the logo the screen refuses to open, while a missing background or button only
    // leaves a gap. The result shown further down relies on this sprite being there.
    if (!logoSprite) return false;
    logoSprite->setPosition(W / 2, H / 2 + kLogoAbove);
    addChild(logoSprite, 1, kLogoTag);

    // The stored level is clamped before it goes into the label, so a value outside the level
    // tables is not shown to the player.
    const std::string playText = engine::formatLocalized(
        32, shell::Language::getStringByKey("pin_play"), {clampPinLevel(model->pinCurrLevel)});
    engine::ImageButton* play = labelledButton(
        "pin_playItem.png", playText, [this](engine::MenuItem* s) { menuPlayCallback(s); });
    engine::ImageButton* home =
        labelledButton("pin_homeItem.png", shell::Language::getStringByKey("pin_home"),
                       [this](engine::MenuItem* s) { menuHomeCallback(s); });
    engine::ImageButton* center = engine::ImageButton::create(
        pinButtonPicture("pin_centerItem.png", false), pinButtonPicture("pin_centerItem.png", true),
        nullptr, [this](engine::MenuItem* s) { menuCenterCallback(s); });
    engine::ToggleButton* sound = nullptr;
    {
        // The two sound faces carry no callbacks of their own; the toggle around them reports the
        // tap.
        engine::ImageButton* on =
            engine::ImageButton::create(pinButtonPicture("pin_sound_on.png", false),
                                        pinButtonPicture("pin_sound_on.png", true));
        engine::ImageButton* off =
            engine::ImageButton::create(pinButtonPicture("pin_sound_off.png", false),
                                        pinButtonPicture("pin_sound_off.png", true));
        if (on && off) {
            sound = engine::ToggleButton::create(
                {on, off}, [this](engine::MenuItem* s) { menuSoundCallback(s); });
            // Index 0 is the "on" face and 1 the "off" face, following the order of the list
            // above. Swapping that order means swapping these numbers too.
            if (sound) sound->setSelectedIndex(model->sound ? 0 : 1);
        }
    }
    engine::ImageButton* select = engine::ImageButton::create(
        pinButtonPicture("pin_selectItem.png", false), pinButtonPicture("pin_selectItem.png", true),
        nullptr, [this](engine::MenuItem* s) { menuSelectCallback(s); });

    // Play and home share this row, to the right and left of the screen's middle.
    const float rowY = H / 2 - kButtonsBelow;
    if (play) {
        const engine::Size s = play->contentSize();
        // The near edge lies 32 from the middle: a button 200 wide is centred 132 to the right and
        // covers 32 to 232. Home mirrors this, so the two stand 64 apart.
        play->setPosition(W / 2 + s.width / 2 + kButtonGap, rowY);
    }
    if (home) {
        const engine::Size s = home->contentSize();
        home->setPosition(W / 2 - s.width / 2 - kButtonGap, rowY);
        // This button is placed from the home button's height, so it is positioned only when both
        // exist.
        if (center) {
            // 64 below the home button, edge to edge.
            const float below = s.height / 2 + 64 + center->contentSize().height / 2;
            center->setPosition(W / 2, rowY - below);
        }
    }
    if (sound) {
        const engine::Size s = sound->contentSize();
        // Horizontally the button keeps 5% of its own width plus 6 from the right edge: at a width
        // of 100 its centre is 61 in, leaving 11 free.
        sound->setPosition(W - 0.55f * s.width - 6, H - 0.65f * s.height + 18);
    }
    if (select) {
        const engine::Size s = select->contentSize();
        select->setPosition(0.55f * s.width, H - 0.75f * s.height - 4);
    }
    // The tag is what menu() searches for, so the menu must keep it for the callbacks and the
    // level entry to hide or disable the buttons.
    addChild(engine::ButtonMenu::create({play, home, center, sound, select}), 1, kMenuTag);

    // The result of the game this screen follows.
    const int result = model->pinResult;
    // Any other result, such as the one the home button stores, keeps the plain logo and never
    // reaches the interstitial check.
    if (result == kPinResultLost || result == kPinResultWon) {
        logoSprite->showFrame(pinLogoFrame(result));
        if (pinShowsInterstitial(result, model->pinPlayCount))
            shell::AdUser::sharedUser()->showIntersAd();
    }
    return true;
}

// Null when no child has the tag or the child is of another type, so callers check the result
// before using it.
engine::Sprite* PinMain::logo() const {
    return dynamic_cast<engine::Sprite*>(childByTag(kLogoTag));
}

engine::ButtonMenu* PinMain::menu() const {
    return dynamic_cast<engine::ButtonMenu*>(childByTag(kMenuTag));
}

void PinMain::menuPlayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    // The logo and buttons are hidden before the game slides in, so only the background is left of
    // this screen during the transition.
    if (engine::Node* l = logo()) l->setVisible(false);
    if (engine::Node* m = menu()) m->setVisible(false);
    if (PinGame* game = PinGame::createScene())
        engine::ScreenRunner::instance().replace(
            game, engine::Transition::slideFromBottom(kPlaySlideSeconds));
}

void PinMain::menuHomeCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);
    // Replaces a lost or won result left by the last game; otherwise the next title screen would
    // show it again, since showing a result does not clear it.
    model->pinResult = kPinResultHome;
    model->returnCount += 1;
    engine::ScreenRunner::instance().replace(shell::MainScene::createScene());
}

void PinMain::menuCenterCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    shell::AdUser::sharedUser()->showLeaderboard();
}

void PinMain::menuSelectCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    PinSelect* entry = PinSelect::createLayer();
    // The menu is disabled only once the panel exists. If the panel could not be made, the title
    // screen stays usable.
    if (!entry) return;
    if (engine::ButtonMenu* m = menu()) m->setEnabled(false);
    // The panel must be a direct child of this screen, because it looks for the title screen in
    // its parent. Its depth of 2 puts it above the logo and menu at 1.
    addChild(entry, kSelectZ);
}

void PinMain::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);  // before the switch, so turning it off still clicks
    // One flip for each tap keeps the model in step with the toggle, whose starting face was
    // chosen from this same value.
    model->sound = !model->sound;
}

}  // namespace pin
