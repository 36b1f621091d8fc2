/*
 * Runs the ball sort scene: it lays out boxes and balls for a level, turns touches into taps on
 * the rules object and animates what the rules answer. The rules in `play_` decide each tap, while
 * `board` holds the ball pictures column by column and is brought into step by the move animation
 * and by undo. A move is a loop of callbacks: moveAction flies one ball, dropBall lets it fall,
 * and landBall starts the next ball or ends the move. Once the rules report a win, a delayed
 * updateWin advances the stored level and shows the win overlay.
 */
#include "games/sort/SortGame.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/sort/SortLayout.h"
#include "games/sort/SortWin.h"
#include "games/sort/rules/SortLevel.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/PauseLayer.h"
#include "shell/TouchListening.h"

namespace sort {
namespace {

constexpr engine::Color kBackground{250, 240, 220};
constexpr engine::Color kTextColor{50, 50, 50};
constexpr float kPressedScale = 0.98f;
constexpr float kCorner = 28;
constexpr double kLiftSeconds = 0.1;
// As long as the lift: the next ball of a move starts rising when this flight starts, so it is at
// its hover point about when moveAction sends it off. A longer lift would be cut short by the
// stopMotion there.
constexpr double kFlightSeconds = 0.1;
constexpr double kHopSeconds = 0.1;
constexpr float kFirstHop = 12;
constexpr float kSecondHop = 8;
// 20 frames of 0.05 seconds play for one second.
constexpr int kEffectFrames = 20;
constexpr double kEffectFrameSeconds = 0.05;
constexpr const char* kButtonSound = "item2.mp3";

// A picture of `frame`, or of the same frame at the pressed scale.
engine::Sprite* buttonPicture(const char* frame, bool pressed) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName(frame);
    if (picture && pressed) picture->setScale(kPressedScale);
    return picture;
}

engine::TextLabel* makeUndoLabel(int count) {
    engine::TextStyle style{.fontFile = "tahoma_bold.ttf", .fontSize = 58};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(std::to_string(count), style);
    if (label) label->setColor(kTextColor);
    return label;
}

}  // namespace

SortGame* SortGame::createScene() {
    return engine::create<SortGame>();
}

// The order matters: the level is clamped and written back to the model before any box or ball is
// created, because their scale is computed from the model's level and not from this scene. Touches
// are listened to last, when initSort has filled `play_` and the columns.
bool SortGame::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    shell::GameModel* model = shell::GameModel::shareModel();

    // The flag lives in the shared model, so a value left true by an earlier scene would make
    // touchBegan refuse each touch here.
    model->isSortPaused = false;
    // A stored level outside the tables (a damaged or edited store) is played, and kept, as
    // the nearest level the tables have.
    level = clampSortLevel(model->sortCurrLevel);
    if (level != model->sortCurrLevel) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "ball sort: stored level %d is outside the tables; level %d is played",
                     static_cast<int>(model->sortCurrLevel), level);
        model->sortCurrLevel = level;
    }

    if (engine::ColorLayer* back = engine::ColorLayer::create(kBackground, 255)) addChild(back);
    buildButtons(visible);

    sourceIndex = targetIndex = -1;
    isLifted = isWon = false;
    if (!initSort(visible)) return false;

    shell::listenToTouches(this, &SortGame::touchBegan, nullptr, &SortGame::touchEnded);
    return true;
}

