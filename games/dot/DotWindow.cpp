/*
 * Shows the result of a game and, after a win, records it. `build` slides a panel in and takes one
 * of two branches: a win gets its score, stars, next and replay, a loss gets a hint, replay, back
 * and an ad offer. The win is written to the model by `storeWin` while the window is being built,
 * so the buttons already find `dotCurrLevel` stepped on. Next, replay and back replace the whole
 * screen, and the model is what carries the level over to it.
 */
#include "games/dot/DotWindow.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/dot/DotGame.h"
#include "games/dot/DotMenu.h"
#include "games/dot/rules/DotLevel.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace dot {
namespace {

constexpr engine::Color kBackdrop{0, 0, 0};
constexpr uint8_t kBackdropOpacity = 120;
constexpr engine::Color kDark{80, 80, 80};
constexpr engine::Color kGold{250, 190, 30};
constexpr engine::Color kNext{120, 195, 150};
constexpr engine::Color kNextPressed{80, 160, 115};
constexpr engine::Color kGet{110, 170, 230};
constexpr engine::Color kGetPressed{60, 150, 230};
constexpr engine::Color kPressedGrey{180, 180, 180};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

engine::TextLabel* text(const std::string& value, float size, const char* font = "heiti_s.ttf") {
    engine::TextStyle style{.fontFile = font, .fontSize = size};
    style.align = engine::TextAlign::Center;
    return engine::TextLabel::create(value, style);
}

// A plate button with a white text on it: the plate and the text side by side in one node, so
// that the plate's tint does not colour the text.
engine::Node* plate(engine::Color colour, const std::string& caption) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName("dot_windowItem.png");
    if (!picture) return nullptr;
    picture->setColor(colour);
    const engine::Size size = picture->contentSize();
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(size);
    picture->setPosition(size.width / 2, size.height / 2);
    holder->addChild(picture);
    if (engine::TextLabel* label = text(caption, 80)) {
        label->setScale(0.65f);
        label->setPosition(size.width / 2, size.height / 2 + 4);
        holder->addChild(label);
    }
    return holder;
}

// Gives the pressed look of a picture button. A missing frame comes back as null for the button's
// `create` to deal with.
engine::Sprite* tinted(const char* frame, engine::Color colour) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName(frame);
    if (picture) picture->setColor(colour);
    return picture;
}

// `createScene` takes no level, so `dotCurrLevel` must be right before this call. If no game can
// be made, the present screen stays.
void playAgain() {
    if (DotGame* game = DotGame::createScene()) engine::ScreenRunner::instance().replace(game);
}

}  // namespace

// Every failure in `build` comes before the win is stored, so a null result means that the model's
// stars and levels were left alone.
DotWindow* DotWindow::create(bool won, int score, int starScale) {
    DotWindow* window = engine::create<DotWindow>();
    if (window && !window->build(won, score, starScale)) return nullptr;
    return window;
}

// A stored 0 marks a level not won yet, and only such a win opens one more level. With level 4 at
// 0 stars, a win with 2 stores 2, adds one to `dotLevel` and makes 5 the current level. A later
// win with 3 raises the stars and one with 1 leaves them; neither opens anything, yet both step
// the current level on.
void DotWindow::storeWin(int stars) {
    shell::GameModel* m = model();
    // Clamped first, because the value is used as an index into `dotStar`.
    const int level = clampDotLevel(m->dotCurrLevel);
    if (m->dotStar[level] == 0) {
        m->dotStar[level] = stars;
        if (m->dotLevel < kDotTableSize - 1) m->dotLevel += 1;
    } else if (m->dotStar[level] < stars) {
        m->dotStar[level] = stars;
    }
    // The step stops at the last entry of the table, so the current level stays a valid index.
    m->dotCurrLevel = std::min(level + 1, kDotTableSize - 1);
}

