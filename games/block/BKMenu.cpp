/*
 * Builds the title screen from the model and passes the player's choice on through it: the
 * new-game button clears isBKContinue, the continue button leaves it set, and BKGame reads it to
 * start or resume. The date check settles bkCurrLevel, the board that BKDaily loads. init runs
 * that check after the daily panel is built, because it sets the text and visibility of labels and
 * a button made there.
 */
#include "games/block/BKMenu.h"

#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Clock.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/block/BKDaily.h"
#include "games/block/BKGame.h"
#include "games/block/BKPlayScreen.h"
#include "games/block/BKText.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace block {
namespace {

constexpr engine::Color kDailyTint{130, 130, 130};
constexpr engine::Color kDailyPressed{80, 80, 80};
constexpr float kDailyScale = 0.75f;
constexpr float kBackScale = 0.95f;
// buildTitle uses half of this scale as the literal 0.175 to lay out the icon and the total, so
// the two have to change together.
constexpr float kAchieveScale = 0.35f;
constexpr int kMenuZOrder = 5;

}  // namespace

BKMenu* BKMenu::createScene() {
    return engine::create<BKMenu>();
}

bool BKMenu::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    // Stays in view when the ground picture is missing.
    if (engine::ColorLayer* white = engine::ColorLayer::create(engine::Color::white(), 255))
        addChild(white);
    if (engine::Sprite* ground = engine::Sprite::createFromFile("bk_ground.png")) {
        const engine::Size size = ground->contentSize();
        ground->setPosition(visible.width / 2, visible.height / 2);
        // Each axis gets its own factor, so the picture fills the screen exactly even where that
        // changes its proportions; the test keeps a zero size out of the divisions.
        if (size.width > 0 && size.height > 0)
            ground->setScale(visible.width / size.width, visible.height / size.height);
        addChild(ground);
    }
    buildDailyPanel(visible);
    dateCheck();
    buildTitle(visible);
    buildButtons(visible);
    return true;
}

void BKMenu::buildDailyPanel(engine::Size visible) {
    engine::Sprite* panel = engine::Sprite::createFromFrameName("bk_daily.png");
    // An empty sprite takes the place of a missing picture, so the labels and the play button
    // still have a parent.
    if (!panel) panel = engine::Sprite::createEmpty();
    panel->setPosition(visible.width / 2, visible.height / 2 + kPanelRaise);
    addChild(panel);
    const float p = panel->contentSize().width;

    if (engine::TextLabel* title =
            keyedLabel(text("block_daily_title"), "block_font1", 92, kNavy)) {
        title->setScale(0.5f);
        title->setPosition(p / 2, 310);
        panel->addChild(title);
    }
    // Blank until dateCheck writes the day's date.
    dateLabel = keyedLabel(" ", "block_font2", 52, kGreyText);
    if (dateLabel) {
        dateLabel->setPosition(p / 2, 228);
        panel->addChild(dateLabel);
    }
    dailyItem = tintedButton("bk_dailyItem.png", kDailyTint, kDailyPressed,
                             [this](engine::MenuItem* s) { menuDailyCallback(s); });
    if (dailyItem) {
        dailyItem->setPosition(p / 2, 110);
        dailyItem->setScale(kDailyScale);
        labelButton(dailyItem, text("block_play"), "block_font2", 64, kBlue);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({dailyItem});
        // At the panel's origin the button's position counts in panel coordinates, like those of
        // the labels.
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }
    // Shares the play button's spot; dateCheck shows one of the two and hides the other.
    doneLabel = keyedLabel(text("block_done"), "block_font2", 52, kGreyText);
    if (doneLabel) {
        doneLabel->setPosition(p / 2, 108);
        panel->addChild(doneLabel);
    }
}

// Works on a copy of the model's six day fields and writes all of them back. The const covers this
// screen's own members only; the model does change.
void BKMenu::dateCheck() const {
    shell::GameModel* model = shell::GameModel::shareModel();
    const engine::CalendarDate today = engine::Clock::instance().localDate();
    BKDayState state{{model->bkYear, model->bkMonth, model->bkDay},
                     model->bkCurrLevel,
                     model->isBKChangeDate,
                     model->isBKDailyComplete};
    // The block:: prefix is needed, since inside the class the plain name finds this method; the
    // same goes for dateLabel below, which is also a member.
    block::dateCheck(state, {today.year, today.month, today.day}, platformRandom());
    model->bkYear = state.date.year;
    model->bkMonth = state.date.month;
    model->bkDay = state.date.day;
    model->bkCurrLevel = state.currLevel;
    model->isBKChangeDate = state.isChangeDate;
    model->isBKDailyComplete = state.isDailyComplete;

    if (dateLabel)
        dateLabel->setText(block::dateLabel(model->bkMonth, model->bkDay, model->languageCode));
    if (dailyItem) dailyItem->setVisible(!model->isBKDailyComplete);
    if (doneLabel) doneLabel->setVisible(model->isBKDailyComplete);
}