// The pause button sets the height of the whole top row: undo is centred on the same y and the
// level text sits 10 below it. The text shows level + 1, so level 0 reads as 1.
void SortGame::buildButtons(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;

    engine::ImageButton* pause = engine::ImageButton::create(
        buttonPicture("sort_pause_item.png", false), buttonPicture("sort_pause_item.png", true),
        nullptr, [this](engine::MenuItem* sender) { menuPauseCallback(sender); });
    // Stands in when there is no pause button. With one of height 100 on a screen 1920 high, the
    // row is at 1920 - 50 - 28 = 1842.
    float pauseY = H - kCorner;
    if (pause) {
        const engine::Size size = pause->contentSize();
        pauseY = H - size.height / 2 - kCorner;
        pause->setPosition(size.width / 2 + kCorner, pauseY);
    }

    engine::Sprite* undoPicture = buttonPicture("sort_undo_item.png", false);
    engine::Sprite* undoPressed = buttonPicture("sort_undo_item.png", true);
    engine::ImageButton* undo =
        engine::ImageButton::create(undoPicture, undoPressed, nullptr,
                                    [this](engine::MenuItem* sender) { menuUndoCallback(sender); });
    if (undo) {
        const engine::Size size = undo->contentSize();
        undo->setPosition(W - size.width / 2 - kCorner, pauseY);
        // Two labels are needed because the normal and the pressed picture are separate sprites
        // and each carries its own count. menuUndoCallback must therefore update both.
        undoLabel = makeUndoLabel(kUndoAllowance);
        undoPressedLabel = makeUndoLabel(kUndoAllowance);
        if (undoLabel && undoPressedLabel) {
            // The count sits at the right end of the picture, where the plate leaves room.
            const engine::Vec2 at{size.width - undoLabel->contentSize().width, size.height / 2 + 8};
            undoLabel->setPosition(at);
            undoPressedLabel->setPosition(at);
            undoPicture->addChild(undoLabel);
            if (undoPressed) undoPressed->addChild(undoPressedLabel);
        }
    }
    addChild(engine::ButtonMenu::create({pause, undo}), 1, kMenuTag);

    engine::TextStyle style{
        .fontFile = shell::Language::getStringByKey("sort_font"), .fontSize = 64, .bold = true};
    style.align = engine::TextAlign::Center;
    // The format comes from the string table: only its integer placeholder is filled.
    const std::string text =
        engine::formatLocalized(32, shell::Language::getStringByKey("sort_level"), {level + 1});
    levelText = engine::TextLabel::create(text, style);
    if (levelText) {
        levelText->setColor(kTextColor);
        levelText->setPosition(W / 2, pauseY - 10);
        addChild(levelText);
    }
}

// Fills `placedBoxes`, `baseY` and `board`, then hands the start position to the rules. Returning
// false makes init fail, which happens when a needed picture is missing.
bool SortGame::initSort(engine::Size visibleSize) {
    shell::GameModel* model = shell::GameModel::shareModel();
    const int n = sortBoxCount(level);
    const std::optional<SortLayoutParams> params = sortLayoutParams(n, model->isShortScreen);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    const engine::SpriteFrame* boxFrame = frames.frame("sort_box.png");
    const engine::SpriteFrame* ballFrame = frames.frame("sort_ball1.png");
    if (!boxFrame || !ballFrame) {
        engine::log(engine::LogLevel::Error, "game",
                    "ball sort: the box or ball pictures are missing");
        return false;
    }
    // These are the frames' own sizes, without the scale set on the sprites. The base, lift and
    // overlap of the layout are applied on top of them.
    boxWidth = boxFrame->size().width;
    boxHeight = boxFrame->size().height;
    ballHeight = ballFrame->size().height;

    SortBoard start = sortLevelBoard(level);
    if (!params) {
        // The levels past the last one have no boxes: an empty board that takes no move.
        if (n != 0)
            engine::logf(engine::LogLevel::Warn, "game", "ball sort: no layout for %d boxes", n);
        // No box is placed on this path, so touchBegan finds nothing to hit and sends no tap to
        // the rules.
        play_.emplace(SortBoard{});
        return true;
    }
    liftOffset = params->lift;
    ballOverlap = params->overlap;

    const std::vector<engine::Vec2> centres =
        sortBoxCentres(n, model->isShortScreen, visibleSize, boxWidth);
    for (int i = 0; i < n; ++i) {
        SortBox* box = SortBox::createSprite();
        if (!box) return false;
        box->boxIndex = i;
        box->setPosition(centres[static_cast<size_t>(i)]);
        addChild(box, 0);
        placedBoxes.append(box);
        // The centre of the lowest ball: half a ball above the box's bottom edge, shifted by the
        // layout's base. A box at y 500 with height 400, ball height 100 and base 20 gives 20 +
        // 500 - 200 + 50 = 370.
        baseY[static_cast<size_t>(i)] =
            params->base + box->position().y - boxHeight / 2 + ballHeight / 2;
    }
    // Runs after all boxes are placed, since placePoint reads the box's position and `baseY`.
    // Colours are listed from the bottom up, so the back of each column is its top ball.
    for (int i = 0; i < start.boxCount(); ++i) {
        const std::vector<int>& colours = start.box(i);
        for (size_t k = 0; k < colours.size(); ++k) {
            SortBall* ball = SortBall::createSprite(colours[k]);
            if (!ball) return false;
            ball->setPosition(placePoint(i, static_cast<int>(k)));
            addChild(ball, 0);
            board[static_cast<size_t>(i)].push_back(ball);
        }
    }
    // Moved only now, because the loops above still read the colours from it.
    play_.emplace(std::move(start));
    return true;
}