// Only a missing base layer or panel frame fails the window; labels, stars and buttons that cannot
// be made are left out.
bool DotWindow::build(bool won, int score, int starScale) {
    if (!initWithColor(kBackdrop, kBackdropOpacity)) return false;
    won_ = won;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* m = model();
    // Taken before `storeWin` moves `dotCurrLevel` on, or the window would name the following
    // level. Levels count from 0, so 4 is shown as 5.
    const int levelShown = m->dotCurrLevel + 1;

    engine::Sprite* panel = engine::Sprite::createFromFrameName("dot_window.png");
    if (!panel) return false;
    const engine::Size ps = panel->contentSize();
    const float pw = ps.width;
    const float ph = ps.height;
    // Starts just outside the right edge, runs past the middle and comes back to it. On a screen
    // 1080 wide a panel of 900 goes from 1530 to 450, 572 and 540 in 0.55 seconds.
    panel->setPosition(W + pw / 2, H / 2);
    addChild(panel);
    panel->begin(engine::Chain::of(engine::Move::to(0.25, {pw / 2, H / 2}),
                                   engine::Move::to(0.15, {W / 2 + 32, H / 2}),
                                   engine::Move::to(0.15, {W / 2, H / 2}), engine::Call::of([] {
                                       // Asked for once the panel has come to rest, and only when
                                       // `dotPlayCount` is even, 0 included.
                                       if (model()->dotPlayCount % 2 == 0)
                                           shell::AdUser::sharedUser()->showIntersAd();
                                   })));

    const char* titleKey = won ? "dot_won_title" : "dot_over_title";
    if (engine::TextLabel* title = text(shell::Language::getStringByKey(titleKey), 80)) {
        title->setScale(0.9f);
        title->setColor(kDark);
        title->setPosition(pw / 2, ph - 82);
        panel->addChild(title, 2);
    }
    std::vector<engine::MenuItem*> buttons;
    if (won) {
        stars_ = DotPlay::starsFor(score, starScale);
        const std::string level = engine::formatLocalized(
            64, shell::Language::getStringByKey("dot_won_level"), {levelShown});
        if (engine::TextLabel* label = text(level, 80)) {
            label->setScale(0.6f);
            label->setColor(kDark);
            label->setPosition(pw / 2, 300);
            panel->addChild(label, 2);
        }
        if (engine::TextLabel* points = text(std::to_string(score), 98, "lato.ttf")) {
            points->setColor(kDark);
            points->setPosition(pw / 2, 420);
            panel->addChild(points, 2);
        }
        // Stars: the middle one larger; the left fills first.
        const float s = 180 * 0.65f;
        // With `s` at 117 the outer stars stand 0.7 * 117 + 16 = 97.9 to each side of the middle
        // one and 12 lower, each leaning outwards.
        const engine::Vec2 places[3] = {{pw / 2 - 0.7f * s - 16, ph / 2 + 124},
                                        {pw / 2, ph / 2 + 136},
                                        {pw / 2 + 0.7f * s + 16, ph / 2 + 124}};
        const float scales[3] = {0.5f, 0.65f, 0.5f};
        const float turns[3] = {-30, 0, 30};
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* star = engine::Sprite::createFromFrameName("dot_star0.png");
            if (!star) continue;
            star->setScale(scales[i]);
            star->setRotation(turns[i]);
            star->setPosition(places[i]);
            panel->addChild(star, 2);
            // Only earned stars get the action, so `stars_` is at least 1 where it divides. Three
            // stars light up after 0.5, 0.9 and 1.3 seconds, two after 0.5 and 1.1, a single one
            // after 0.5.
            if (i < stars_) {
                star->begin(engine::Chain::of(
                    engine::Wait::of(0.5 + i * 1.2 / stars_), engine::Call::of([star] {
                        // The empty star changes its frame in place and keeps its scale and turn;
                        // the gold tint comes with the filled frame. The action runs on the star
                        // itself, so the captured pointer is good while it runs.
                        star->showFrame(std::string_view("dot_star1.png"));
                        star->setColor(kGold);
                    })));
            }
        }
        // Done here and not in a button's callback, so the result counts whichever button is
        // pressed. `replay` has to step back for the same reason.
        storeWin(stars_);
        m->playEffect("dot_score2.mp3");
        engine::ImageButton* nextButton = engine::ImageButton::create(
            plate(kNext, shell::Language::getStringByKey("dot_continue")),
            plate(kNextPressed, shell::Language::getStringByKey("dot_continue")), nullptr,
            [this](engine::MenuItem*) { next(); });
        if (nextButton) {
            nextButton->setTag(DotWindow::kNextTag);
            nextButton->setPosition(pw / 2 + 98, nextButton->contentSize().height / 2 + 42);
            buttons.push_back(nextButton);
        }
        engine::ImageButton* replayButton =
            engine::ImageButton::create(engine::Sprite::createFromFrameName("dot_replayItem.png"),
                                        tinted("dot_replayItem.png", kPressedGrey), nullptr,
                                        [this](engine::MenuItem*) { replay(); });
        if (replayButton) {
            // The small button in the lower left corner is replay after a win and back after a
            // loss; the wide plate beside it is next or replay.
            replayButton->setPosition(98, 98);
            buttons.push_back(replayButton);
        }
    } else {
        if (engine::TextLabel* tip = text(shell::Language::getStringByKey("dot_over_tips"), 80)) {
            tip->setScale(0.5f);
            tip->setColor(kDark);
            tip->setPosition(pw / 2, ph - 200);
            panel->addChild(tip, 2);
        }
        engine::ImageButton* replayButton = engine::ImageButton::create(
            plate(kNext, shell::Language::getStringByKey("dot_replay")),
            plate(kNextPressed, shell::Language::getStringByKey("dot_replay")), nullptr,
            [this](engine::MenuItem*) { replay(); });
        if (replayButton) {
            replayButton->setPosition(pw / 2 + 98, replayButton->contentSize().height / 2 + 42);
            buttons.push_back(replayButton);
        }
        engine::ImageButton* backButton =
            engine::ImageButton::create(engine::Sprite::createFromFrameName("dot_backItem.png"),
                                        tinted("dot_backItem.png", kPressedGrey), nullptr,
                                        [this](engine::MenuItem*) { back(); });
        if (backButton) {
            backButton->setPosition(98, 98);
            buttons.push_back(backButton);
        }
        engine::Node* get = plate(kGet, shell::Language::getStringByKey("dot_get"));
        engine::Node* getPressed = plate(kGetPressed, shell::Language::getStringByKey("dot_get"));
        engine::ImageButton* getButton = engine::ImageButton::create(
            get, getPressed, nullptr, [this](engine::MenuItem*) { offer(); });
        if (getButton) {
            const float b = getButton->contentSize().height;
            getButton->setTag(DotWindow::kGetTag);
            // Stands above the replay plate, with the ad hint 96 over its centre. With plates 150
            // high, replay reaches up to 192, this button begins at 228 and the hint is centred at
            // 399.
            getButton->setPosition(pw / 2, b / 2 + 228);
            buttons.push_back(getButton);
            if (engine::TextLabel* ad = text(shell::Language::getStringByKey("dot_over_ad"), 80)) {
                ad->setScale(0.5f);
                ad->setColor(kDark);
                ad->setPosition(pw / 2, b / 2 + 228 + 96);
                panel->addChild(ad, 2);
            }
        }
    }
    // The menu lies at the panel's origin, so button places are panel coordinates. Its order of 1
    // puts it under the labels, which have 2.
    engine::ButtonMenu* menu = engine::ButtonMenu::create(buttons);
    if (menu) {
        menu->setPosition(0, 0);
        panel->addChild(menu, 1);
    }
    return true;
}

// Nothing to step here: `storeWin` has already made the following level the current one.
void DotWindow::next() {
    model()->playEffect("dot_button.mp3");
    playAgain();
}

void DotWindow::replay() {
    shell::GameModel* m = model();
    m->playEffect("dot_button.mp3");
    // The win stepped the level in play on; a replay undoes the step.
    if (won_) m->dotCurrLevel = std::max(m->dotCurrLevel - 1, 0);
    playAgain();
}

// Leaves `dotCurrLevel` alone: this button exists only after a loss, where `storeWin` has not run.
void DotWindow::back() {
    model()->playEffect("dot_button.mp3");
    if (DotMenu* list = DotMenu::createScene()) engine::ScreenRunner::instance().replace(list);
}

// The kind is set before the ad is asked for, so that it is in the model when the ad's result is
// handled. The window stays up, and nothing is granted here.
void DotWindow::offer() {
    model()->playEffect("dot_button.mp3");
    model()->dotRewardKind = kRewardContinue;
    shell::AdUser::sharedUser()->showRewardedAd();
}

}  // namespace dot
