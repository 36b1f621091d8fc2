/*
 * Builds the pause menu over a play screen and carries out its four choices. Set-up makes the
 * buttons, hides the menu at zero scale and starts the pop-in. The callbacks then act on the mode
 * set by the opener: resume gives control back to the parent screen, and replay makes a new play
 * screen through the game list's table of makers. Going back and the sound switch ignore the mode
 * and work through the shared model.
 */
#include "shell/PauseLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "shell/AdUser.h"
#include "shell/FrameButton.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace shell {
namespace {

constexpr const char* kButtonSound = "item2.mp3";
constexpr int kSortMenuTag = 1;
constexpr const char* kHexMenuName = "HEX_GAME";

// A null node or one of another type fails the cast and is passed over, so callers can hand in a
// lookup result unchecked.
void enableMenu(engine::Node* menu) {
    if (auto* buttons = dynamic_cast<engine::ButtonMenu*>(menu)) buttons->setEnabled(true);
}

// The game's play screen made anew: the first screen the game list opens for it.
engine::Screen* freshPlayScreen(int tag) {
    // A game that is not wired and a maker that fails both end in null, and the caller then keeps
    // the current screen.
    MainScene::FirstScreen make = MainScene::firstScreen(tag);
    engine::Screen* screen = make ? make() : nullptr;
    if (!screen)
        engine::logf(engine::LogLevel::Info, "game",
                     "replay: game %d has no play screen to start yet", tag);
    return screen;
}

}  // namespace

PauseLayer* PauseLayer::createLayer() {
    return engine::create<PauseLayer>();
}

bool PauseLayer::init() {
    if (!initWithColor({0, 0, 0}, kBackdropOpacity)) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float cx = visible.width / 2;

    engine::ImageButton* resume =
        frameButton("hex_resume_item.png", [this](engine::MenuItem* s) { menuResumeCallback(s); });
    engine::ImageButton* replay =
        frameButton("hex_replay_item.png", [this](engine::MenuItem* s) { menuReplayCallback(s); });
    engine::ImageButton* back =
        frameButton("hex_back_item.png", [this](engine::MenuItem* s) { menuBackCallback(s); });
    engine::ImageButton* soundOn = frameButton("hex_sound_item1.png", nullptr);
    engine::ImageButton* soundOff = frameButton("hex_sound_item2.png", nullptr);
    // The order sets the meaning of the index: 0 is the sound-on picture and 1 the sound-off one.
    engine::ToggleButton* sound =
        soundOn && soundOff
            ? engine::ToggleButton::create({soundOn, soundOff},
                                           [this](engine::MenuItem* s) { menuSoundCallback(s); })
            : nullptr;
    // Checked before any button is used, because the layout below reads sizes through these
    // pointers.
    if (!resume || !replay || !back || !sound) {
        engine::log(engine::LogLevel::Error, "game", "pause overlay: a button picture is missing");
        return false;
    }

    const float resumeY = visible.height / 2 + 256;
    // In a view 1920 high, resume sits at 960 + 256 = 1216; a replay button 160 high then goes to
    // 1216 - 160 - 112 = 944, level with back and sound.
    const float replayY = resumeY - replay->contentSize().height - 112;
    resume->setPosition(cx, resumeY);
    replay->setPosition(cx, replayY);
    back->setPosition(cx - back->contentSize().width - 96, replayY);
    sound->setSelectedIndex(GameModel::shareModel()->sound ? 0 : 1);
    sound->setPosition(cx + sound->contentSize().width + 96, replayY);

    menu_ = engine::ButtonMenu::create({resume, replay, back, sound});
    menu_->setPosition(0, 0);
    // Starting from zero gives the pop-in something to grow from; without the action the menu
    // would stay invisible.
    menu_->setScale(0);
    addChild(menu_, 1);
    menu_->begin(showAction());
    return true;
}

engine::Strong<engine::Action> PauseLayer::showAction() {
    using engine::Scale;
    constexpr double kWobble = 0.075;
    return engine::Chain::of(Scale::to(0.25, 1), Scale::to(kWobble, 1, 0.98f),
                             Scale::to(kWobble, 0.98f, 1), Scale::to(kWobble, 1, 0.98f),
                             Scale::to(kWobble, 0.98f, 1), Scale::to(kWobble, 1, 1));
}

void PauseLayer::menuResumeCallback(engine::MenuItem*) {
    GameModel* model = GameModel::shareModel();
    model->playEffect(kButtonSound);
    if (engine::Node* screen = parent()) {
        if (mode == kModeSort) {
            enableMenu(screen->childByTag(kSortMenuTag));
            model->isSortPaused = false;
        } else if (mode == kModeHex) {
            enableMenu(screen->childByName(kHexMenuName));
            if (auto* paused = dynamic_cast<PausedScreen*>(screen)) paused->clearPaused();
        }
    }
    // Kept last because the parent's reference may be the only one, so the overlay may not exist
    // after this call.
    removeFromParent();
}

void PauseLayer::menuReplayCallback(engine::MenuItem*) {
    GameModel* model = GameModel::shareModel();
    model->playEffect(kButtonSound);
    if (mode == kModeSort) {
        if (engine::Screen* screen = freshPlayScreen(kTagSort))
            engine::ScreenRunner::instance().replace(screen, engine::Transition::fade(0.5));
    } else if (mode == kModeHex) {
        // Set before the maker runs, so the flag is already in place while the new screen is
        // built.
        model->isHexNew = true;  // a fresh game, even over a kept board
        if (engine::Screen* screen = freshPlayScreen(kTagHex))
            engine::ScreenRunner::instance().replace(screen);
    }
    // Requested in either mode, even when no new screen could be made.
    AdUser::sharedUser()->showIntersAd();
}

void PauseLayer::menuBackCallback(engine::MenuItem*) {
    GameModel* model = GameModel::shareModel();
    model->playEffect(kButtonSound);
    // Must come before createScene, whose init reads the count: going from 5 to 6 makes the new
    // list ask for both an ad and a review.
    model->returnCount += 1;
    if (MainScene* list = MainScene::createScene()) engine::ScreenRunner::instance().replace(list);
}

void PauseLayer::menuSoundCallback(engine::MenuItem*) {
    GameModel* model = GameModel::shareModel();
    model->playEffect(kButtonSound);  // under the switch as it was
    model->sound = !model->sound;
}

}  // namespace shell