// The point where a lifted ball waits: its lower edge level with the top edge of the box, then
// lowered by `liftOffset`.
engine::Vec2 SortGame::hoverPoint(int box) const {
    const engine::Vec2 at = placedBoxes.at(static_cast<size_t>(box))->position();
    return {at.x, at.y + boxHeight / 2 + ballHeight / 2 - liftOffset};
}

// The resting place of the ball in slot k, counted from 0 at the bottom. With ball height 100 and
// overlap 10, slot 2 lies 180 above the box's base.
engine::Vec2 SortGame::placePoint(int box, int k) const {
    const float x = placedBoxes.at(static_cast<size_t>(box))->position().x;
    return {x,
            baseY[static_cast<size_t>(box)] + (ballHeight - ballOverlap) * static_cast<float>(k)};
}

// Lists the balls from the top down: a column A, B, C with count 2 gives C, B. moveAction relies
// on this order, because it pops the column's back and expects it to be the next entry of
// `moveList`. A count above the column's size gives the whole column.
std::vector<SortBall*> SortGame::topBalls(int box, int count) const {
    const std::vector<SortBall*>& balls = column(box);
    std::vector<SortBall*> top;
    for (auto at = balls.rbegin(); at != balls.rend() && static_cast<int>(top.size()) < count; ++at)
        top.push_back(*at);
    return top;
}

// Finds the first box under the touch and lets the rules judge the tap; the cases below only
// animate the verdict. A lifted ball stays in its column of `board`, so dropping it back needs no
// change there.
bool SortGame::touchBegan(const engine::Touch& touch) {
    if (!play_ || gameWin() || shell::GameModel::shareModel()->isSortPaused) return false;
    int hit = -1;
    for (size_t i = 0; i < placedBoxes.size(); ++i) {
        if (placedBoxes.at(i)->worldBox().contains(touch.location)) {
            hit = static_cast<int>(i);
            break;
        }
    }
    if (hit < 0) return true;  // taken; a lifted ball stays lifted

    const SortTapResult result = play_->tap(hit);
    switch (result.kind) {
        case SortTap::Refused:
            return false;
        case SortTap::Nothing:
            return true;
        case SortTap::Lifted:
            sourceIndex = hit;
            liftedBall = column(hit).back();
            findMoveBall();
            liftBall(placedBoxes.at(static_cast<size_t>(hit)), liftedBall);
            isLifted = true;
            return true;
        // The slot is worked out from the source column, which still counts the lifted ball as its
        // top.
        case SortTap::DroppedBack:
            targetIndex = hit;
            dropBall(liftedBall, sourceIndex);
            isLifted = false;
            return true;
        // Another box's top ball is lifted instead. The old ball must be dropped before
        // `sourceIndex` and `liftedBall` are overwritten, or the wrong ball would fall into the
        // wrong box.
        case SortTap::Switched: {
            targetIndex = hit;
            SortBall* top = column(hit).back();
            liftBall(placedBoxes.at(static_cast<size_t>(hit)), top);
            dropBall(liftedBall, sourceIndex);
            sourceIndex = hit;
            liftedBall = top;
            findMoveBall();
            return true;
        }
        case SortTap::Moved:
            targetIndex = hit;
            // Replaces the run gathered when the ball was lifted, because the rules decide how
            // many balls really go.
            moveList = topBalls(sourceIndex, result.move.count);
            moveIndex = 0;
            moveAction();
            isLifted = false;
            return true;
    }
    return true;
}

// Started after every ended touch, solved or not; updateWin does nothing unless the board is won.
void SortGame::touchEnded(const engine::Touch& touch) {
    (void)touch;
    engine::Scheduler::instance().after(this, &SortGame::updateWin, kWinDelay);
}

// Collects the run of balls on top of the source box. The lower bound of 1 keeps the lifted ball
// itself in the list.
void SortGame::findMoveBall() {
    moveIndex = 0;
    moveList = topBalls(sourceIndex, std::max(1, play_->board().topRun(sourceIndex)));
}

