/*
 * Runs one stage from its start banner to whatever follows it. Set-up adds the labels and switches
 * the input off; the end of the start banner shows the stars and switches it on, or goes straight
 * to the ending. The ending is a chain in which each step starts the next: the end banner slides
 * in, a timer pops the leftovers while the bonus flies to the score, the banner slides out, and
 * the progress is written before the next scene or the failed overlay. The shown score is a
 * counter of its own that takes the stage's final score when the bonus lands.
 */
#include "games/pop/PopTarget.h"

#include <string>

#include "engine/base/Saturating.h"
#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "games/pop/PopHint.h"
#include "games/pop/PopKeeper.h"
#include "games/pop/PopUi.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace pop {
namespace {

constexpr engine::Color kReachedColour{1, 253, 126};
constexpr float kScoreRise = 768;
constexpr float kScoreSize = 72;
constexpr float kInfoSize = 44;
constexpr float kStartSize = 60;
constexpr float kEndSize = 64;
constexpr float kBannerSpacing = 50;
constexpr float kStageX = 16;
constexpr float kTargetGap = 80;
constexpr float kTargetGapChinese = 128;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

void play(const char* sound) {
    model()->playEffect(sound);
}

engine::TextLabel* bannerLabel(const std::string& text, float size) {
    engine::TextStyle style = popTextStyle(size);
    style.lineSpacing = kBannerSpacing;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (label) label->setColor(kPopWhite);
    return label;
}

std::string number(int value) {
    return engine::formatBounded(32, "%d", value);
}

}  // namespace

PopTarget* PopTarget::createScene() {
    return engine::create<PopTarget>();
}

bool PopTarget::init() {
    if (!PopGame::init()) return false;
    // The counter starts from the stage's own score, so a resumed stage does not begin again at 0.
    score = stage_->score();
    delay = delayedStart ? kStartDelay : 0;
    leftoverIndex = -1;
    // The input stays off until the start step in startAction switches it on.
    sceneEnable(false);
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    gameInfo(visible);
    startAction(visible);
    return true;
}

void PopTarget::continueGame() {
    drawStar(kPopRows, kPopColumns);
}

void PopTarget::gameInfo(engine::Size size) {
    scoreLabel = popLabel(number(score), kScoreSize);
    if (scoreLabel) {
        scoreLabel->setPosition(0.46f * size.width, size.height / 2 + kScoreRise);
        addChild(scoreLabel);
    }
    engine::TextLabel* stageLabel =
        popLabel(popText("pop_target_level", {stage_->stage()}), kInfoSize);
    // Stays 0 when the stage label cannot be made; the target then stands just the gap away from
    // the left edge.
    float stageWidth = 0;
    if (stageLabel) {
        const engine::Size own = stageLabel->contentSize();
        stageWidth = own.width;
        stageLabel->setAnchor({0, 0.5f});
        stageLabel->setPosition(kStageX, size.height - own.height);
        addChild(stageLabel);
    }
    if (engine::TextLabel* targetLabel =
            popLabel(popText("pop_target_t", {stage_->target()}), kInfoSize)) {
        // The gap counts from the stage label's width, not from its right end. A label 150 wide
        // ends at 16 + 150 = 166 and the target starts at 150 + 80 = 230, leaving 64 between them;
        // with the wider gap it starts at 278.
        const float gap = model()->languageCode == 2 ? kTargetGapChinese : kTargetGap;
        targetLabel->setAnchor({0, 0.5f});
        targetLabel->setPosition(stageWidth + gap, size.height - targetLabel->contentSize().height);
        addChild(targetLabel);
    }
}

void PopTarget::startAction(engine::Size size) {
    engine::TextLabel* banner =
        bannerLabel(popText("pop_target_start", {stage_->stage(), stage_->target()}), kStartSize);
    auto start = [this] {
        for (size_t i = 0; i < starList.size(); ++i) starList.at(i)->setVisible(true);
        // A kept board without a move left ends its stage at once instead of waiting.
        if (stage_->end())
            isEndGame();
        else
            sceneEnable(true);
    };
    // Without a banner the screen runs the chain itself, so the stage still starts after the same
    // delay.
    if (!banner) {
        begin(engine::Chain::of(engine::Wait::of(delay), engine::Call::of(start)));
        return;
    }
    // A whole banner width left of the edge, so that it slides in from outside the screen.
    banner->setPosition(-banner->contentSize().width, size.height / 2);
    addChild(banner);
    banner->begin(
        engine::Chain::of(engine::Wait::of(delay), engine::Call::of([] { play("pop_ready.mp3"); }),
                          engine::Move::to(kBannerInSeconds, {size.width / 2, size.height / 2}),
                          engine::Wait::of(kBannerHoldSeconds), engine::Call::of([banner, start] {
                              banner->removeFromParent();
                              start();
                          })));
}

void PopTarget::saveGame() {
    shell::GameModel* m = model();
    // The progress is read afresh and written back whole, so the fields popKeepMove leaves alone,
    // such as the coins, keep their values.
    PopProgress progress = readPopProgress(*m);
    popKeepMove(progress, *stage_);
    writePopProgress(*m, progress);
}

// Each call adds one star's share to the shown score, so the number climbs during a pop although
// the stage holds its own score. The sum saturates instead of overflowing.
void PopTarget::scoreAction() {
    score = engine::saturatingAdd(score, pointsPerStar);
    // Equality, not "at least": the cheer and the colour come at the one star that reaches the
    // target and not again at the stars after it.
    if (popIndex == move_.reachedAt && scoreLabel) {
        scoreLabel->setColor(kReachedColour);
        play("pop_cheer.mp3");
    }
    if (scoreLabel) scoreLabel->setText(number(score));
}

