/*
 * Shows one level of the pin game and feeds it touches and frames; the rules themselves live in
 * play_, a PinPlay. init builds the circle's pins and the waiting queue, a touch asks play_ to
 * shoot, and onFrame advances play_ and then brings the sprites into line with it. pinQueue keeps
 * its pins in shooting order for the whole level and is indexed by shotIndex(), while circlePins
 * follows the order of play_->circle(). When play_ reports the end, the result goes to the
 * GameModel, an animation runs and leave() replaces the screen with the title.
 */
#include "games/pin/PinGame.h"

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "games/pin/PinMain.h"
#include "games/pin/rules/PinProgress.h"
#include "games/pin/rules/PinTables.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/ShellConfig.h"

namespace pin {
namespace {

constexpr engine::Color kCream{254, 252, 228};
constexpr engine::Color kLostTint{250, 45, 30};
constexpr engine::Color kWonTint{85, 235, 5};
constexpr const char* kFont = "Roman.ttf";
constexpr float kNumberSize = 108;
constexpr float kQueueNumberSize = 42;
// Added to the height of the circle's centre to place the countdown.
constexpr float kCountdownAbove = 596;
// Length of the slide to the title only; the closing animation has run before it starts.
constexpr double kLostLeaveSeconds = 0.1;
constexpr double kWonLeaveSeconds = 0.15;

// Can return null. Each caller tests the result, so the screen goes on without that text.
engine::TextLabel* makeLabel(const std::string& text, float size, engine::Color color) {
    engine::TextStyle style{.fontFile = kFont, .fontSize = size};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (label) label->setColor(color);
    return label;
}

std::string numberText(int n) {
    return engine::formatBounded(32, "%d", n);
}

std::string countdownText(int seconds) {
    return engine::formatBounded(32, "%ds", seconds);
}

}  // namespace

PinGame* PinGame::createScene() {
    return engine::create<PinGame>();
}

PinGame::~PinGame() = default;

bool PinGame::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    shell::GameModel* model = shell::GameModel::shareModel();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    const engine::SpriteFrame* line = frames.frame("pin_line.png");
    // Tested before anything is counted or built. A failed start leaves pinPlayCount alone, and
    // the sprites below are made from frames known to exist.
    if (!line || !frames.frame("pin_circle.png") || !frames.frame("pin_round.png")) {
        engine::log(engine::LogLevel::Error, "game", "pin circle: the pin pictures are missing");
        return false;
    }
    // queuePlace spaces the queue by this height, so it has to be set before drawLine runs.
    lineHeight = line->size().height;

    model->pinPlayCount += 1;
    // A stored level outside the tables (a damaged or edited store) is played, and kept, as
    // the nearest level the tables have.
    level = clampPinLevel(model->pinCurrLevel);
    if (level != model->pinCurrLevel) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "pin circle: stored level %d is outside the tables; level %d is played",
                     static_cast<int>(model->pinCurrLevel), level);
        model->pinCurrLevel = level;
    }

    background = engine::ColorLayer::create(kCream, 255);
    if (background) addChild(background);

    circle = engine::Sprite::createFromFrameName("pin_round.png");
    circle->setPosition(visible.width / 2, kCircleHeight * visible.height);
    addChild(circle, kCircleZ);
    if (engine::TextLabel* number = makeLabel(numberText(level), kNumberSize, kCream)) {
        const engine::Size size = circle->contentSize();
        number->setPosition(size.width / 2, size.height / 2);
        circle->addChild(number);
    }

    // Must come before initCircle and drawLine: both take their counts from the level row, and
    // initCircle reads the rotations from play_.
    play_.emplace(pinLevelRow(level));
    initCircle(play_->level().count2);
    drawLine(play_->level().count1);

    // Other level types leave timeLabel null, which is why onFrame tests it before setting the
    // text.
    if (pinCountsDown(play_->level().type)) {
        timeLabel =
            makeLabel(countdownText(play_->level().time), kNumberSize, engine::Color::black());
        if (timeLabel) {
            timeLabel->setPosition(visible.width / 2,
                                   kCircleHeight * visible.height + kCountdownAbove);
            addChild(timeLabel, kCircleZ, "time");
        }
    }
    // The rules' timers run on this screen's frames.
    setFrameUpdates(true);

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

engine::Vec2 PinGame::circleCentre() const {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    return {visible.width / 2, kCircleHeight * visible.height};
}