// Sends off the ball at `moveIndex`, which must be the top of the source column. It is called once
// by the tap and then by landBall for each further ball; `isMoving` stays set throughout, which
// blocks undo and tells dropBall that the drop belongs to a move.
void SortGame::moveAction() {
    isMoving = true;
    play_->setBusy(true);
    SortBall* ball = moveList[moveIndex];
    // The pictures' columns follow the board ball by ball, as each ball sets off.
    board[static_cast<size_t>(sourceIndex)].pop_back();
    board[static_cast<size_t>(targetIndex)].push_back(ball);
    ball->stopMotion();
    ball->setZOrder(kLiftedZ);
    const bool more = moveIndex + 1 < moveList.size();
    // While this ball flies, the next one already rises. `moveIndex` advances only after the
    // flight, so landBall sees the index of the ball to send next.
    ball->begin(engine::Chain::of(
        engine::Call::of([this, more] {
            if (more)
                liftBall(placedBoxes.at(static_cast<size_t>(sourceIndex)), moveList[moveIndex + 1]);
        }),
        engine::Move::to(kFlightSeconds, hoverPoint(targetIndex)), engine::Call::of([this, ball] {
            moveIndex += 1;
            dropBall(ball, targetIndex);
        })));
}

void SortGame::dropBall(SortBall* ball, int box) {
    // Only a move sets `isMoving`; every other drop puts a lifted ball back into its box.
    const bool partOfMove = isMoving;
    const int top = static_cast<int>(column(box).size()) - 1;
    // Fixed before the chain starts: landBall may push the next ball onto the same column, and a
    // slot computed after that would be one too high.
    const engine::Vec2 place = placePoint(box, top);
    ball->stopMotion();
    ball->isDroppingBack = !partOfMove;
    // landBall runs before the two hops, so the next ball of a move sets off without waiting for
    // the 0.2 seconds of bouncing. The last step clears the drop-back flag; if the chain is cut
    // short, stopMotion clears it instead.
    ball->begin(engine::Chain::of(
        engine::Call::of([] { shell::GameModel::shareModel()->playEffect("sort_drop.mp3"); }),
        engine::Call::of([this, ball, partOfMove] { landBall(ball, partOfMove); }),
        engine::Hop::to(kHopSeconds, place, kFirstHop, 1),
        engine::Hop::to(kHopSeconds, place, kSecondHop, 1),
        engine::Call::of([ball] { ball->isDroppingBack = false; })));
}

// With two balls in `moveList`, the first landing finds `moveIndex` 1 and starts the second ball;
// the second landing finds 2 and ends the move.
void SortGame::landBall(SortBall* ball, bool partOfMove) {
    ball->setZOrder(kLandedZ);
    // A drop back: nothing was moving, and the box it goes back to cannot be finished.
    if (!partOfMove) return;
    if (moveIndex < moveList.size()) {
        moveAction();
        return;
    }
    // Cleared before the sound and the win check; from here undo is possible again, even while the
    // last ball still bounces.
    isMoving = false;
    play_->setBusy(false);
    playDoneSound();
    // The move that solved the board may come from a touch that never ended normally.
    scheduleWinIfSolved();
}

// Only the picture moves and comes to the front; `board` is left as it is.
void SortGame::liftBall(SortBox* box, SortBall* ball) {
    ball->stopMotion();
    ball->setZOrder(kLiftedZ);
    ball->begin(engine::Move::to(kLiftSeconds, hoverPoint(box->boxIndex)));
}

void SortGame::playDoneSound() {
    if (targetIndex < 0 || !isBoxDone(targetIndex)) return;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("sort_done.mp3");
    const engine::Vec2 at = placedBoxes.at(static_cast<size_t>(targetIndex))->position();
    // With a ball size of 100 the effect appears 312 above the box's position and 4 to its right.
    playEffect({at.x + 4, at.y + 512 - 2.0f * static_cast<float>(model->sortBallSize)});
}

void SortGame::playEffect(engine::Vec2 point) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    std::vector<engine::Strong<engine::SpriteFrame>> frames;
    for (int i = 1; i <= kEffectFrames; ++i) {
        // Frames that are not in the cache are left out, so the effect gets shorter instead of
        // failing.
        if (engine::SpriteFrame* frame =
                cache.frame(engine::formatBounded(32, "sort_done%d.png", i)))
            frames.emplace_back(frame);
    }
    engine::Sprite* sparkle = engine::Sprite::createFromFrameName("sort_done1.png");
    if (!sparkle) return;
    sparkle->setPosition(point);
    addChild(sparkle, kEffectZ);
    // The sprite removes itself after the last frame, so nothing has to keep track of it.
    sparkle->begin(engine::Chain::of(engine::Flipbook::of(std::move(frames), kEffectFrameSeconds),
                                     engine::Detach::of()));
}

