/*
 * Draws the bird game's texts, score and end panel, driven by three calls: onGameStart,
 * onGamePlaying and onGameEnd. The end runs as a chain in which a stage starts the next from the
 * last step of its animation: blinkFullScreen, fadeInGameOver, jumpToScorePanel, fadeInRestartBtn,
 * refreshScoreCallback. showOverStatus has to fill finalScore, bestScore and isNewRecord before
 * that chain, because the later stages read them from the fields. scoreNode changes role on the
 * way, from the running score on the layer to the counted-up score on the panel.
 */
#include "games/flight/FlightStatusLayer.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/system/Random.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/flight/FlightAtlas.h"
#include "games/flight/FlightGameScene.h"
#include "games/flight/FlightNumber.h"
#include "games/flight/rules/FlightScore.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"

namespace flight {
namespace {

constexpr const char* kRunningDigits = "font";
constexpr const char* kPanelDigits = "number_score";

constexpr float kTextScale = 4;
constexpr float kBackScale = 3.8f;
constexpr float kScoreScale = 3.6f;
constexpr float kPanelScale = 3.6f;
constexpr float kButtonScale = 3.4f;
constexpr float kWhiteScale = 400;
// Everything else is added to the layer at the default order, so this one keeps the flash above
// it.
constexpr int kWhiteZ = 10000;
constexpr int kCountUpZ = 1;

void playEffect(const char* file) {
    shell::GameModel::shareModel()->playEffect(file);
}

// An atlas-frame button whose pressed look is the same frame raised by `raise` units.
engine::ImageButton* atlasButton(const char* frame, float raise, float scale,
                                 engine::MenuItem::Callback callback) {
    // A missing frame gives null instead of a button; the callers test for that and lay out the
    // rest without it.
    engine::Sprite* picture = atlasSprite(frame);
    if (!picture) return nullptr;
    engine::ImageButton* button =
        engine::ImageButton::create(picture, nullptr, nullptr, std::move(callback));
    if (!button) return nullptr;
    button->setPressedOffset({0, raise});
    button->setScale(scale);
    return button;
}

}  // namespace

FlightStatusLayer* FlightStatusLayer::create() {
    return engine::create<FlightStatusLayer>();
}

bool FlightStatusLayer::init() {
    finalScore = 0;
    bestScore = 0;
    isNewRecord = false;
    // The digit sets and the visible area have to be ready before showReadyStatus, which converts
    // a zero from the "font" set and places its nodes by origin and visibleSize.
    FlightNumber* numbers = FlightNumber::getInstance();
    numbers->loadNumber(kRunningDigits, "font_0%02d", 48);
    numbers->loadNumber(kPanelDigits, "number_score_%02d", 0);
    visibleSize = engine::ScreenRunner::instance().visibleSize();
    origin = engine::ScreenRunner::instance().visibleOrigin();
    showReadyStatus();
    loadWhiteSprite();
    return true;
}

void FlightStatusLayer::showReadyStatus() {
    const float W = visibleSize.width, H = visibleSize.height;
    const float cx = origin.x + W / 2;
    shell::GameModel* model = shell::GameModel::shareModel();

    scoreNode = FlightNumber::getInstance()->convert(kRunningDigits, 0, kDigitsCentred);
    if (scoreNode) {
        scoreNode->setPosition(cx, origin.y + 5 * H / 6);
        addChild(scoreNode);
        scoreNode->setOpacity(0);
        scoreNode->setVisible(false);
    }

    // The title shows on the first ready screen of a run only.
    const char* text = model->isFlightTitleShown ? "text_ready" : "title";
    // The flag lives in the shared model, so it outlasts this layer: after a restart the next
    // layer finds it set and shows "text_ready".
    model->isFlightTitleShown = true;
    readyText = atlasSprite(text);
    if (readyText) {
        readyText->setScale(kTextScale);
        readyText->setPosition(cx, origin.y + 2 * H / 3 + 256);
        addChild(readyText);
    }

    tutorialSprite = atlasSprite("tutorial");
    if (tutorialSprite) {
        tutorialSprite->setScale(kTextScale);
        tutorialSprite->setPosition(cx, origin.y + H / 2);
        addChild(tutorialSprite);
    }

    engine::ImageButton* back =
        atlasButton("button_resume", 2, kBackScale,
                    [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    if (back) {
        const engine::Size size = back->normalPicture()->contentSize();
        // Worked out from the unscaled picture: one 20 wide and 20 high puts the button 64 right
        // of the left edge and 62 below the top.
        back->setPosition(origin.x + 4 * size.width - 16, origin.y + H - 4 * size.height + 18);
        backMenu = engine::ButtonMenu::create({back});
        backMenu->setPosition(0, 0);
        addChild(backMenu);
    }
}

void FlightStatusLayer::loadWhiteSprite() {
    whiteSprite = atlasSprite("white");
    if (!whiteSprite) return;
    whiteSprite->setScale(kWhiteScale);
    whiteSprite->setOpacity(0);
    addChild(whiteSprite, kWhiteZ);
}

void FlightStatusLayer::menuBackCallback(engine::MenuItem*) {
    playEffect("sfx_click.mp3");
    ++shell::GameModel::shareModel()->returnCount;
    engine::ScreenRunner::instance().replace(shell::MainScene::createScene());
}

void FlightStatusLayer::onGameStart() {
    for (engine::Node* node :
         {static_cast<engine::Node*>(readyText), static_cast<engine::Node*>(tutorialSprite),
          static_cast<engine::Node*>(backMenu)})
        if (node) node->begin(engine::Fade::out(0.2));
    // The zero stays hidden: no score shows before the first point.
    if (scoreNode) scoreNode->begin(engine::Fade::in(0.4));
}

// Swaps the score node for a new one built from the new total. The first call also takes away the
// hidden zero, so the score appears with the first point.
void FlightStatusLayer::onGamePlaying(int score) {
    if (scoreNode) scoreNode->removeFromParent();
    const float W = visibleSize.width, H = visibleSize.height;
    // The pointer is overwritten even when convert gives null, so it does not keep the node just
    // removed.
    scoreNode = FlightNumber::getInstance()->convert(kRunningDigits, score, kDigitsCentred);
    if (!scoreNode) return;
    scoreNode->setScale(kScoreScale);
    scoreNode->setPosition(origin.x + W / 2, origin.y + 5 * H / 6);
    addChild(scoreNode);
}

void FlightStatusLayer::onGameEnd(int score, int oldBest) {
    shell::AdUser::sharedUser()->upLoadScore(score, shell::config::kLeaderboardFlight);
    showOverStatus(score, oldBest);
}

// Settles the results before the animation begins. A score of 12 over an old best of 9 gives best
// 12 and a record; 9 over 9 gives best 9 and no record, since a tie does not beat it.
void FlightStatusLayer::showOverStatus(int score, int oldBest) {
    const GameEnd end = gameEndFor(score, oldBest);
    finalScore = end.finalScore;
    bestScore = end.bestScore;
    isNewRecord = end.isNewRecord;
    // The pointer is cleared as well as the node removed, because refreshScoreExecutor uses it
    // again for the panel's digits.
    if (scoreNode) {
        scoreNode->removeFromParent();
        scoreNode = nullptr;
    }
    blinkFullScreen();
}

void FlightStatusLayer::blinkFullScreen() {
    // With no white picture there is no animation to carry the callback, so the next stage is
    // called directly; otherwise the game would end without its panel.
    if (!whiteSprite) {
        fadeInGameOver();
        return;
    }
    whiteSprite->cancelActions();
    whiteSprite->begin(engine::Chain::of(engine::Fade::in(0.1), engine::Fade::out(0.1),
                                         engine::Call::of([this] { fadeInGameOver(); })));
}

void FlightStatusLayer::fadeInGameOver() {
    const float W = visibleSize.width, H = visibleSize.height;
    engine::Sprite* gameOver = atlasSprite("text_game_over");
    // The same fallback: without the text the panel comes at once.
    if (!gameOver) {
        jumpToScorePanel();
        return;
    }
    gameOver->setScale(kTextScale);
    gameOver->setPosition(origin.x + W / 2, origin.y + 2 * H / 3 + 256);
    addChild(gameOver);
    // Fading in what is already opaque only waits: the text shows at once.
    gameOver->begin(
        engine::Chain::of(engine::Fade::in(0.5), engine::Call::of([this] { jumpToScorePanel(); })));
}

void FlightStatusLayer::jumpToScorePanel() {
    const float W = visibleSize.width, H = visibleSize.height;
    const float cx = origin.x + W / 2;
    scorePanel = atlasSprite("score_panel");
    if (!scorePanel) return;
    const engine::Size panelSize = scorePanel->contentSize();
    scorePanel->setScale(kPanelScale);
    // Starts out of sight, its centre four picture heights below the bottom edge, while at scale
    // 3.6 the panel reaches only 1.8 above its centre. The move at the end brings it to 146 above
    // the middle.
    scorePanel->setPosition(cx, origin.y - 4 * panelSize.height);
    addChild(scorePanel);

    engine::Node* best =
        FlightNumber::getInstance()->convert(kPanelDigits, bestScore, kDigitsRightAligned);
    if (best) {
        // Children of the panel are placed in its unscaled picture units and grow with it. The
        // anchor is the number's right edge, so longer numbers extend to the left.
        best->setAnchor({1, 1});
        best->setPosition(panelSize.width - 28, 48);
        scorePanel->addChild(best);
    }

    // getMedalsName also creates blinkSprite, so it has to run before the medal takes the sparkle
    // as a child. The name is empty for a score of 0 or less, and then no medal is added.
    const std::string medalName = getMedalsName();
    if (!medalName.empty()) {
        if (engine::Sprite* medal = atlasSprite(medalName)) {
            if (blinkSprite) medal->addChild(blinkSprite);
            medal->setPosition(54, 58);
            scorePanel->addChild(medal);
        }
    }

    // The mark is a child of the best score's node, so it needs that node and moves with it.
    if (isNewRecord && best) {
        if (engine::Sprite* mark = atlasSprite("new")) {
            mark->setPosition(-16, 10);
            best->addChild(mark);
        }
    }

    scorePanel->cancelActions();
    playEffect("sfx_swooshing.mp3");
    scorePanel->begin(engine::Chain::of(
        engine::EaseOutExpo::of(engine::Move::to(0.8, {cx, origin.y + H / 2 + 146})),
        engine::Call::of([this] { fadeInRestartBtn(); })));
}

std::string FlightStatusLayer::getMedalsName() {
    setBlinkSprite();
    return medalFrameName(finalScore);
}

void FlightStatusLayer::setBlinkSprite() {
    blinkSprite = atlasSprite("blink_00");
    if (!blinkSprite) return;
    std::vector<engine::Strong<engine::SpriteFrame>> frames;
    // The frames run up and back, so a pass ends on the picture it began with; one missing from
    // the atlas is left out.
    for (int i : {0, 1, 2, 2, 1, 0})
        if (engine::SpriteFrame* frame = atlasFrame(engine::formatBounded(32, "blink_%02d", i)))
            frames.emplace_back(frame);
    // The loop has no end of its own; holding the layer weakly makes the callback do nothing once
    // the layer is gone.
    engine::Weak<FlightStatusLayer> self(this);
    blinkSprite->begin(engine::LoopForever::of(
        engine::Chain::of(engine::Flipbook::of(std::move(frames), 0.1), engine::Call::of([self] {
                              if (FlightStatusLayer* layer = self.get()) layer->blinkAction();
                          }))));
}

// Moves the sparkle to a random point of the medal after each pass through its frames. The parent
// is the medal that jumpToScorePanel attached it to. The size check keeps the remainders from
// dividing by zero, also for a size that truncates to 0.
void FlightStatusLayer::blinkAction() {
    if (!blinkSprite) return;
    engine::Node* medal = blinkSprite->parent();
    if (!medal) return;
    const engine::Size size = medal->contentSize();
    const int width = int(size.width), height = int(size.height);
    if (width <= 0 || height <= 0) return;
    blinkSprite->setPosition(float(engine::random::rand() % width),
                             float(engine::random::rand() % height));
}

void FlightStatusLayer::fadeInRestartBtn() {
    const float W = visibleSize.width, H = visibleSize.height;
    const float cx = origin.x + W / 2;
    engine::Node* container = engine::Node::create();

    engine::ImageButton* play =
        atlasButton("button_play", 4, kButtonScale,
                    [this](engine::MenuItem* sender) { menuRestartCallback(sender); });
    engine::ImageButton* board =
        atlasButton("button_score", 4, kButtonScale,
                    [this](engine::MenuItem* sender) { menuScoreCallback(sender); });
    engine::ImageButton* rate =
        atlasButton("button_rate", 2, kButtonScale,
                    [this](engine::MenuItem* sender) { menuRateCallback(sender); });
    const float playY = origin.y + 2 * H / 7 + 164;
    if (play) {
        const float w = play->normalPicture()->contentSize().width;
        // Play and leaderboard stand 1.8 picture widths left and right of the middle. With
        // pictures 50 wide the centres are 180 apart and the buttons, drawn at 3.4, are 170 wide,
        // which leaves 10 between them.
        play->setPosition(cx - 4 * w * 0.9f * 0.5f, playY);
    }
    if (board) {
        const float w = board->normalPicture()->contentSize().width;
        board->setPosition(cx + 4 * w * 0.9f * 0.5f, playY);
    }
    if (rate) {
        const float h = rate->normalPicture()->contentSize().height;
        // Placed by its own height: a picture 30 high puts the centre 108 plus 48, so 156, under
        // the other two.
        rate->setPosition(cx, playY - 4 * h * 0.9f - 48);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    for (engine::ImageButton* button : {play, board, rate})
        if (button) menu->addItem(button);
    menu->setPosition(0, 0);
    container->addChild(menu);
    addChild(container);
    container->begin(engine::Chain::of(engine::Fade::in(0.1),
                                       engine::Call::of([this] { refreshScoreCallback(); })));
}

void FlightStatusLayer::menuRestartCallback(engine::MenuItem*) {
    playEffect("sfx_click.mp3");
    // If the scene cannot be created, the end panel stays and the button can be pressed again.
    if (FlightGameScene* scene = engine::create<FlightGameScene>())
        engine::ScreenRunner::instance().replace(scene, engine::Transition::fade(1.0));
}

void FlightStatusLayer::menuScoreCallback(engine::MenuItem*) {
    playEffect("sfx_click.mp3");
    shell::AdUser::sharedUser()->showLeaderboard();
}

void FlightStatusLayer::menuRateCallback(engine::MenuItem*) {
    playEffect("sfx_click.mp3");
    shell::AdUser::sharedUser()->openURL(shell::config::kStorePage);
}

// Starts the count from 0, one number every 0.1 seconds, then counts this game for the
// interstitial. flightOverCount is changed in place in the model, so the cadence carries over from
// one game to the next.
void FlightStatusLayer::refreshScoreCallback() {
    countUp = 0;
    engine::Scheduler::instance().every(this, &FlightStatusLayer::refreshScoreExecutor, 0.1);
    shell::GameModel* model = shell::GameModel::shareModel();
    if (countGameForInterstitial(model->flightOverCount, finalScore))
        shell::AdUser::sharedUser()->showIntersAd();
}

// Shows countUp on the panel and moves it on by one. For a final score of 3 the calls show 0, 1, 2
// and 3, and the fourth cancels the timer; a score of 0 shows its zero and cancels at the first
// call.
void FlightStatusLayer::refreshScoreExecutor(float) {
    if (!scorePanel) return;
    // The previous number is found by its tag and removed first, or the digits would pile up on
    // each other.
    if (scorePanel->childByTag(kCountUpTag)) scorePanel->removeChildByTag(kCountUpTag);
    scoreNode = FlightNumber::getInstance()->convert(kPanelDigits, countUp, kDigitsRightAligned);
    if (scoreNode) {
        scoreNode->setAnchor({1, 0});
        scoreNode->setPosition(scorePanel->contentSize().width - 28, 70);
        scorePanel->addChild(scoreNode, kCountUpZ, kCountUpTag);
    }
    // The last value stays.
    const bool done = countUp >= finalScore;
    // The test above comes before the increment; the other way round the timer would stop one
    // short of the final score.
    ++countUp;
    if (done) engine::Scheduler::instance().cancel(this, &FlightStatusLayer::refreshScoreExecutor);
}

}  // namespace flight
