/*
 * Builds the solitaire overlay and carries out its buttons. A caller creates the layer, then calls
 * either popSet or popWon; both begin with buildPanel, which sets panel_, and then hang texts and
 * a button menu on that panel, placed by its content size. The switches write straight into the
 * shared GameModel, so a change holds as soon as it is tapped. The remaining buttons close the
 * layer, replace the screen or open the store page.
 */
#include "games/solitaire/SolitairePop.h"

#include <string>
#include <vector>

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/solitaire/SolitaireGame.h"
#include "games/solitaire/SolitaireMain.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"

namespace solitaire {
namespace {

constexpr const char* kFont = "heiti_s.ttf";
constexpr float kTextSize = 96;
constexpr engine::Color kTextColor{0, 50, 90};
constexpr float kTitleScale = 1.5f;
constexpr float kSwitchMenuScale = 1.2f;
constexpr float kOptionsLineHeight = 200;
constexpr float kWonLineHeight = 164;
constexpr const char* kButtonSound = "item2.mp3";

void playButtonSound() {
    shell::GameModel::shareModel()->playEffect(kButtonSound);
}

// Can return null when the label cannot be made; callers place and add the text only after testing
// for that.
engine::TextLabel* panelText(const std::string& text, bool bold, engine::TextAlign align) {
    engine::TextStyle style{.fontFile = kFont, .fontSize = kTextSize, .bold = bold};
    style.align = align;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (label) label->setColor(kTextColor);
    return label;
}

// Both states show the same frame, but each needs its own sprite. An empty callback is passed for
// the pictures inside a switch, where the toggle around them does the work.
engine::ImageButton* oneFrameButton(const char* frame, engine::MenuItem::Callback callback) {
    engine::Sprite* normal = engine::Sprite::createFromFrameName(frame);
    engine::Sprite* pressed = engine::Sprite::createFromFrameName(frame);
    if (!normal || !pressed) return nullptr;
    return engine::ImageButton::create(normal, pressed, nullptr, std::move(callback));
}

}  // namespace

SolitairePop* SolitairePop::createLayer() {
    return create();
}

SolitairePop* SolitairePop::create() {
    return engine::create<SolitairePop>();
}

bool SolitairePop::init() {
    // Only the dimming is set up here; panel_ stays null until popSet or popWon runs.
    return initWithColor(engine::Color{0, 0, 0}, kDimOpacity);
}

// The product is formed in long long because won * 100 leaves the range of a 32-bit int once won
// passes 21474836. Two wins in three games give 200 / 3 = 66.
int SolitairePop::wonPercent(int won, int played) {
    if (played <= 0) return 0;
    return static_cast<int>(static_cast<long long>(won) * 100 / played);
}

// Must succeed before anything else is placed, since the callers use panel_ without a further
// check. False means the panel picture is missing and the layer stays a bare dim. A missing title
// is tolerated.
bool SolitairePop::buildPanel(const char* titleKey) {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    panel_ = engine::Sprite::createFromFrameName("card_sample.png");
    if (!panel_) return false;
    panel_->setPosition(visible.width / 2, visible.height / 2);
    panel_->setScale(shell::GameModel::shareModel()->isShortScreen ? 0.8f : 0.7f);
    // Only the panel is a child of the layer; title, texts and menus go under the panel and so
    // share its scale.
    addChild(panel_);
    const engine::Size size = panel_->contentSize();
    if (engine::TextLabel* title =
            panelText(shell::Language::getStringByKey(titleKey), true, engine::TextAlign::Center)) {
        title->setPosition(size.width * 0.5f, size.height * 0.88f - 32);
        title->setScale(kTitleScale);
        panel_->addChild(title);
    }
    return true;
}

void SolitairePop::popSet() {
    if (!buildPanel("solitaire_options")) return;
    const shell::GameModel* model = shell::GameModel::shareModel();
    const engine::Size size = panel_->contentSize();
    if (engine::TextLabel* captions =
            panelText(shell::Language::getStringByKey("solitaire_options_info"), true,
                      engine::TextAlign::Left)) {
        // Anchored at the left edge and half height, so the block of lines grows evenly up and
        // down from its position as the line height changes.
        captions->setAnchor({0, 0.5f});
        captions->setLineHeight(kOptionsLineHeight);
        captions->setPosition(128, size.height * 0.5f - 48);
        panel_->addChild(captions);
    }
    // One row of the panel: its height in the menu, the state to show at first, and the method
    // that flips the setting behind it.
    struct Switch {
        float y;
        bool on;
        void (SolitairePop::*callback)(engine::MenuItem*);
    };
    // The rows are 172 apart and have to keep the order of the lines in the caption text, because
    // nothing else ties a switch to its caption.
    const Switch switches[] = {
        {940, model->sound, &SolitairePop::menuSoundCallback},
        {768, model->drawCount == 3, &SolitairePop::menuDrawCallback},
        {596, model->isRight, &SolitairePop::menuRightCallback},
        {424, model->isTap, &SolitairePop::menuTapCallback},
    };
    std::vector<engine::MenuItem*> items;
    for (const Switch& s : switches) {
        engine::ImageButton* on = oneFrameButton("card_on.png", {});
        engine::ImageButton* off = oneFrameButton("card_off.png", {});
        // A row without both pictures is dropped; the others keep their fixed heights and stay
        // beside their captions.
        if (!on || !off) continue;
        // Copied out of the table because the lambda runs on a later tap, when switches no longer
        // exists.
        auto callback = s.callback;
        engine::ToggleButton* toggle = engine::ToggleButton::create(
            {on, off}, [this, callback](engine::MenuItem* sender) { (this->*callback)(sender); });
        if (!toggle) continue;
        // Index 0 is the on picture and 1 the off picture, following the order of the list above.
        // The callbacks flip the model without reading the toggle, so the start index has to agree
        // with the model or the switch would show the opposite from then on.
        toggle->setSelectedIndex(s.on ? 0 : 1);
        toggle->setAnchor({1, 0.5f});
        toggle->setPosition(size.width - 200, s.y);
        items.push_back(toggle);
    }
    if (engine::ImageButton* close = oneFrameButton(
            "card_close.png", [this](engine::MenuItem* sender) { menuCloseCallback(sender); })) {
        close->setPosition(size.width * 0.78f, size.height - 1.32f * close->contentSize().height);
        items.push_back(close);
    }
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create(items)) {
        menu->setPosition(0, 0);
        menu->setScale(kSwitchMenuScale);
        panel_->addChild(menu, 1);
    }
}

