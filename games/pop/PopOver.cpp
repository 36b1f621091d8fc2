/*
 * Builds the result screen from the model, which must already hold the failed stage and the final
 * score. init makes the labels with placeholder texts and a hidden button row, then targetOver
 * fills in the texts, shows the row and posts the score, and an ad follows. Leaving goes through
 * `leaving_`, so that a second tap during a change of screen cannot start another one.
 */
#include "games/pop/PopOver.h"

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/pop/PopTarget.h"
#include "games/pop/PopUi.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"

namespace pop {
namespace {

constexpr float kButtonScale = 0.8f;
constexpr float kShineRise = 500;
constexpr float kShineSide = 1.25f;  // screen heights
constexpr uint8_t kShineOpacity = 185;
constexpr double kShineTurnSeconds = 36;
constexpr float kLogoRise = 532;
constexpr float kLogoScale = 0.85f;
constexpr float kLabelSize = 64;
constexpr float kScoreScale = 2;
constexpr float kScorePulse = 1.8f;
constexpr float kScoreDrop = 188;
constexpr double kFadeSeconds = 0.5;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

}  // namespace

PopOver* PopOver::createScene() {
    return engine::create<PopOver>();
}

bool PopOver::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    if (engine::Sprite* ground = popBackdrop()) addChild(ground);
    if (engine::Sprite* shine = engine::Sprite::createFromFile("pop_shine.png")) {
        shine->setPosition(W / 2, H / 2 + kShineRise);
        // The square is sized from the screen's height, whatever the picture's own size: at a
        // height of 1920 its side is 2400.
        shine->setContentSize({kShineSide * H, kShineSide * H});
        shine->setOpacity(kShineOpacity);
        // One full turn takes 36 seconds, which is 10 degrees a second.
        shine->begin(engine::LoopForever::of(engine::Turn::by(kShineTurnSeconds, 360)));
        addChild(shine);
    }
    if (engine::Sprite* logo = engine::Sprite::createFromFrameName("pop_logo.png")) {
        logo->setPosition(W / 2, H / 2 + kLogoRise);
        logo->setScale(kLogoScale);
        addChild(logo);
    }

    engine::ImageButton* exit =
        popButton("exit", [this](engine::MenuItem* s) { menuBackCallback(s); });
    engine::ImageButton* replay =
        popButton("replay", [this](engine::MenuItem* s) { menuReplayCallback(s); });
    engine::ImageButton* center =
        popButton("center", [this](engine::MenuItem* s) { menuCenterCallback(s); });
    soundButton = popButton("sound", [this](engine::MenuItem* s) { menuSoundCallback(s); });
    showSoundState(soundButton);
    menu = popButtonRow({exit, replay, center, soundButton}, kButtonScale, W);
    // Hidden until targetOver, which init calls once both labels have been made.
    menu->setVisible(false);
    addChild(menu);

    scoreLabel = popLabel("0", kLabelSize);
    if (scoreLabel) {
        scoreLabel->setScale(kScoreScale);
        scoreLabel->setPosition(W / 2, H / 2 - kScoreDrop);
        // The label starts at scale 2, shrinks to 1.8 in one second and grows back to 2 in the
        // next, so each round begins where the last one ended and the loop shows no jump.
        scoreLabel->begin(engine::LoopForever::of(engine::Chain::of(
            engine::Scale::to(1, kScorePulse), engine::Scale::to(1, kScoreScale))));
        addChild(scoreLabel);
    }
    stageLabel = popLabel(" ", kLabelSize);
    if (stageLabel) {
        const float scoreY = scoreLabel ? scoreLabel->position().y : H / 2;
        // The line height is measured on a fixed "0", as the stage label still holds a blank. On a
        // screen 1920 high with a line height of 64, the score sits at 772 and the stage label at
        // 772 + 64 + 128 = 964.
        const float lineHeight = popTextSize("0", kLabelSize).height;
        stageLabel->setPosition(W / 2, scoreY + lineHeight + 128);
        addChild(stageLabel);
    }
    targetOver();
    shell::AdUser::sharedUser()->showIntersAd();
    return true;
}

// Each call posts the score again, so it should run once for a finished game; init already does
// that.
void PopOver::targetOver() {
    shell::GameModel* m = model();
    if (menu) menu->setVisible(true);
    if (stageLabel) stageLabel->setText(popText("pop_target_level", {m->popTempTargetLevel}));
    // The bound of 32 is ample, as the longest 32-bit int takes 11 characters with its sign.
    if (scoreLabel) scoreLabel->setText(engine::formatBounded(32, "%d", m->popFailedScore));
    shell::AdUser::sharedUser()->upLoadScore(m->popFailedScore, shell::config::kLeaderboardPop);
}

void PopOver::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect(kPopClick);
    if (leaving_) return;
    leaving_ = true;
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void PopOver::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect(kPopClick);
    if (leaving_) return;
    leaving_ = true;
    // The new stage's start banner waits because of this flag, so it is set before the stage is
    // created. The level and the target score stay as the model has them, unlike in PopPause's
    // replay, which resets both.
    m->isPopDelayStart = true;
    if (PopTarget* stage = PopTarget::createScene())
        engine::ScreenRunner::instance().replace(stage, engine::Transition::fade(kFadeSeconds));
}

void PopOver::menuCenterCallback(engine::MenuItem* sender) {
    (void)sender;
    // There is no `leaving_` test here because this button does not replace the screen.
    model()->playEffect(kPopClick);
    shell::AdUser::sharedUser()->showLeaderboard();
}

void PopOver::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect(kPopClick);
    // The click comes before the flip, so it is requested under the old setting, and the button's
    // picture is refreshed after it to match the new one.
    m->sound = !m->sound;
    showSoundState(soundButton);
}

}  // namespace pop