engine::Vec2 PinGame::queuePlace(int place) const {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    // Place 0 is at mid-height and higher places go down from there in equal steps of
    // kQueueSpacing line heights.
    return {visible.width / 2,
            visible.height / 2 - kQueueSpacing * lineHeight * static_cast<float>(place)};
}

// With the anchor at the top, a pin put at the circle's centre hangs down from it, and its
// rotation alone swings the head round the circle. Returns null when either sprite cannot be made.
engine::Sprite* PinGame::makePin() const {
    engine::Sprite* line = engine::Sprite::createFromFrameName("pin_line.png");
    engine::Sprite* head = engine::Sprite::createFromFrameName("pin_circle.png");
    if (!line || !head) return nullptr;
    // Anchored at the middle of its top edge, the head at the middle of the bottom edge.
    line->setAnchor({0.5f, 1});
    head->setPosition(line->contentSize().width / 2, 0);
    line->addChild(head);
    return line;
}

void PinGame::initCircle(int count) {
    // Appends in index order, because showCircle gives circlePins[i] the rotation circle()[i].
    for (int i = 0; i < count && i < static_cast<int>(play_->circle().size()); ++i) {
        engine::Sprite* pin = makePin();
        if (!pin) return;
        pin->setPosition(circleCentre());
        pin->setRotation(play_->circle()[static_cast<size_t>(i)]);
        addChild(pin, kPinZ);
        circlePins.append(pin);
    }
}

void PinGame::drawLine(int count) {
    // The level's count is limited to the places the queue has.
    count = std::clamp(count, 0, kPinQueuePlaces);
    for (int a = 0; a < count; ++a) {
        engine::Sprite* pin = makePin();
        if (!pin) return;
        pin->setOpacity(0);  // only the numbered head shows while it waits
        pin->setPosition(queuePlace(a));
        // makePin adds the head as the only child, so the front child is the head.
        engine::Node* head = pin->children().front();
        if (engine::TextLabel* number =
                makeLabel(numberText(count - a), kQueueNumberSize, kCream)) {
            // A child's position is relative to its parent, so half the head's size is its middle.
            number->setPosition(head->contentSize().width / 2, head->contentSize().height / 2);
            head->addChild(number);
        }
        addChild(pin, kPinZ);
        pinQueue.push_back(pin);
    }
}

bool PinGame::touchBegan(const engine::Touch& touch) {
    (void)touch;
    // shoot() decides whether a pin may go now. On a refusal nothing moves and the touch is not
    // taken.
    if (!play_ || !play_->shoot()) return false;
    // Read after shoot(), so that shotIndex() names the pin just sent.
    engine::Sprite* pin = pinQueue[static_cast<size_t>(play_->shotIndex())];
    shell::GameModel::shareModel()->playEffect("pin_move.mp3");
    pin->begin(moveAction(play_->level().speed, circleCentre()));
    resetLinePosition(play_->level().count1);
    return true;
}

void PinGame::touchMoved(const engine::Touch& touch) {
    (void)touch;
}

void PinGame::touchEnded(const engine::Touch& touch) {
    (void)touch;
}

engine::Strong<engine::Action> PinGame::moveAction(double seconds, engine::Vec2 target) {
    // The landing itself is the rules' (the same frame as the move's end): see `onFrame`.
    return engine::Move::to(seconds, target);
}

void PinGame::resetLinePosition(int count1) {
    const int shot = play_->shotIndex();
    // Each pin still waiting moves up to fill the gap. After shot 2, pin 3 goes to place 0 and pin
    // 4 to place 1.
    for (int j = shot + 1; j < count1 && j < static_cast<int>(pinQueue.size()); ++j)
        pinQueue[static_cast<size_t>(j)]->begin(
            engine::Move::to(kRiseSeconds, queuePlace(j - shot - 1)));
}

bool PinGame::isGameOver() const {
    for (float r : play_->circle())
        if (PinPlay::hits(r)) return true;
    return false;
}

void PinGame::onFrame(float dt) {
    // After the end the rules' timers stand still; a pin still in flight lands, though.
    if (!play_ || leaving) return;
    // Taken before the advance, so the frame that ends the game still shows its final rotations.
    // Later frames must not, since they would fight the turning in overAction.
    const bool wasOver = play_->over();
    PinFrame frame;
    play_->advanceFrame(dt, &frame);
    // Landing comes before the end is handled: gameOver and gameWon animate circlePins, and
    // landed() is what adds the last pins to it.
    if (frame.landed) landed();
    if (!wasOver) showCircle();
    if (frame.countdownTicked && timeLabel) timeLabel->setText(countdownText(play_->countdown()));
    if (frame.ended) {
        if (play_->phase() == PinPhase::Won)
            gameWon();
        else
            gameOver();
    }
}

