/*
 * Runs the end of a game in two stages on one dimming layer. Initialisation starts the first
 * stage, whose action chain removes its own panel and then calls the second, which reads the score
 * and high score from the shared GameModel and lays out the result. Positions there depend on each
 * other from the top down: title, then score, then high score row, so the order of the steps
 * matters. Language decides the texts, the font files and a last vertical shift. The replay button
 * leaves the layer by replacing the whole scene.
 */
#include "games/hex/HexOver.h"

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/hex/HexGame.h"
#include "games/hex/HexLayout.h"
#include "games/hex/rules/HexScoreText.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/ShellConfig.h"

namespace hex {
namespace {

constexpr float kFontSize = 92;
constexpr engine::Color kTitleColor{60, 60, 60};
constexpr engine::Color kScoreColor{30, 30, 30};
constexpr float kHighScale = 0.45f;
constexpr float kIconScale = 0.4f;
constexpr float kHighRowFactor = 0.85f;
constexpr float kReplayScale = 0.75f;
constexpr double kRiseSeconds = 0.25;
constexpr double kRestSeconds = 1.0;
constexpr double kAdDelay = 0.1;

// `fontKey` is a language key, not a file name: the font file is looked up like any other text, so
// it can differ by language. The result may be null, and callers test it before placing or adding
// the label.
engine::TextLabel* panelText(std::string_view text, const std::string& fontKey,
                             engine::Color color) {
    engine::TextStyle style{.fontFile = shell::Language::getStringByKey(fontKey),
                            .fontSize = kFontSize};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (label) label->setColor(color);
    return label;
}

// Accepts null so that the language shifts below need no test for labels or icons that could not
// be created. Y grows upwards, hence the subtraction.
void moveDown(engine::Node* node, float by) {
    if (node) node->setPosition(node->position() - engine::Vec2{0, by});
}

bool isChinese() {
    return shell::GameModel::shareModel()->languageCode == shell::kLanguageChinese;
}

}  // namespace

HexOver* HexOver::createLayer() {
    return create();
}

HexOver* HexOver::create() {
    return engine::create<HexOver>();
}

bool HexOver::init() {
    if (!initWithColor(engine::Color{0, 0, 0}, kDimOpacity)) return false;
    hintOver(engine::ScreenRunner::instance().visibleSize());
    return true;
}

void HexOver::hintOver(engine::Size visible) {
    engine::Sprite* hint = engine::Sprite::createFromFrameName("hex_hint.png");
    if (!hint) {
        // Without its picture the game-over panel is skipped, not the result.
        gameOver(visible);
        return;
    }
    const engine::Size box = hint->contentSize();
    // Starts a full panel height below the bottom edge, so the rise begins out of sight.
    hint->setPosition(visible.width / 2, -box.height);
    addChild(hint);

    engine::TextLabel* title =
        panelText(shell::Language::getStringByKey("hex_over"), "hex_hint_font", kTitleColor);
    engine::TextLabel* text =
        panelText(shell::Language::getStringByKey("hex_hint"), "hex_hint_font", kTitleColor);
    if (title) {
        // Title and text are children of the panel, so these offsets count from the panel's own
        // middle and both ride along as it moves.
        title->setPosition(box.width / 2, box.height / 2 + 42);
        hint->addChild(title);
    }
    if (text) {
        text->setPosition(box.width / 2, box.height / 2 - 48);
        text->setScale(0.5f);
        hint->addChild(text);
    }
    if (isChinese()) {
        moveDown(title, 6);
        moveDown(text, 6);
    }
    // The result stage begins 0.25 + 1.0 = 1.25 seconds after the chain starts. `visible` is
    // captured by value because this function has long returned by then.
    hint->begin(engine::Chain::of(
        engine::Move::to(kRiseSeconds, {visible.width / 2, visible.height / 2}),
        engine::Wait::of(kRestSeconds), engine::Call::of([this, visible](engine::Node* panel) {
            panel->removeFromParent();
            gameOver(visible);
        })));
}

void HexOver::gameOver(engine::Size visible) {
    shell::GameModel* model = shell::GameModel::shareModel();
    // Sent before any picture or label is made, so a missing asset cannot keep the score from
    // being submitted.
    shell::AdUser::sharedUser()->upLoadScore(model->hexScore, shell::config::kLeaderboardHex);

    panel_ = engine::Sprite::createFromFrameName("hex_over.png");
    // An empty sprite still gives the labels and the replay button a parent, and `box` is then
    // taken from it.
    if (!panel_) panel_ = engine::Sprite::createEmpty();
    panel_->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel_);
    const engine::Size box = panel_->contentSize();

