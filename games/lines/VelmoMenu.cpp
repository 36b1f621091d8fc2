/*
 * Leads the player from the title to a game: the title's buttons record the chosen mode in the
 * model, then go straight to the play screen if that mode has a kept game, or else to a choice of
 * difficulty or level. The difficulty screen writes the rules of a classic game into the model
 * before the play screen is created, because nothing is passed to that screen directly. Both
 * screens lay out their buttons downwards from one reference height, and titleY is shared with the
 * other screens of the game.
 */
#include "games/lines/VelmoMenu.h"

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ButtonMenu.h"
#include "games/lines/VelmoGame.h"
#include "games/lines/VelmoMode.h"
#include "games/lines/VelmoPieces.h"
#include "games/lines/VelmoScene.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace lines {
namespace {

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// The content size does not include the node's own scale, so it is multiplied in here.
float scaledHeight(const engine::Node* node) {
    return node->contentSize().height * node->scaleY();
}

}  // namespace

// Call it after the title's scale is set. With a visible height of 1920 and a title 200 high at
// scale 0.75, the result is 1920 - (150 + 128) = 1642.
float titleY(const engine::Node* title) {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    return visible.height - (scaledHeight(title) + 128);
}

// --- Title ------------------------------------------------------------------------------------

VelmoMenu* VelmoMenu::createScene() {
    return engine::create<VelmoMenu>();
}

bool VelmoMenu::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    addBackground(this);

    // Everything below is placed from this height, even when the logo picture is missing and only
    // the buttons are shown.
    float y = visible.height / 2 + 576;
    if (engine::Sprite* logo = engine::Sprite::createFromFrameName("line_logo.png")) {
        logo->setScale(isShortScreen() ? 0.8f : 0.72f);
        logo->setPosition(W / 2, y);
        addChild(logo, 1);
    }
    engine::ImageButton* classic = velmoButton(
        "line_classic_n.png", "line_classic_c.png", nullptr,
        [this](engine::MenuItem* s) { menuClassCallback(s); }, false);
    engine::ImageButton* level = velmoButton(
        "line_level_n.png", "line_level_c.png", nullptr,
        [this](engine::MenuItem* s) { menuLevelCallback(s); }, false);
    engine::ImageButton* home = velmoButton(
        "line_home_n.png", "line_home_c.png", nullptr,
        [this](engine::MenuItem* s) { menuHomeCallback(s); }, true);
    engine::ImageButton* center = velmoButton(
        "line_center_n.png", "line_center_c.png", nullptr,
        [this](engine::MenuItem* s) { menuCenterCallback(s); }, true);
    // The two sound pictures get empty callbacks because the toggle that holds them reports the
    // tap.
    engine::ImageButton* soundOn =
        velmoButton("line_sound_on.png", "line_sound_on.png", nullptr, {}, false);
    engine::ImageButton* soundOff =
        velmoButton("line_sound_off.png", "line_sound_off.png", nullptr, {}, false);
    if (!classic || !level || !home || !center || !soundOn || !soundOff) return false;
    // Both pictures go back to full size since the toggle is scaled to 0.8 as a whole; a scale of
    // their own would multiply with it.
    soundOn->setScale(1);
    soundOff->setScale(1);
    engine::ToggleButton* sound = engine::ToggleButton::create(
        {soundOn, soundOff}, [this](engine::MenuItem* s) { menuSoundCallback(s); });
    if (!sound) return false;
    sound->setScale(0.8f);
    // Index 0 is the sound-on picture, so the toggle starts out matching the model's flag.
    sound->setSelectedIndex(model()->sound ? 0 : 1);
    sound->begin(menuAction());

    const float buttonHeight = scaledHeight(classic);
    // With a button height of 200, classic lands 176 above the screen's centre, level 56 below it
    // and the bottom row 480 below it.
    y -= 2 * buttonHeight;
    classic->setPosition(W / 2, y);
    y -= buttonHeight + 32;
    level->setPosition(W / 2, y);
    y -= 2 * buttonHeight + 24;
    home->setPosition(W * 0.2f, y);
    center->setPosition(W * 0.6f, y);
    sound->setPosition(W * 0.8f, y);
    addChild(engine::ButtonMenu::create({classic, level, home, center, sound}), 1, "mainMenu");
    return true;
}

// The mode flag is set before either branch, since the pause screen later reads it to decide which
// play screen to rebuild and where back leads. A kept game skips the difficulty screen and so
// keeps the difficulty it was started with.
void VelmoMenu::menuClassCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    shell::GameModel* m = model();
    m->isLineClassic = true;
    if (m->isLineClassicContinue) {
        fadeTo(VelmoGame::createScene());
    } else {
        fadeTo(VelmoDifficulty::createScene());
    }
}

