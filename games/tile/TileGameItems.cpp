// The play screen's buttons: the tray and score boxes they stand by, pause, the hint, undo and
// shuffle items with their count badges, the video button, and the rewarded-ad handler.

#include <string>

#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/tile/TileGame.h"
#include "games/tile/TileLayer.h"
#include "shell/AdUser.h"
#include "shell/CurrentScreen.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace tile {
namespace {

constexpr float kButtonScale = 0.65f;
constexpr float kCountBadgeScale = 1.2f;
// The widest count text the round badge holds inside its rim, in the badge's own units; a
// longer count is drawn smaller rather than spilling out.
constexpr float kCountTextWidth = 44.0f;
constexpr float kVideoIconScale = 0.75f;
constexpr int kItemMenuZ = 1;
constexpr int kVideoMenuZ = 10;
constexpr int kScoreBoxZ = 99;
constexpr engine::Color kBlack{0, 0, 0};

// The play screen set up last, for the reward handler; null once it is gone.
shell::CurrentScreen<TileGame> current;

// What the last rewarded ad was asked for, and by which play screen. A screen that is gone
// leaves the item it asked for to be paid into the model.
struct RewardRequest {
    int kind = kTileRewardNone;
    engine::Weak<TileGame> asker;
};
RewardRequest request;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

engine::ImageButton* imageButton(const char* normal, const char* pressed,
                                 engine::MenuItem::Callback callback) {
    engine::Sprite* up = engine::Sprite::createFromFrameName(normal);
    engine::Sprite* down = engine::Sprite::createFromFrameName(pressed);
    if (!up) return nullptr;
    return engine::ImageButton::create(up, down, nullptr, std::move(callback));
}

void setBadgeCount(engine::TextLabel* label, int count) {
    label->setText(tileItemBadge(count));
    const float width = label->contentSize().width;
    label->setScale(width > kCountTextWidth ? kCountTextWidth / width : 1.0f);
}

// The caption and the count badge of an item button, in the button's own space.
engine::TextLabel* decorateItem(engine::ImageButton* button, const char* captionKey, int count) {
    if (!button) return nullptr;
    const engine::Size size = button->contentSize();
    engine::TextStyle caption{.fontFile = shell::Language::getStringByKey("tile_font2"),
                              .fontSize = 52};
    caption.align = engine::TextAlign::Center;
    if (auto* label =
            engine::TextLabel::create(shell::Language::getStringByKey(captionKey), caption)) {
        label->setColor(kBlack);
        label->setPosition(size.width / 2 - 10, size.height / 2 - 48);
        button->addChild(label);
    }
    engine::Sprite* badge = engine::Sprite::createFromFrameName("tile_add.png");
    if (!badge) return nullptr;
    badge->setPosition(size.width - 32, size.height - 24);
    badge->setScale(kCountBadgeScale);
    button->addChild(badge);
    engine::TextStyle digits{.fontFile = "tahoma_bold.ttf", .fontSize = 48};
    digits.align = engine::TextAlign::Center;
    engine::TextLabel* countLabel = engine::TextLabel::create(tileItemBadge(count), digits);
    if (!countLabel) return nullptr;
    setBadgeCount(countLabel, count);
    countLabel->setColor(kBlack);
    const engine::Size badgeSize = badge->contentSize();
    countLabel->setPosition(badgeSize.width / 2, badgeSize.height / 2);
    badge->addChild(countLabel);
    return countLabel;
}

}  // namespace

void TileGame::makeCurrent(TileGame* game) {
    current.set(game);
}

void TileGame::forgetRewardRequest() {
    request = {};
}

// --- Boxes and buttons ------------------------------------------------------------------------

void TileGame::addTray(engine::Size visible) {
    engine::Sprite* box = engine::Sprite::createFromFrameName("tile_box.png");
    trayBoxSize = box ? box->contentSize() : engine::Size{};
    trayBoxCentre = {visible.width / 2, boardBaseY - 1.8f * trayBoxSize.height};
    trayOrigin = {visible.width / 2 - trayBoxSize.width / 2 + 64, trayBoxCentre.y + 8};
    if (!box) return;
    box->setPosition(trayBoxCentre);
    addChild(box);
}