void BKMenu::buildTitle(engine::Size visible) {
    const float W = visible.width;
    titleY_ = visible.height / 2 - 16;
    if (engine::TextLabel* title = keyedLabel(text("block_title"), "block_font1", 92, kNavy)) {
        title->setPosition(W / 2, titleY_);
        addChild(title);
    }
    const float rowY = titleY_ - 164;
    engine::TextStyle style{.fontFile = kNumberFont, .fontSize = 82};
    style.align = engine::TextAlign::Center;
    totalLabel = engine::TextLabel::create(
        engine::formatBounded(32, "%d", shell::GameModel::shareModel()->bkTotalScore), style);
    engine::Sprite* icon = engine::Sprite::createFromFrameName("bk_achieve.png");
    const float A = icon ? icon->contentSize().width : 0;
    // The icon is placed from the width of the finished text, so it moves left as the total gains
    // digits. With W = 1080, A = 200 and L = 100, the text is centred at 575 and spans 525 to 625,
    // while the scaled icon, 70 wide, is centred at 472.5 and ends at 507.5, leaving a gap of
    // 17.5.
    const float L = totalLabel ? totalLabel->contentSize().width : 0;
    if (totalLabel) {
        totalLabel->setColor(kNavy);
        totalLabel->setPosition(W / 2 + 0.175f * A, rowY);
        addChild(totalLabel);
    }
    if (icon) {
        icon->setScale(kAchieveScale);
        icon->setPosition((W - 0.175f * A - L) / 2, rowY);
        addChild(icon);
    }
}

void BKMenu::buildButtons(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    backItem = tintedButton("bk_backItem.png", kBlue, kBluePressed,
                            [this](engine::MenuItem* s) { menuBackCallback(s); });
    if (backItem) {
        backItem->setScale(kBackScale);
        const engine::Size size = backItem->contentSize();
        backItem->setPosition(size.width / 2 + 16, H - size.height / 2 - 16);
    }
    newItem = tintedButton("bk_normalItem.png", kBlue, kBluePressed,
                           [this](engine::MenuItem* s) { menuNewCallback(s); });
    // Stays 0 without the new-game button, so the continue button still gets a position.
    float newHeight = 0;
    if (newItem) {
        newItem->setPosition(W / 2, kButtonsY);
        newLabel =
            labelButton(newItem, text("block_new"), "block_font2", 64, engine::Color::white());
        newHeight = newItem->contentSize().height;
    }
    continueItem = tintedButton("bk_normalItem.png", kLight, kLightPressed,
                                [this](engine::MenuItem* s) { menuContinueCallback(s); });
    if (continueItem) {
        // Both buttons use the same picture, so 56 is the clear space between them: at a height of
        // 150 the centres lie at 432 and 638.
        continueItem->setPosition(W / 2, kButtonsY + newHeight + 56);
        continueLabel = labelButton(continueItem, text("block_continue"), "block_font2", 64, kBlue);
    }

    // Both buttons were made in the colours for a player with no kept game; the other branch swaps
    // the two looks.
    if (!shell::GameModel::shareModel()->isBKContinue) {
        if (continueItem) continueItem->setVisible(false);
    } else {
        // The kept game is the main choice.
        retint(continueItem, kBlue, kBluePressed);
        if (continueLabel) continueLabel->setColor(engine::Color::white());
        retint(newItem, kLight, kLightPressed);
        if (newLabel) newLabel->setColor(kBlue);
    }

    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    // A button whose picture was missing is null and is left out of the menu.
    for (engine::ImageButton* item : {backItem, newItem, continueItem})
        if (item) menu->addItem(item);
    menu->setPosition(0, 0);
    addChild(menu, kMenuZOrder);
}

// isBKContinue is left alone, so a kept normal game can still be resumed after the daily one.
void BKMenu::menuDailyCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    fadeTo(BKDaily::createScene());
}

void BKMenu::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    // The list replaces this screen at once, without a fade; if it cannot be made, this screen
    // stays.
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void BKMenu::menuNewCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);
    // Has to be cleared before BKGame is created, as its set-up reads the flag to choose between a
    // new game and the kept one.
    model->isBKContinue = false;
    fadeTo(BKGame::createScene());
}

void BKMenu::menuContinueCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    fadeTo(BKGame::createScene());
}

}  // namespace block