void PinGame::showCircle() {
    const std::vector<float>& rotations = play_->circle();
    // Stops at the shorter list. After a collision circlePins also holds pins that were still
    // waiting, so the lengths may differ.
    for (size_t i = 0; i < rotations.size() && i < circlePins.size(); ++i)
        circlePins.at(i)->setRotation(rotations[i]);
}

void PinGame::landed() {
    engine::Sprite* pin = pinQueue[static_cast<size_t>(play_->shotIndex())];
    // The line was invisible while the pin waited; from the landing on it shows.
    pin->setOpacity(255);
    // The time ran out while this pin was in flight. It is left out of circlePins, so the loss
    // animation does not take it along.
    if (play_->loss() == PinLoss::Countdown) return;  // it decides nothing
    // Sets the exact centre rather than relying on where the move action stands in this frame.
    pin->setPosition(circleCentre());
    if (play_->loss() == PinLoss::Collision) {
        // The shot pin and every one still waiting take part in the loss.
        for (size_t j = static_cast<size_t>(play_->collisionIndex()); j < pinQueue.size(); ++j)
            circlePins.append(pinQueue[j]);
        return;
    }
    // A new pin points straight down, the side it was shot from. It goes at the end of circlePins
    // so that the earlier pins keep their indices.
    pin->setRotation(0);
    circlePins.append(pin);
}

// pinCurrLevel is not touched, so the same level is played next time.
void PinGame::gameOver() {
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("pin_over.mp3");
    model->pinResult = kPinResultLost;
    if (background) background->setColor(kLostTint);
    circle->begin(overAction(1));
    // Every node gets an action of its own from overAction.
    for (size_t i = 0; i < circlePins.size(); ++i) circlePins.at(i)->begin(overAction(1));
    // Every part of the animation takes as long: the circle's end leads to the title.
    circle->begin(engine::Chain::of(engine::Wait::of(overAction(1)->duration()),
                                    engine::Call::of([this] { leave(kLostLeaveSeconds); })));
}

void PinGame::gameWon() {
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("pin_win.mp3");
    model->pinResult = kPinResultWon;
    if (background) background->setColor(kWonTint);
    // Uses the level just played and the old maximum, so it comes before both model fields are
    // overwritten.
    const PinWin win = pinWin(level, model->pinMaxLevel);
    model->pinCurrLevel = win.nextLevel;
    model->pinMaxLevel = win.maxLevel;
    shell::AdUser::sharedUser()->upLoadScore(win.postedScore, shell::config::kLeaderboardPin);
    for (size_t i = 0; i < circlePins.size(); ++i) circlePins.at(i)->begin(wonAction());
    // The circle itself only waits here, for the 0.2 + 0.25 = 0.45 seconds the pins' animation
    // takes, and then leaves.
    circle->begin(engine::Chain::of(engine::Wait::of(wonAction()->duration()),
                                    engine::Call::of([this] { leave(kWonLeaveSeconds); })));
}

// Lasts 0.1 + 0.1 + 0.25 + 0.2 + 0.1 = 0.75 seconds, as the paired steps run side by side. The two
// moves cancel out, so each node ends where it began, turned to 0 and at scale 1.
engine::Strong<engine::Action> PinGame::overAction(float scale) {
    const float H = engine::ScreenRunner::instance().visibleSize().height;
    return engine::Chain::of(
        engine::Together::of(engine::Scale::to(0.1, 1.5f * scale),
                             engine::Move::by(0.1, {0, 0.2f * H})),
        engine::Together::of(engine::Scale::to(0.1, scale), engine::Move::by(0.1, {0, -0.2f * H})),
        engine::Wait::of(0.25), engine::Turn::to(0.2, 0), engine::Scale::to(0.1, 1, 1));
}

engine::Strong<engine::Action> PinGame::wonAction() {
    return engine::Chain::of(engine::Scale::to(0.2, 1, 3.5f), engine::Wait::of(0.25));
}

// The flag lets the screen be replaced once only, and it also stops onFrame from driving play_
// during the slide.
void PinGame::leave(double seconds) {
    if (leaving) return;
    leaving = true;
    if (PinMain* title = PinMain::createScene())
        engine::ScreenRunner::instance().replace(title,
                                                 engine::Transition::slideFromRight(seconds));
}

}  // namespace pin