void TileGame::addButtons(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* m = model();

    engine::ImageButton* pause =
        imageButton("tile_pauseItem_n.png", "tile_pauseItem_p.png",
                    [this](engine::MenuItem* sender) { menuPauseCallback(sender); });
    if (pause) {
        const engine::Size size = pause->contentSize();
        pauseCentre = {size.width / 2 - 16, H - size.height / 2 - 16};
        pause->setPosition(pauseCentre);
        pause->setScale(kButtonScale);
    }

    engine::ImageButton* hint =
        imageButton("tile_hintItem_n.png", "tile_hintItem_p.png",
                    [this](engine::MenuItem* sender) { menuHintCallback(sender); });
    engine::ImageButton* undo =
        imageButton("tile_undoItem_n.png", "tile_undoItem_p.png",
                    [this](engine::MenuItem* sender) { menuUndoCallback(sender); });
    engine::ImageButton* reset =
        imageButton("tile_resetItem_n.png", "tile_resetItem_p.png",
                    [this](engine::MenuItem* sender) { menuResetCallback(sender); });
    // Just below the tray, the undo and shuffle buttons on either side of the hint.
    const float hintHeight = hint ? hint->contentSize().height : 0;
    const float itemY = trayBoxCentre.y - hintHeight / 2 - trayBoxSize.height / 2;
    const float undoWidth = undo ? undo->contentSize().width : 0;
    const float side = kButtonScale * undoWidth + 36;
    if (hint) hint->setPosition(W / 2, itemY);
    if (undo) undo->setPosition(W / 2 - side, itemY);
    if (reset) reset->setPosition(W / 2 + side, itemY);
    for (engine::ImageButton* button : {hint, undo, reset})
        if (button) button->setScale(kButtonScale);
    hintCountLabel = decorateItem(hint, "tile_hint", m->tileHint);
    undoCountLabel = decorateItem(undo, "tile_undo", m->tileUndo);
    shuffleCountLabel = decorateItem(reset, "tile_shuffle", m->tileReset);

    if (engine::ButtonMenu* items = engine::ButtonMenu::create({pause, hint, undo, reset})) {
        items->setPosition(0, 0);
        addChild(items, kItemMenuZ, kItemMenuTag);
    }

    // The video button covers the eighth slot at the tray's right end until the reward.
    engine::ImageButton* video =
        imageButton("tile_addItem_n.png", "tile_addItem_p.png",
                    [this](engine::MenuItem* sender) { menuVideoCallback(sender); });
    if (video) {
        video->setPosition(W / 2 + trayBoxSize.width / 2 - 62, trayBoxCentre.y);
        if (engine::Sprite* icon = engine::Sprite::createFromFrameName("tile_video.png")) {
            const engine::Size size = video->contentSize();
            icon->setPosition(size.width - 24, size.height - 16);
            icon->setScale(kVideoIconScale);
            video->addChild(icon);
        }
    }
    if (engine::ButtonMenu* videoButtons = engine::ButtonMenu::create({video})) {
        videoButtons->setPosition(0, 0);
        addChild(videoButtons, kVideoMenuZ, kVideoMenuTag);
    }
}

void TileGame::addScoreBox(engine::Size visible) {
    engine::Sprite* box = engine::Sprite::createFromFrameName("tile_scoreBox.png");
    if (!box) return;
    const engine::Size size = box->contentSize();
    box->setPosition(visible.width - size.width / 2 - 16, pauseCentre.y - 2);
    addChild(box, kScoreBoxZ);
    engine::TextStyle style{.fontFile = "arial.ttf", .fontSize = 52, .bold = true};
    style.align = engine::TextAlign::Center;
    scoreLabel = engine::TextLabel::create("0", style);
    if (!scoreLabel) return;
    scoreLabel->setPosition(size.width / 2, size.height / 2);
    box->addChild(scoreLabel);
}

void TileGame::updateItem(engine::TextLabel* label, int count) {
    if (label) setBadgeCount(label, count);
}

void TileGame::showItemCounts() {
    shell::GameModel* m = model();
    updateItem(hintCountLabel, m->tileHint);
    updateItem(undoCountLabel, m->tileUndo);
    updateItem(shuffleCountLabel, m->tileReset);
}

// --- Pause and the items ------------------------------------------------------------------------

void TileGame::menuPauseCallback(engine::MenuItem* sender) {
    (void)sender;
    if (isGameEnded()) return;
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    m->isTileOverlayOpen = true;
    setMenusEnabled(false);
    // The game is not paused: the clock and the flights go on beneath the overlay.
    if (TileLayer* overlay = TileLayer::createLayer()) {
        overlay->tilePause();
        addChild(overlay, kOverlayZ);
    }
}

void TileGame::recordRewardKind(int kind) {
    rewardKind = kind;
    request = {kind, this};
}

