/*
 * Shows the result of a daily game from the model's progress and completion flag, then lets the
 * scheduler count the display up by one per cent a tick. init caps the progress first and derives
 * the number of ticks from it, so updateProgress needs to hold only the figure on show. Both
 * buttons leave through a fade, to a new daily game or to the title screen.
 */
#include "games/block/BKDailyOver.h"

#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressBar.h"
#include "games/block/BKDaily.h"
#include "games/block/BKMenu.h"
#include "games/block/BKText.h"
#include "games/block/rules/BKPlay.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/ShellConfig.h"

namespace block {
BKDailyOver* BKDailyOver::createScene() {
    return engine::create<BKDailyOver>();
}

bool BKDailyOver::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();
    beginResultScreen(this, kBackground);
    // Blank until the first tick sets the text, a quarter of a second after set-up.
    progressLabel = keyedLabel(" ", "block_font1", 82, engine::Color::white());
    if (progressLabel) {
        progressLabel->setPosition(W / 2, 0.85f * H);
        addChild(progressLabel);
    }
    const engine::Vec2 barAt{W / 2, H / 2 + 100};
    if (engine::Sprite* track = engine::Sprite::createFromFrameName("bk_progress2.png")) {
        track->setPosition(barAt);
        addChild(track);
    }
    progressBar =
        engine::ProgressBar::create(engine::Sprite::createFromFrameName("bk_progress1.png"));
    if (progressBar) {
        progressBar->setType(engine::ProgressBar::Type::Bar);
        // The rate varies the height alone, and the midpoint's y of 0 anchors the growth at the
        // lower edge.
        progressBar->setMidpoint({1, 0});
        progressBar->setBarChangeRate({0, 1});
        progressBar->setPercentage(0);
        progressBar->setPosition(barAt);
        addChild(progressBar);
    }

    const bool complete = model->isBKDailyComplete;
    replayItem = tintedButton("bk_normalItem.png", kLight, kLightPressed,
                              [this](engine::MenuItem* s) { menuNewCallback(s); });
    labelButton(replayItem, text("block_replay"), "block_font2", 64, kBlue);
    // With the replay button hidden on a complete day, this one takes over its light look;
    // otherwise it is blue with white text, to stand apart from it.
    mainItem = complete ? tintedButton("bk_normalItem.png", kLight, kLightPressed,
                                       [this](engine::MenuItem* s) { menuMainCallback(s); })
                        : tintedButton("bk_normalItem.png", kBlue, kBlue,
                                       [this](engine::MenuItem* s) { menuMainCallback(s); });
    labelButton(mainItem, text("block_main"), "block_font2", 64,
                complete ? kBlue : engine::Color::white());
    placeResultButtons(this, visible, replayItem, mainItem);
    // A complete day cannot be played again until the date changes.
    if (complete && replayItem) replayItem->setVisible(false);

    // Zero is handled without a timer, as the repeat count below would come out as -1.
    if (model->bkDailyProgress <= 0) {
        if (progressLabel) progressLabel->setText(formatText("block_complete", 0));
    } else {
        // The count is of repeats after the first call: a progress of 40 passes 39 and gives 40
        // steps, the last about 0.25 + 39 * 0.02 = 1.03 seconds in.
        if (model->bkDailyProgress > kDailyComplete) model->bkDailyProgress = kDailyComplete;
        engine::Scheduler::instance().every(this, &BKDailyOver::updateProgress, kStepInterval,
                                            model->bkDailyProgress - 1, kFirstStep);
    }

    shell::AdUser::sharedUser()->showIntersAd();
    shell::AdUser::sharedUser()->upLoadScore(model->bkTotalScore, shell::config::kLeaderboardBlock);
    return true;
}

void BKDailyOver::updateProgress(float interval) {
    (void)interval;
    // Keeps the figure from passing the complete mark, however many ticks arrive.
    if (shownProgress >= kDailyComplete) return;
    shownProgress += 1;
    if (progressBar) progressBar->setPercentage(static_cast<float>(shownProgress));
    if (progressLabel) progressLabel->setText(formatText("block_complete", shownProgress));
}

// bkCurrLevel is not touched, so BKDaily loads the same board again and starts its progress from
// 0.
void BKDailyOver::menuNewCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    fadeTo(BKDaily::createScene());
}

// The new title screen runs its date check, so a date that changed during play is noticed here.
void BKDailyOver::menuMainCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    fadeTo(BKMenu::createScene());
}

}  // namespace block
