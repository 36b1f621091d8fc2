/*
 * Turns the classic play screen into the level mode by overriding its hooks. The state it adds is
 * the scene, the level and play_, which tracks what is left of the level's goal; initGameInfo sets
 * these up, so it has to run before the scoring hooks can have an effect. Clearings and hammer
 * blows go through saveScore and saveChessCount, which update play_ first, then copy it to the
 * model and refresh the target panel. A win or a loss drops the continue flag and puts up the pop.
 */
#include "games/lines/VelmoMode.h"

#include <algorithm>
#include <string>

#include "data/LinesLevels.h"
#include "engine/base/Log.h"
#include "engine/text/BitmapFontLabel.h"
#include "games/lines/VelmoPop.h"
#include "games/lines/rules/VelmoKept.h"
#include "shell/GameModel.h"

namespace lines {
namespace {

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// Gives null both for a missing name and for a node of another type, so callers test the result
// instead of knowing which labels the goal has.
engine::BitmapFontLabel* labelNamed(engine::Node* screen, const char* name) {
    return dynamic_cast<engine::BitmapFontLabel*>(screen->childByName(name));
}

}  // namespace

VelmoMode* VelmoMode::createScene() {
    return engine::create<VelmoMode>();
}

// Settles which level is played, restores or starts its goal, and builds the panel that shows it.
// The order matters: the indices are checked before levelIndex uses them, and play_ is filled
// before the panel reads it.
void VelmoMode::initGameInfo() {
    shell::GameModel* m = model();
    scene_ = m->lineCurrScene;
    level_ = m->lineCurrLevel;
    if (scene_ < 0 || scene_ >= kSceneCount || level_ < 0 || level_ >= kLevelsPerScene) {
        // A kept scene or level outside the map: its first level is played instead.
        engine::logf(engine::LogLevel::Warn, "game",
                     "ball lines: kept level %d of scene %d is not on the map; level 1 is played",
                     static_cast<int>(level_), static_cast<int>(scene_));
        // The scene goes to the nearest valid one, so -1 becomes 0 and kSceneCount becomes the
        // last. The corrected pair is saved, and the continue flag dropped, because the kept board
        // and counts do not belong to the level now played.
        scene_ = std::clamp(scene_, 0, kSceneCount - 1);
        level_ = 0;
        m->saveLineCurrScene(scene_);
        m->saveLineCurrLevel(level_);
        m->isLineLevelContinue = false;
    }
    const VelmoLevelGoal goal = VelmoLevelGoal::of(levelIndex(scene_, level_));
    if (m->isLineLevelContinue) {
        // The model holds what is still to be done, not the full goal, so the kept values can be
        // taken over directly.
        play_.emplace(goal, m->lineLevelScore, m->lineLevelHadScore, m->lineChessCount1,
                      m->lineChessCount2);
    } else {
        play_.emplace(goal);
        // The full goal is written out at once, so that leaving before the first clearing still
        // keeps correct numbers. The points already earned are reset separately, in startFresh.
        m->lineLevelScore = goal.score;
        m->lineChessCount1 = goal.count1;
        m->lineChessCount2 = goal.count2;
        m->lineCount = 0;
    }

    // The target panel above the board.
    const float W = visible_.width;
    const float y = visible_.height / 2 + (isShortScreen() ? 460 : 514);
    engine::Sprite* target = engine::Sprite::createFromFrameName("line_target.png");
    float x = W / 2 - 160;
    if (target) {
        target->setScale(0.7f);
        // A goal of type 1 with at most three digits left moves 44 units right to look centred:
        // 999 is shifted, 1000 is not.
        const bool narrow = goal.type == 1 && play_->remainingScore() <= 999;
        target->setPosition(x + (narrow ? 44 : 0), y);
        addChild(target);
        // 0.35 is half of the 0.7 scale, which gives the picture's right edge. At a width of 200
        // the next item starts 70 + 24 = 94 units right of its centre.
        x = target->position().x + target->contentSize().width * 0.35f + 24;
    }
    // Both lambdas capture x by reference and move it on, so the items line up left to right in
    // the order of the calls. The left anchor lets a number grow or shrink without moving its
    // start.
    const auto addLabel = [&](const char* name, int value) {
        engine::BitmapFontLabel* label =
            engine::BitmapFontLabel::create(std::to_string(value), "line_fonts1.fnt");
        if (!label) return;
        label->setAnchor({0, 0.5f});
        label->setScale(0.7f);
        label->setPosition(x, y);
        addChild(label, 1, name);
        x += label->contentSize().width * 0.7f + 20;
    };
    const auto addCount = [&](int colour, const char* name, const char* done, int value) {
        if (VelmoChess* ball = VelmoChess::create(colour)) {
            ball->setScale(0.55f);
            ball->setPosition(x + 36, y);
            addChild(ball);
            x += 84;
        }
        if (engine::Sprite* mark = engine::Sprite::createFromFrameName("line_done.png")) {
            mark->setScale(0.75f);
            mark->setPosition(x + 27, y);
            // The done mark takes the same place as the count, and showCounts makes just one of
            // the two visible.
            mark->setVisible(false);
            addChild(mark, 1, done);
        }
        addLabel(name, value);
        x += 24;
    };
    if (goal.showsScore()) addLabel("currScore", play_->remainingScore());
    if (goal.showsCount1()) addCount(goal.colour1, "chessLabel1", "done1", play_->count1());
    if (goal.showsCount2()) addCount(goal.colour2, "chessLabel2", "done2", play_->count2());
    // Needed here too, because a resumed level may already have a count at 0 and must then open
    // with its done mark.
    showCounts();
}

void VelmoMode::startFresh() {
    model()->lineLevelHadScore = 0;
}

bool VelmoMode::isContinue() const {
    return model()->isLineLevelContinue;
}

std::span<const int32_t> VelmoMode::keptBoard() const {
    return model()->getLineLevelBoard();
}

std::span<const int32_t> VelmoMode::keptTrough() const {
    return model()->getLineLevelTrough();
}

VelmoRules VelmoMode::playRules() const {
    return kLevelModeRules;
}

// Relies on scene_ and level_ having been checked by initGameInfo.
VelmoGrid VelmoMode::presetBalls() const {
    return presetGrid(levelIndex(scene_, level_));
}

void VelmoMode::saveBoard(int colour, int x, int y) {
    model()->saveLineLevelBoard(colour, x, y);
}

void VelmoMode::saveTrough(int colour, int slot) {
    model()->saveLineLevelTrough(colour, slot);
}

void VelmoMode::saveContinue(bool flag) {
    model()->isLineLevelContinue = flag;
}

// The kept board is stored row by row: on the 9 by 9 board, x = 3, y = 2 is entry 2 * 9 + 3 = 21.
// Both coordinates must be on the board, as the index is not checked.
int VelmoMode::getBoard(int x, int y) {
    return model()->getLineLevelBoard()[static_cast<size_t>(y * kBoardSize + x)];
}

// Here the value is points to add, not a new score. Before initGameInfo has filled play_ the call
// does nothing. A goal without a score target has no currScore label, yet its points are still
// counted and kept.
void VelmoMode::saveScore(int value) {
    if (!play_) return;
    play_->addPoints(value);
    shell::GameModel* m = model();
    m->lineLevelScore = play_->remainingScore();
    m->lineLevelHadScore = play_->earned();
    if (engine::BitmapFontLabel* label = labelNamed(this, "currScore"))
        label->setText(std::to_string(play_->remainingScore()));
}

void VelmoMode::saveChessCount(int colour, int count) {
    if (!play_) return;
    play_->clearBalls(colour, count);
    shell::GameModel* m = model();
    m->lineChessCount1 = play_->count1();
    m->lineChessCount2 = play_->count2();
    showCounts();
}

// Needs play_ to be filled. A colour the goal does not show has no label, and the early return
// then skips its mark as well.
void VelmoMode::showCounts() {
    const auto show = [this](const char* name, const char* done, int count) {
        engine::BitmapFontLabel* label = labelNamed(this, name);
        if (!label) return;
        label->setText(std::to_string(count));
        label->setVisible(count > 0);
        if (engine::Node* mark = childByName(done)) mark->setVisible(count <= 0);
    };
    show("chessLabel1", "done1", play_->count1());
    show("chessLabel2", "done2", play_->count2());
}

// One clearing can take several colours, so each colour with at least one ball is reported
// separately; those with none are skipped to save needless model writes.
void VelmoMode::scoreClearing(const VelmoClearing& clearing) {
    saveScore(clearing.total);
    for (int colour = 1; colour <= kMaxColours; ++colour) {
        if (const int n = clearing.countOf(colour)) saveChessCount(colour, n);
    }
}

void VelmoMode::scoreHammer(int colour) {
    saveScore(kHammerPoints);
    saveChessCount(colour, 1);
}

// Does nothing until the goal is met, so it can be called after any step. The stars, the opened
// level and the result are all in the model before the pop is created, and the state is set to
// stopped last.
void VelmoMode::gameWin() {
    if (!isWon()) return;
    playEffect("line_win.mp3");
    saveContinue(false);
    hideControls();
    shell::GameModel* m = model();
    const int stars = play_->stars();
    m->lineWinStar = stars;
    unLockLevel(scene_, level_, stars);
    m->lineResult = 1;
    if (VelmoPop* pop = VelmoPop::createLayer()) addChild(pop, kPopZ);
    state_ = kStopped;
}

// Rebuilds the whole progress from the model, lets recordWin apply the rules, then writes back the
// open level of each scene, the stars of this level alone, and the total.
void VelmoMode::unLockLevel(int scene, int level, int stars) {
    shell::GameModel* m = model();
    VelmoProgress progress = restoreProgress(m->lineLevel, m->lineStar, m->lineTotalStar);
    progress.recordWin(scene, level, stars);
    for (int s = 0; s < kSceneCount; ++s)
        m->saveLineLevel(progress.openLevel[static_cast<size_t>(s)], s);
    m->saveLineStar(progress.stars[static_cast<size_t>(levelIndex(scene, level))], scene, level);
    m->lineTotalStar = progress.totalStars;
}

// Records result 2, where a win records 1, and leaves stars and open levels untouched. With the
// continue flag cleared, the next visit starts the level afresh.
void VelmoMode::gameOver() {
    model()->lineResult = 2;
    if (VelmoPop* pop = VelmoPop::createLayer()) addChild(pop, kPopZ);
    saveContinue(false);
    hideControls();
}

}  // namespace lines