void TileGame::openRewardOffer(int kind) {
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    recordRewardKind(kind);
    m->tileRewardItem = tileRewardItem(kind);
    m->isTileOverlayOpen = true;
    if (TileLayer* overlay = TileLayer::createLayer()) {
        overlay->tileReward();
        addChild(overlay, kOverlayZ);
    }
    setMenusEnabled(false);
}

void TileGame::menuHintCallback(engine::MenuItem* sender) {
    (void)sender;
    if (isHintRunning || !play_) return;
    shell::GameModel* m = model();
    const TileHint hint = play_->useHint(m->tileHint);
    if (hint.use == TileItemUse::OfferReward) return openRewardOffer(kTileRewardHint);
    if (hint.use != TileItemUse::Used) return;
    m->playEffect("tile_hint.mp3");
    updateItem(hintCountLabel, m->tileHint);
    isHintRunning = true;
    applyMove(hint.move);
    isHintRunning = false;
}

void TileGame::menuUndoCallback(engine::MenuItem* sender) {
    (void)sender;
    if (!play_) return;
    shell::GameModel* m = model();
    const TileUndo undo = play_->useUndo(m->tileUndo);
    if (undo.use == TileItemUse::OfferReward) return openRewardOffer(kTileRewardUndo);
    if (undo.use != TileItemUse::Used) return;
    m->playEffect("tile_undo.mp3");
    updateItem(undoCountLabel, m->tileUndo);
    if (TileSprite* tile = tileSprite(undo.id)) tile->flyBack(tileScale);
    // The tile is back on the board at once; the next undo waits for the end of its flight.
    engine::Scheduler::instance().after(this, &TileGame::finishUndo, TileSprite::kFlightTime);
    turnSpriteActive();
    // The tray closes up behind the tile once it has left.
    layoutTray({}, TileSprite::kFlightTime);
}

void TileGame::finishUndo(float interval) {
    (void)interval;
    if (play_) play_->finishUndo();
}

void TileGame::menuResetCallback(engine::MenuItem* sender) {
    (void)sender;
    if (!play_) return;
    shell::GameModel* m = model();
    const TileShuffle shuffle =
        play_->useShuffle(m->tileReset, [] { return engine::random::u32(); });
    if (shuffle.use == TileItemUse::OfferReward) return openRewardOffer(kTileRewardShuffle);
    if (shuffle.use != TileItemUse::Used) return;
    m->playEffect("tile_shuffle.mp3");
    updateItem(shuffleCountLabel, m->tileReset);
    // The tiles trade places over the same cells; none turns face down.
    for (int n = 1; n <= layers_; ++n) startGame(n);
    turnSpriteActive();
}

void TileGame::menuVideoCallback(engine::MenuItem* sender) {
    (void)sender;
    if (isGameEnded()) return;
    model()->playEffect("item2.mp3");
    recordRewardKind(kTileRewardTraySlot);
    shell::AdUser::sharedUser()->showRewardedAd();
}

void TileGame::grantEighthSlot() {
    if (!play_) return;
    play_->grantEighthSlot();
    if (engine::Node* menu = childByTag(kVideoMenuTag)) menu->setVisible(false);
}

// --- The reward -------------------------------------------------------------------------------

void TileGame::rewardedAd(int amount) {
    shell::GameModel* m = model();
    TileGame* shown = current.running();
    TileGame* asker = request.asker.get();
    const bool askerShown = asker && asker == shown;
    int kind = request.kind;
    if (!askerShown && kind != kTileRewardNone) {
        // Asked for on a play screen that is gone: its item still reaches the model, once;
        // the eighth slot belonged to that game only.
        request = {};
    } else if (shown) {
        kind = shown->rewardKind;
    } else {
        return;  // nothing was asked for and no game runs to take it
    }
    TileItemCounts counts{m->tileUndo, m->tileHint, m->tileReset};
    const TileRewardGrant grant = applyTileReward(kind, amount, counts);
    m->tileUndo = counts.undo;
    m->tileHint = counts.hint;
    m->tileReset = counts.reset;
    if (!shown) return;
    if (grant.eighthSlot && askerShown) shown->grantEighthSlot();
    if (grant.undoChanged) updateItem(shown->undoCountLabel, m->tileUndo);
    if (grant.hintChanged) updateItem(shown->hintCountLabel, m->tileHint);
    if (grant.resetChanged) updateItem(shown->shuffleCountLabel, m->tileReset);
}

}  // namespace tile