// The counterpart of the classic button with its own continue flag, so a kept classic game neither
// affects this choice nor is lost by it.
void VelmoMenu::menuLevelCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    shell::GameModel* m = model();
    m->isLineClassic = false;
    if (m->isLineLevelContinue) {
        fadeTo(VelmoMode::createScene());
    } else {
        fadeTo(VelmoScene::createScene());
    }
}

void VelmoMenu::menuHomeCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    // Leaves by a direct replace instead of fadeTo, and stays on this screen if the list could not
    // be created.
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void VelmoMenu::menuCenterCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    shell::AdUser::sharedUser()->showLeaderboard();
}

// Changes only the model's flag. The toggle's index is not set here, so the two agree because init
// took the starting index from the same flag.
void VelmoMenu::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    shell::GameModel* m = model();
    m->sound = !m->sound;
}

// --- Difficulty -------------------------------------------------------------------------------

VelmoDifficulty* VelmoDifficulty::createScene() {
    return engine::create<VelmoDifficulty>();
}

bool VelmoDifficulty::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    shell::GameModel* m = model();
    addBackground(this);

    engine::Sprite* title = engine::Sprite::createFromFrameName("line_difficulty.png");
    if (!title) return false;
    title->setScale(isShortScreen() ? 0.85f : 0.75f);
    title->setPosition(W / 2, titleY(title));
    addChild(title, 1);

    engine::ImageButton* back = velmoButton(
        "line_back_n.png", "line_back_c.png", nullptr,
        [this](engine::MenuItem* s) { menuBackCallback(s); }, true);
    // The last argument is true just for the button whose number equals lineGameLevel (1 easy, 2
    // medium, 3 hard), so the difficulty last chosen is built differently from the other two.
    engine::ImageButton* easy = velmoButton(
        "line_easy_n.png", "line_easy_c.png", nullptr,
        [this](engine::MenuItem* s) { menuEasyCallback(s); }, m->lineGameLevel == 1);
    engine::ImageButton* medium = velmoButton(
        "line_medium_n.png", "line_medium_c.png", nullptr,
        [this](engine::MenuItem* s) { menuMediumCallback(s); }, m->lineGameLevel == 2);
    engine::ImageButton* hard = velmoButton(
        "line_hard_n.png", "line_hard_c.png", nullptr,
        [this](engine::MenuItem* s) { menuHardCallback(s); }, m->lineGameLevel == 3);
    engine::ImageButton* resume = velmoButton(
        "line_continue_n.png", "line_continue_t.png", "line_continue_d.png",
        [this](engine::MenuItem* s) { menuContinueCallback(s); }, false);
    if (!back || !easy || !medium || !hard || !resume) return false;
    back->setPosition(topLeftCorner(back));
    const float buttonHeight = scaledHeight(easy);
    // With a button height of 200, the centres lie 300, 516, 732 and 1060 below the title's; the
    // larger last gap sets continue apart from the three that start a new game.
    float y = title->position().y - 1.5f * buttonHeight;
    easy->setPosition(W / 2, y);
    y -= buttonHeight + 16;
    medium->setPosition(W / 2, y);
    y -= buttonHeight + 16;
    hard->setPosition(W / 2, y);
    y -= buttonHeight + 128;
    resume->setPosition(W / 2, y);
    // Without a kept game the button stays in its place but cannot be tapped, so
    // menuContinueCallback does not check the flag itself.
    resume->setEnabled(m->isLineClassicContinue);
    addChild(engine::ButtonMenu::create({back, easy, medium, hard, resume}), 1, "levelMenu");
    return true;
}

// The model must hold all three values and the cleared flag before createScene runs. Clearing the
// flag gives up any kept classic game, even one of the same difficulty. isLineClassic is not set
// here: it is already true when this screen is reached from the title's classic button or from the
// pause screen's back button.
void VelmoDifficulty::startClassic(int gameLevel, int eliminate, int chessType) {
    playEffect("item4.mp3");
    shell::GameModel* m = model();
    m->lineGameLevel = gameLevel;
    m->lineEliminate = eliminate;
    m->lineChessType = chessType;
    m->isLineClassicContinue = false;
    fadeTo(VelmoGame::createScene());
}

void VelmoDifficulty::menuEasyCallback(engine::MenuItem* sender) {
    (void)sender;
    startClassic(1, 5, 5);
}

void VelmoDifficulty::menuMediumCallback(engine::MenuItem* sender) {
    (void)sender;
    // Medium differs from easy only in the chess type, 7 instead of 5; hard keeps that 7 and
    // raises the eliminate value from 5 to 6.
    startClassic(2, 5, 7);
}

void VelmoDifficulty::menuHardCallback(engine::MenuItem* sender) {
    (void)sender;
    startClassic(3, 6, 7);
}

// Leaves the difficulty values and the continue flag as they are, since the kept game was started
// with them.
void VelmoDifficulty::menuContinueCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    fadeTo(VelmoGame::createScene());
}

void VelmoDifficulty::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    fadeTo(VelmoMenu::createScene());
}

}  // namespace lines