    engine::TextLabel* title =
        panelText(shell::Language::getStringByKey("hex_score"), "hex_hint_font", kTitleColor);
    // Without a title the score is measured from the panel's top edge instead.
    float titleY = box.height;
    if (title) {
        // A title 100 high ends up 0.85 * 100 + 8 = 93 below the panel's top edge.
        titleY = box.height - 0.85f * title->contentSize().height - 8;
        title->setPosition(box.width / 2, titleY);
        panel_->addChild(title);
    }
    scoreLabel_ = panelText(groupedNumber(model->hexScore), "hex_over_font", kScoreColor);
    // These defaults keep the high score row placeable when the score label is missing. With
    // titleY 500 and a score 100 high, scoreY is 500 - 100 - 24 = 376 and the row below goes to
    // 376 - 75 = 301.
    float scoreY = titleY;
    float scoreHeight = 0;
    if (scoreLabel_) {
        scoreHeight = scoreLabel_->contentSize().height;
        scoreY = titleY - scoreHeight - 24;
        scoreLabel_->setPosition(box.width / 2, scoreY);
        panel_->addChild(scoreLabel_);
    }
    highLabel_ = panelText(groupedNumber(model->hexHigh), "hex_over_font", kTitleColor);
    if (highLabel_) {
        highLabel_->setScale(kHighScale);
        highLabel_->setPosition(0.52f * box.width, scoreY - 0.75f * scoreHeight);
        panel_->addChild(highLabel_);
    }
    highIcon_ = engine::Sprite::createFromFrameName("hex_high.png");
    if (highIcon_) {
        highIcon_->setScale(kIconScale);
        highIcon_->setColor(kTitleColor);
        // The icon is centred on the label's left end, judged by its content width; without a
        // label it takes the spot the label would have had.
        const float highX = highLabel_ ? highLabel_->position().x : 0.52f * box.width;
        const float highWidth = highLabel_ ? highLabel_->contentSize().width : 0;
        highIcon_->setPosition(highX - highWidth / 2, scoreY - 0.75f * scoreHeight + 6);
        panel_->addChild(highIcon_);
    }
    HexHighRow places;
    // When highRowPlaces succeeds, its positions replace the ones just set; otherwise those stand.
    // It works from the score label's position, so it has to run before the language shift moves
    // that label.
    if (scoreLabel_ && highRowPlaces(model->hexHigh, scoreLabel_->position(), scoreHeight,
                                     kHighRowFactor, places)) {
        if (highLabel_) highLabel_->setPosition(places.label);
        if (highIcon_) highIcon_->setPosition(places.icon);
    }

    // The button takes a separate node for each state, so the same picture is loaded twice and
    // only the pressed one is tinted.
    engine::Sprite* normal = engine::Sprite::createFromFile("hex_replay.png");
    engine::Sprite* pressed = engine::Sprite::createFromFile("hex_replay.png");
    if (pressed) pressed->setColor(kTitleColor);
    if (engine::ImageButton* replay = engine::ImageButton::create(
            normal, pressed, nullptr, [this](engine::MenuItem* s) { menuReplayCallback(s); })) {
        replay->setPosition(box.width / 2, replay->contentSize().height / 2 + 12);
        replay->setScale(kReplayScale);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({replay});
        menu->setPosition(0, 0);
        panel_->addChild(menu);
    }

    // The play screen's buttons stay usable above the overlay: home instead of pause.
    if (engine::Node* screen = parent()) {
        if (engine::Node* menu = screen->childByName(HexGame::kMenuName))
            menu->setZOrder(kLiftedMenuZOrder);
        // The menu is found by name under whatever parent there is, but the two buttons exist only
        // on a HexGame, so another kind of parent keeps its own as they are.
        if (auto* game = dynamic_cast<HexGame*>(screen)) {
            if (game->homeButton()) game->homeButton()->setVisible(true);
            if (game->pauseButton()) game->pauseButton()->setVisible(false);
        }
    }

    // Shifts come last so they apply whichever way the high score row was placed. Label and icon
    // move by the same amount to stay aligned, and further than the score: the gap grows by 24 -
    // 16 = 8 for Chinese and by 12 - 6 = 6 otherwise.
    if (isChinese()) {
        if (title) title->setScale(0.85f);
        moveDown(title, 16);
        moveDown(scoreLabel_, 16);
        moveDown(highIcon_, 24);
        moveDown(highLabel_, 24);
    } else {
        moveDown(title, 6);
        moveDown(scoreLabel_, 6);
        moveDown(highIcon_, 12);
        moveDown(highLabel_, 12);
    }

    // The short wait lets the result panel appear before the ad is requested.
    panel_->begin(engine::Chain::of(engine::Wait::of(kAdDelay), engine::Call::of([] {
                                        shell::AdUser::sharedUser()->showIntersAd();
                                    })));
}

void HexOver::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    // If no new scene can be made, the finished game and this overlay stay on screen.
    if (HexGame* game = HexGame::createScene()) engine::ScreenRunner::instance().replace(game);
}

}  // namespace hex
