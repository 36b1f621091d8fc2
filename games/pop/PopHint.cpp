/*
 * Dims the stage and puts one of two panels over it, then turns the player's tap into model
 * changes and a next screen. Retry and give-up each read a PopProgress copy, let a rules call
 * change it and write it back before the next screen is created; `leaving_` lets just one of them
 * go through. The store callbacks take the layer away and switch the stage's input back on.
 */
#include "games/pop/PopHint.h"

#include "engine/base/Saturating.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/pop/PopGame.h"
#include "games/pop/PopKeeper.h"
#include "games/pop/PopOver.h"
#include "games/pop/PopTarget.h"
#include "games/pop/PopUi.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace pop {
namespace {

constexpr uint8_t kDim = 150;
constexpr float kButtonScale = 0.65f;
constexpr float kButtonRow = 124;
constexpr float kMessageSize = 48;
constexpr float kRewardSize = 70;
constexpr float kRewardInfoScale = 0.85f;
constexpr float kStoreExtra = 128;
constexpr double kFadeSeconds = 0.5;
constexpr engine::Color kBlack{0, 0, 0};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// The panel, centred and as wide as the screen, `extra` taller than its picture.
engine::Sprite* makePanel(float extra) {
    engine::Sprite* panel = engine::Sprite::createFromFrameName("pop_hint.png");
    if (!panel) return nullptr;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    // Callers lay their children out from the panel's content size, which already includes
    // `extra`: a picture 600 high with 128 extra gives 728.
    panel->setContentSize({visible.width, panel->contentSize().height + extra});
    panel->setPosition(visible.width / 2, visible.height / 2);
    return panel;
}

}  // namespace

PopHint* PopHint::createLayer() {
    return engine::create<PopHint>();
}

bool PopHint::init() {
    if (!initWithColor({0, 0, 0}, kDim)) return false;
    // The kind is read from the model once, so a later change of `popMode` does not alter an open
    // overlay. Any value other than kPopModeStore builds the failed panel.
    kind_ = model()->popMode;
    if (kind_ == kPopModeStore)
        buildStore();
    else
        buildFailed();
    return true;
}

void PopHint::buildFailed() {
    engine::Sprite* panel = makePanel(0);
    if (!panel) return;
    addChild(panel);
    const engine::Size size = panel->contentSize();
    engine::ImageButton* tick =
        popButton("tick", [this](engine::MenuItem* s) { menuTickCallback(s); });
    engine::ImageButton* close =
        popButton("close", [this](engine::MenuItem* s) { menuCloseCallback(s); });
    if (tick) {
        // The buttons mirror each other about the middle: on a panel 1000 wide, close sits at 320
        // and tick at 680.
        tick->setPosition(0.68f * size.width, kButtonRow);
        tick->setScale(kButtonScale);
    }
    if (close) {
        close->setPosition(0.32f * size.width, kButtonRow);
        close->setScale(kButtonScale);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create({tick, close});
    menu->setPosition(0, 0);
    panel->addChild(menu);

    const std::string hint = popString("pop_target_hint");
    if (engine::TextLabel* message = popLabel(hint, kMessageSize)) {
        // The height used here is that of the plain hint text, because the label gets its final
        // text, with the failed stage's number, one step later. Swapping the two steps would make
        // the position depend on the final text.
        message->setPosition(size.width / 2, size.height / 2 + message->contentSize().height + 32);
        message->setText(popText("pop_target_over", {model()->popTempTargetLevel}));
        panel->addChild(message);
    }
}

void PopHint::buildStore() {
    engine::Sprite* panel = makePanel(kStoreExtra);
    if (!panel) return;
    addChild(panel);
    const engine::Size size = panel->contentSize();
    if (engine::TextLabel* reward = popLabel("+20", kRewardSize)) {
        reward->setPosition(size.width / 2, size.height - 2 * reward->contentSize().height + 16);
        panel->addChild(reward);
    }
    if (engine::TextLabel* info = popLabel(popString("tile_rewardedInfo"), kMessageSize)) {
        info->setScale(kRewardInfoScale);
        info->setPosition(size.width / 2, size.height / 2 + 40);
        panel->addChild(info);
    }
    engine::ImageButton* close =
        popButton("close", [this](engine::MenuItem* s) { menuCancelCallback(s); });
    if (close) {
        const engine::Size own = close->contentSize();
        close->setPosition(size.width - 0.75f * own.width, size.height - 0.85f * own.height);
        close->setScale(kButtonScale);
    }
    engine::ImageButton* buy = popButton("pop_buy_n.png", "pop_buy_c.png",
                                         [this](engine::MenuItem* s) { menuBuyCallback(s); });
    if (buy) {
        const engine::Size own = buy->contentSize();
        buy->setPosition(size.width / 2, own.height / 2 + 96);
        if (engine::TextLabel* caption = popLabel(popString("tile_get"), kMessageSize)) {
            caption->setColor(kBlack);
            caption->setPosition(own.width / 2, own.height / 2);
            buy->addChild(caption);
        }
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create({buy, close});
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

void PopHint::menuTickCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect(kPopClick);
    if (leaving_) return;
    // `progress` is a copy, so the two early returns below leave the model's kept game unwritten
    // and the panel open; a later tap on tick asks popRetry afresh.
    PopProgress progress = readPopProgress(*m);
    switch (popRetry(progress)) {
        case PopRetry::NeedsAd:
            shell::AdUser::sharedUser()->showRewardedAd();
            return;
        case PopRetry::NotOffered:
            return;
        case PopRetry::Retried:
            break;
    }
    // The coins are spent through the game's one coin call, so the screen follows.
    progress.popCoins = engine::saturatingAdd(progress.popCoins, kPopRetryCost);
    // The copy holds the coins from before popRetry again, so updateCoins takes the cost just
    // once. With 12 coins and a cost of 5 the copy goes to 7 and back to 12, and the model then
    // ends at 7.
    writePopProgress(*m, progress);
    PopGame::updateCoins(kPopRetryCost);
    // Set only after the retry is paid, so that further taps during the fade cannot pay again.
    leaving_ = true;
    if (PopTarget* stage = PopTarget::createScene())
        engine::ScreenRunner::instance().replace(stage, engine::Transition::fade(kFadeSeconds));
}

void PopHint::menuCloseCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect(kPopClick);
    if (leaving_) return;
    leaving_ = true;
    PopProgress progress = readPopProgress(*m);
    popGiveUp(progress);
    // PopOver reads the failed stage and the score from the model while it is set up, so this
    // write has to come before createScene.
    writePopProgress(*m, progress);
    if (PopOver* over = PopOver::createScene())
        engine::ScreenRunner::instance().replace(over, engine::Transition::fade(kFadeSeconds));
}

void PopHint::menuCancelCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect(kPopClick);
    // Nothing after the removal uses this layer's members: sceneEnable is static and acts on the
    // play screen.
    removeFromParent();
    PopGame::sceneEnable(true);
}

void PopHint::menuBuyCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect(kPopClick);
    // This method makes no coin call itself and closes the overlay without looking at the ad's
    // outcome.
    shell::AdUser::sharedUser()->showRewardedAd();
    removeFromParent();
    PopGame::sceneEnable(true);
}

}  // namespace pop