// Also true while there is no rules object, so callers that need a real board test `play_` as
// well.
bool SortGame::gameWin() const {
    return !play_ || play_->isWon();
}

// The range is tested before the board is asked, so an index of -1 simply gives false.
bool SortGame::isBoxDone(int box) const {
    return play_ && box >= 0 && box < play_->board().boxCount() && play_->board().isBoxDone(box);
}

void SortGame::scheduleWinIfSolved() {
    engine::Scheduler& timers = engine::Scheduler::instance();
    // touchEnded may already have started the same timer; in that case the running one is left
    // alone.
    if (isWon || !gameWin() || timers.isScheduled(this, &SortGame::updateWin)) return;
    timers.after(this, &SortGame::updateWin, kWinDelay);
}

void SortGame::updateWin(float delay) {
    (void)delay;
    // The timer can fire again after the win. Without the `isWon` test a second call would advance
    // the stored level twice and add another overlay.
    if (!gameWin() || isWon) return;
    isWon = true;
    if (engine::ButtonMenu* menu = buttonMenu()) menu->setEnabled(false);
    shell::GameModel* model = shell::GameModel::shareModel();
    // Only the model moves on to the next level; this scene's `level` stays at the one just
    // solved.
    model->sortCurrLevel = nextSortLevel(model->sortCurrLevel);
    if (SortWin* overlay = SortWin::createLayer()) addChild(overlay, kWinZ);
}

// Looks through `board`, which also holds lifted and falling balls, since they never leave their
// columns.
bool SortGame::anyBallDroppingBack() const {
    for (const std::vector<SortBall*>& balls : board)
        for (const SortBall* ball : balls)
            if (ball->isDroppingBack) return true;
    return false;
}

// The rules take the move back first, then the pictures are set in place without animation. With
// nothing to undo, the method ends before the sound and the lifted ball stays up.
void SortGame::menuUndoCallback(engine::MenuItem* sender) {
    (void)sender;
    // Nothing at all while a ball is still falling back into its box.
    if (!play_ || isMoving || anyBallDroppingBack()) return;
    const std::optional<SortUndo> undo = play_->undo();
    if (!undo) return;
    shell::GameModel::shareModel()->playEffect(kButtonSound);

    // Every ball placed here stops its running animation first, so none is drawn where it
    // no longer is.
    if (isLifted && liftedBall) {
        liftedBall->stopMotion();
        liftedBall->setZOrder(kLandedZ);
        // Must come before the loop below: the lifted ball is the top of its column only until
        // balls are taken from or returned to it.
        liftedBall->setPosition(
            placePoint(sourceIndex, static_cast<int>(column(sourceIndex).size()) - 1));
        isLifted = false;
    }
    const int from = undo->move.from;
    const int to = undo->move.to;
    // Popping the top ball first reverses the move exactly. A column A, B, C that gave away C and
    // then B gets B back first and then C, in slots 1 and 2.
    for (int i = 0; i < undo->move.count && !board[static_cast<size_t>(to)].empty(); ++i) {
        SortBall* ball = board[static_cast<size_t>(to)].back();
        board[static_cast<size_t>(to)].pop_back();
        board[static_cast<size_t>(from)].push_back(ball);
        ball->stopMotion();
        ball->setZOrder(kLandedZ);
        ball->setPosition(placePoint(from, static_cast<int>(column(from).size()) - 1));
    }
    const std::string count = std::to_string(play_->undoLeft());
    if (undoLabel) undoLabel->setText(count);
    if (undoPressedLabel) undoPressedLabel->setText(count);
}

void SortGame::menuPauseCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);
    // touchBegan refuses touches while this is set, and the disabled menu keeps undo and a second
    // pause from being pressed under the overlay.
    model->isSortPaused = true;
    if (engine::ButtonMenu* menu = buttonMenu()) menu->setEnabled(false);
    if (shell::PauseLayer* overlay = shell::PauseLayer::createLayer()) {
        overlay->mode = shell::PauseLayer::kModeSort;
        addChild(overlay, shell::PauseLayer::kZOrder);
    }
}

// Null when no child has the tag or it is not a button menu, so callers test the result.
engine::ButtonMenu* SortGame::buttonMenu() const {
    return dynamic_cast<engine::ButtonMenu*>(childByTag(kMenuTag));
}

}  // namespace sort