void PopTarget::isEndGame() {
    // stageEnding is never reset, so the ending runs once per screen; a second run would start
    // another banner and another timer over the same leftovers.
    if (!stage_->end() || stageEnding) return;
    stageEnding = true;
    sceneEnable(false);
    overAction();
}

void PopTarget::overAction() {
    // Needs a stage that has ended; isEndGame checks that before it calls.
    const PopStageEnd& end = *stage_->end();
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    leftovers.clear();
    // The end names cells, the animation needs sprites. A cell without a sprite is skipped, so
    // this list may be shorter than the stage's.
    for (const PopCell& cell : end.leftovers)
        if (PopSprite* star = cells_[index(cell.row, cell.column)]) leftovers.push_back(star);
    leftoverIndex = -1;

    overLabel = bannerLabel(popText("pop_target_end", {end.bonus, end.left}), kEndSize);
    // A blank label takes the banner's place, because the popping of the leftovers and the way to
    // the next stage hang on this label's actions.
    if (!overLabel) overLabel = popLabel(" ", kEndSize);
    if (!overLabel) return;
    overLabel->setPosition(-overLabel->contentSize().width, visible.height / 2);
    addChild(overLabel);
    const int bonus = end.bonus;
    overLabel->begin(engine::Chain::of(
        engine::Move::to(kEndInSeconds, {visible.width / 2, visible.height / 2}),
        engine::Call::of([this, bonus] {
            // The leftovers start popping as soon as the banner has arrived, alongside the bonus
            // flight and not after it.
            engine::Scheduler::instance().every(this, &PopTarget::dispelLeftStar, kPopStepSeconds);
            // With no bonus nothing flies, and the score label keeps the text and colour it has.
            if (bonus <= 0) return;
            engine::TextLabel* flying = popLabel(number(bonus), kEndSize);
            if (!flying) return;
            const engine::Vec2 at = overLabel->position();
            flying->setPosition(
                at.x + popTextSize(popString("pop_target_bonus"), kEndSize).width / 2,
                at.y + flying->contentSize().height - 6);
            addChild(flying);
            // Without a score label the number flies on the spot, so its last step still runs and
            // sets the score.
            const engine::Vec2 to = scoreLabel ? scoreLabel->position() : at;
            // The flight has to end before the scene is replaced. Even with no leftovers the
            // banner's way out takes 0.85 s, against 0.65 s here.
            flying->begin(engine::Chain::of(engine::Move::to(kBonusFlightSeconds, to),
                                            engine::Call::of([this, flying] {
                                                flying->removeFromParent();
                                                const PopStageEnd& ended = *stage_->end();
                                                // Set, not added: the stage's final score already
                                                // holds the bonus and overrides whatever the counter
                                                // had reached.
                                                score = ended.finalScore;
                                                if (!scoreLabel) return;
                                                scoreLabel->setText(number(score));
                                                if (ended.reachedByBonus) {
                                                    scoreLabel->setColor(kReachedColour);
                                                    play("pop_cheer.mp3");
                                                }
                                            })));
        })));
}

void PopTarget::dispelLeftStar(float seconds) {
    (void)seconds;
    // The index starts at -1 and moves first, so three leftovers take four ticks: the first three
    // pop stars 0, 1 and 2, the fourth ends the timer. An empty list ends it on the first tick.
    leftoverIndex += 1;
    if (leftoverIndex >= static_cast<int>(leftovers.size())) {
        // The timer has to stop here, or each further tick would start the banner's way out and
        // the next stage once more.
        engine::Scheduler::instance().cancel(this, &PopTarget::dispelLeftStar);
        // Runs on the screen and not on the banner, so the sound comes 0.4 s into the banner's
        // slide without holding it up.
        begin(engine::Chain::of(engine::Wait::of(kClearDelay),
                                engine::Call::of([] { play("pop_clear.mp3"); })));
        deleteOverLabel();
        return;
    }
    play("pop_dispel.mp3");
    PopSprite* star = leftovers[static_cast<size_t>(leftoverIndex)];
    createParticle(star->position(), star->type);
    // It stays on the board and in the star list: the stage is over.
    star->removeFromParent();
}

void PopTarget::deleteOverLabel() {
    if (!overLabel) {
        toNextStage();
        return;
    }
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    engine::TextLabel* banner = overLabel;
    banner->begin(engine::Chain::of(
        engine::Move::to(kEndOutSeconds,
                         {visible.width + banner->contentSize().width, banner->position().y}),
        engine::Call::of([this, banner] {
            banner->removeFromParent();
            overLabel = nullptr;
            toNextStage();
        })));
}

void PopTarget::toNextStage() {
    shell::GameModel* m = model();
    PopProgress progress = readPopProgress(*m);
    // The result is true only after a passed stage, so the failure branch below never drops an
    // advertisement that was due.
    const bool interstitial = popFinishStage(progress, *stage_);
    // Written before the next scene is made: popOpenStage takes the stage and score from this
    // record, and popRetry the failed stage.
    writePopProgress(*m, progress);
    if (!stage_->end()->passed) {
        // The input stays off under the overlay.
        if (PopHint* hint = PopHint::createLayer()) addChild(hint);
        return;
    }
    if (PopTarget* next = PopTarget::createScene()) engine::ScreenRunner::instance().replace(next);
    if (interstitial) shell::AdUser::sharedUser()->showIntersAd();
}

}  // namespace pop