void SolitairePop::popWon() {
    shell::GameModel* model = shell::GameModel::shareModel();
    // The sound comes before the panel is built, so a win is heard even if the window cannot be
    // shown.
    model->playEffect("card_won.mp3");
    if (!buildPanel("solitaire_win")) return;
    const engine::Size size = panel_->contentSize();
    if (engine::TextLabel* captions = panelText(
            shell::Language::getStringByKey("solitaire_win_info"), true, engine::TextAlign::Left)) {
        captions->setAnchor({0, 0.5f});
        captions->setLineHeight(kWonLineHeight);
        captions->setPosition(164, size.height * 0.5f);
        panel_->addChild(captions);
    }
    // The two ways of drawing keep separate records; any drawCount other than 1 reads the draw
    // three figures.
    const bool drawOne = model->drawCount == 1;
    const int best = drawOne ? model->solitaireBest1 : model->solitaireBest3;
    const int percent = drawOne ? wonPercent(model->solitaireWonCount1, model->solitairePlayCount1)
                                : wonPercent(model->solitaireWonCount3, model->solitairePlayCount3);
    // Three lines to match the captions on the left, with the same line height so that the rows
    // meet. A score of 500, a best of 720 and 66 per cent give "500", "720" and "66%"; the doubled
    // percent sign prints one.
    figures_ = panelText(
        engine::formatBounded(32, "%d\n%d\n%d%%", int(model->solitaireScore), best, percent), false,
        engine::TextAlign::Right);
    if (figures_) {
        // Anchored at the right edge, so longer numbers grow towards the captions and not off the
        // panel.
        figures_->setAnchor({1, 0.5f});
        figures_->setLineHeight(kWonLineHeight);
        figures_->setPosition(size.width - 164, size.height * 0.5f);
        panel_->addChild(figures_);
    }
    const float y = 0.18f * size.width;
    engine::ImageButton* home = oneFrameButton(
        "card_home.png", [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    engine::ImageButton* replay = oneFrameButton(
        "card_replay.png", [this](engine::MenuItem* sender) { menuReplayCallback(sender); });
    engine::ImageButton* rate = oneFrameButton(
        "card_rate.png", [this](engine::MenuItem* sender) { menuRateCallback(sender); });
    if (home) home->setPosition(0.25f * size.width, y);
    if (replay) replay->setPosition(0.5f * size.width, y);
    if (rate) rate->setPosition(0.75f * size.width, y);
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create({home, replay, rate})) {
        menu->setPosition(0, 0);
        panel_->addChild(menu, 1);
    }
    // Asked for last, after the window is complete; a panel that could not be built returns
    // earlier and asks for no ad.
    shell::AdUser::sharedUser()->showIntersAd();
}

void SolitairePop::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel* model = shell::GameModel::shareModel();
    model->sound = !model->sound;
}

void SolitairePop::menuDrawCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel* model = shell::GameModel::shareModel();
    // 3 becomes 1, and any other value becomes 3, so the setting is one of the two after a tap.
    model->drawCount = model->drawCount == 3 ? 1 : 3;
}

void SolitairePop::menuRightCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel* model = shell::GameModel::shareModel();
    model->isRight = !model->isRight;
}

void SolitairePop::menuTapCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel* model = shell::GameModel::shareModel();
    model->isTap = !model->isTap;
}

// The menu is enabled before the layer leaves, because parent() can find the title screen only
// while the layer is attached to it. Under any other parent the cast gives null and the layer is
// just removed.
void SolitairePop::menuCloseCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    if (auto* main = dynamic_cast<SolitaireMain*>(parent()))
        if (engine::ButtonMenu* menu = main->buttonMenu()) menu->setEnabled(true);
    removeFromParent();
}

void SolitairePop::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    // A new play screen takes the place of the current one, which removes this window along with
    // it.
    engine::ScreenRunner::instance().replace(SolitaireGame::createScene());
}

void SolitairePop::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    engine::ScreenRunner::instance().replace(shell::MainScene::createScene());
}

// Leaves the window and the screen as they are, so the player returns to the same choice.
void SolitairePop::menuRateCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::AdUser::sharedUser()->openURL(shell::config::kStorePage);
}

}  // namespace solitaire
