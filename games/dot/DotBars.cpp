/*
 * Builds and refreshes the two bars around the dot board: moves, targets and settings at the top,
 * star, score and item buttons at the bottom. create stores the callbacks and runs build, which
 * hangs the bars' nodes under top_ and bottom_ so that each bar slides as one. From then on
 * update(play) copies the game's state into the labels and marks, and small flags make one-time
 * effects run once. Button presses go out through onItem_ and onSettings_, and the armed look
 * comes back in through showArmed. Most pictures and labels may be missing, so their pointers are
 * tested before use.
 */
#include "games/dot/DotBars.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ProgressBar.h"
#include "games/dot/DotGame.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace dot {
namespace {

constexpr engine::Color kDisc{220, 220, 220};
constexpr engine::Color kText{140, 145, 155};
constexpr engine::Color kDark{80, 80, 80};
constexpr engine::Color kWarning{234, 79, 95};
constexpr engine::Color kGold{250, 190, 30};
// The warning runs while this many moves or fewer are left.
constexpr int kWarningMoves = 5;
// The warning's flash: sixteen frames 0.04 s apart, then a 0.5 s rest, over and over.
constexpr int kShineFrames = 16;
constexpr double kShineFrameSeconds = 0.04;
constexpr double kShineRestSeconds = 0.5;
constexpr float kBarHeight = 192;
constexpr double kSlideSeconds = 0.2;

// Returns null when the label cannot be made; callers test for that before placing it.
engine::TextLabel* label(const std::string& text, float size, engine::Color colour) {
    engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = size};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* made = engine::TextLabel::create(text, style);
    if (made) made->setColor(colour);
    return made;
}

std::string progressText(int progress, int need) {
    return std::to_string(progress) + " / " + std::to_string(need);
}

// Per item: the picture names' stem, the model's count, its hints.
struct ItemLook {
    const char* stem;
    const char* tip1;
    const char* tip2;
    // The lowest level at which the item's button can be enabled, compared with the same level
    // value that create receives.
    int fromLevel;
};
// Looked up by the item's enumerator value, so the rows must stay in the order of DotItem.
constexpr ItemLook kItems[3] = {
    {"dot_shuffleItem", "dot_shuffle_tip1", "dot_shuffle_tip2", kShuffleFromLevel},
    {"dot_erseItem", "dot_erse_tip1", "dot_erse_tip2", kEraseFromLevel},
    {"dot_arrowItem", "dot_arrow_tip1", "dot_arrow_tip2", kArrowFromLevel},
};

int modelCount(DotItem item) {
    shell::GameModel* m = shell::GameModel::shareModel();
    switch (item) {
        case DotItem::Shuffle:
            return m->dotShuffle;
        case DotItem::Erase:
            return m->dotErase;
        case DotItem::Arrow:
            return m->dotArrow;
    }
    // Reached only by a value that matches none of the cases.
    return 0;
}

// The wiggle of an armed item button, for ever.
engine::Strong<engine::Action> wiggle() {
    // The turns add up to zero (15 - 15 + 5 - 5), so a pass ends at the angle it began with and
    // the button does not drift. One pass takes 1.45 s, the rest included.
    return engine::LoopForever::of(engine::Chain::of(
        engine::Turn::by(0.5, 15), engine::Turn::by(0.25, -15), engine::Turn::by(0.1, 5),
        engine::Turn::by(0.1, -5), engine::Wait::of(0.5)));
}

}  // namespace

DotBars* DotBars::create(const DotPlay& play, int level, engine::Size visible, ItemPressed onItem,
                         std::function<void()> onSettings) {
    DotBars* bars = engine::create<DotBars>();
    if (!bars) return nullptr;
    // Set before build so that both are in place by the time a button exists; the button lambdas
    // read them at the press, not when they are made.
    bars->onItem_ = std::move(onItem);
    bars->onSettings_ = std::move(onSettings);
    // build gives up only when a target's dot picture is missing; other missing pictures just
    // leave a gap.
    if (!bars->build(play, level, visible)) return nullptr;
    return bars;
}

bool DotBars::unlocked(DotItem item, int level) {
    return level >= kItems[static_cast<size_t>(item)].fromLevel;
}

void DotBars::buildItems(int level, engine::Size visible) {
    // Kept because setItemsEnabled is later called without a level and still has to tell which
    // items are unlocked. It must be set before that call below.
    level_ = level;
    const float W = visible.width;
    const float H = visible.height;
    std::vector<engine::MenuItem*> buttons;
    float eraseX = W / 2;
    float y = 0;
    float width = 0;
    // Erase goes first because its button supplies the width and height that place all three. With
    // a width of 200 the other two sit 220 to its left and right.
    for (DotItem item : {DotItem::Erase, DotItem::Shuffle, DotItem::Arrow}) {
        const ItemLook& look = kItems[static_cast<size_t>(item)];
        const std::string stem = look.stem;
        engine::ImageButton* button = engine::ImageButton::create(
            engine::Sprite::createFromFrameName(stem + "1.png"),
            engine::Sprite::createFromFrameName(stem + "2.png"),
            engine::Sprite::createFromFrameName(stem + "3.png"), [this, item](engine::MenuItem*) {
                if (onItem_) onItem_(item);
            });
        if (!button) continue;
        button->setScale(0.85f);
        if (item == DotItem::Erase) {
            width = button->contentSize().width;
            y = button->contentSize().height / 2 + 26;
        }
        const float x = item == DotItem::Erase     ? eraseX
                        : item == DotItem::Shuffle ? eraseX - width - 20
                                                   : eraseX + width + 20;
        button->setPosition(x, y);
        button->setName(stem);
        // Stored by enumerator value, not in the order of this loop, so the other methods can find
        // a button from its item.
        items_[static_cast<size_t>(item)] = button;
        buttons.push_back(button);
        if (engine::Sprite* holder = engine::Sprite::createFromFrameName("dot_addCase.png")) {
            holder->setScale(0.85f);
            holder->setPosition(x + width / 2 - 20, 42);
            bottom_->addChild(holder, 5);
            engine::TextStyle style{.fontFile = "arial.ttf", .fontSize = 44};
            style.align = engine::TextAlign::Center;
            engine::TextLabel* count = engine::TextLabel::create("0", style);
            if (count) {
                count->setColor(kDark);
                const engine::Size size = holder->contentSize();
                count->setPosition(size.width / 2, size.height / 2);
                // The count is a child of its holder, so its position is measured within the
                // holder and it shares the holder's scale.
                holder->addChild(count);
            }
            counts_[static_cast<size_t>(item)] = count;
        }
    }
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create(buttons)) {
        menu->setPosition(0, 0);
        bottom_->addChild(menu, 2, "BAR_MENU");
    }
    // Only unlocked items get their real count; a locked one keeps the 0 it was made with. The
    // hint labels do not exist yet, so clearHints, which updateItemNum calls, relies on its null
    // tests here.
    for (DotItem item : {DotItem::Shuffle, DotItem::Erase, DotItem::Arrow}) {
        if (unlocked(item, level)) updateItemNum(item, modelCount(item));
    }
    setItemsEnabled(true);
    // A single space stands for no hint. The labels are made once and from then on only their text
    // changes.
    hintTop_ = label(" ", 80, kText);
    hintBottom_ = label(" ", 80, kText);
    // This label sits at the same height as hintTop_, which is why showArmed blanks it before it
    // shows an item's tip.
    levelHint_ = label(level == 10   ? shell::Language::getStringByKey("dot_machine10")
                       : level == 50 ? shell::Language::getStringByKey("dot_machine50")
                                     : " ",
                       80, kText);
    const std::pair<engine::TextLabel*, float> hints[3] = {
        {hintTop_, H - 320}, {hintBottom_, 320}, {levelHint_, H - 320}};
    for (const auto& [hint, at] : hints) {
        if (!hint) continue;
        hint->setScale(0.6f);
        hint->setPosition(W / 2, at);
        addChild(hint);
    }
}

void DotBars::showSettingsOpen(bool open) {
    if (settingsIcon_)
        settingsIcon_->showFrame(std::string_view(open ? "dot_close.png" : "dot_set.png"));
}

void DotBars::clearHints() {
    if (hintTop_) hintTop_->setText(" ");
    if (hintBottom_) hintBottom_->setText(" ");
}

void DotBars::updateItemNum(DotItem item, int count) {
    // An unlocked item with none left shows a plus sign instead of 0.
    if (engine::TextLabel* label = counts_[static_cast<size_t>(item)])
        label->setText(count == 0 ? "+" : std::to_string(count));
    clearHints();
    // A new count also ends the armed look of all the items, along with the hints cleared above.
    for (engine::ImageButton* button : items_) {
        if (!button) continue;
        button->cancelActions();
        // Cancelling can stop the wiggle halfway through a turn. The turns are relative, so
        // without this reset the tilt would stay and the next wiggle would start from it.
        button->setRotation(0);
    }
}

void DotBars::showArmed(DotItem item, bool armed) {
    if (levelHint_) levelHint_->setText(" ");
    // All buttons are put at rest first, so arming one item while another wiggles leaves just the
    // new one moving.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]) continue;
        items_[i]->cancelActions();
        items_[i]->setRotation(0);
    }
    clearHints();
    if (!armed) return;
    const ItemLook& look = kItems[static_cast<size_t>(item)];
    if (engine::ImageButton* button = items_[static_cast<size_t>(item)]) button->begin(wiggle());
    if (hintTop_) hintTop_->setText(shell::Language::getStringByKey(look.tip1));
    if (hintBottom_) hintBottom_->setText(shell::Language::getStringByKey(look.tip2));
}

void DotBars::setItemsEnabled(bool on) {
    for (DotItem item : {DotItem::Shuffle, DotItem::Erase, DotItem::Arrow})
        if (engine::ImageButton* button = items_[static_cast<size_t>(item)])
            button->setEnabled(on && unlocked(item, level_));
}

bool DotBars::build(const DotPlay& play, int level, engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel::shareModel()->dotStarScale = play.starScale();
    // The two parents let slideOut and slideIn move a bar with a single action. The hint labels
    // are added to this node itself and so stay in place.
    top_ = engine::Node::create();
    bottom_ = engine::Node::create();
    addChild(top_);
    addChild(bottom_);

    // Top: the moves on the left, the targets to its right.
    if (engine::NineSliceSprite* disc = engine::NineSliceSprite::create("dot_right.png")) {
        disc->setColor(kDisc);
        disc->setPosition(96 + 32, H - 96 - 32);
        top_->addChild(disc);
    }
    moves_ = label(std::to_string(play.movesLeft()), 80, kText);
    if (moves_) {
        moves_->setPosition(96 + 32, H - 96 - 16);
        top_->addChild(moves_);
    }
    if (engine::TextLabel* word = label(shell::Language::getStringByKey("dot_move"), 80, kDark)) {
        word->setScale(0.4f);
        word->setPosition(96 + 32, H - 96 - 80);
        top_->addChild(word);
    }
    // The settings button at the top bar's right end.
    engine::Sprite* disc = engine::Sprite::createFromFrameName("dot_right.png");
    // The button needs two sprites of the same picture because the pressed one carries a darker
    // tint.
    engine::Sprite* discPressed = engine::Sprite::createFromFrameName("dot_right.png");
    if (disc && discPressed) {
        disc->setColor(kDisc);
        discPressed->setColor({175, 175, 175});
        settings_ =
            engine::ImageButton::create(disc, discPressed, nullptr, [this](engine::MenuItem*) {
                if (onSettings_) onSettings_();
            });
    }
    if (settings_) {
        settings_->setPosition(W - 96 - 32, H - 96 - 32);
        settings_->setName("dot_set");
        engine::ButtonMenu* menu = engine::ButtonMenu::create({settings_});
        menu->setPosition(0, 0);
        top_->addChild(menu, 1, "DOT_SET_MENU");
        // The icon is a sprite of its own, drawn above the menu (2 over 1), so showSettingsOpen
        // can change its picture without touching the button.
        settingsIcon_ = engine::Sprite::createFromFrameName("dot_set.png");
        if (settingsIcon_) {
            settingsIcon_->setColor(kText);
            settingsIcon_->setPosition(W - 96 - 32, H - 96 - 32);
            top_->addChild(settingsIcon_, 2);
        }
    }
    const auto& targets = play.targets();
    const float step = 170;
    // The first target is centred at 300 and each further one 170 to the right, so the third is at
    // 640.
    float x = 300;
    for (const DotTargetProgress& t : targets) {
        const int kind = t.target.kind;
        engine::Sprite* icon = engine::Sprite::createFromFrameName("dot.png");
        if (!icon) return false;
        icon->setScale(0.6f);
        icon->setColor(dotColor(kind));
        const std::string overlay = kind == kKindAnchor ? "dot_anchor.png"
                                    : kind == kKindIce  ? "dot_ice.png"
                                                        : "";
        // Anchor and ice targets get a mark in the middle of the dot; other kinds show the
        // coloured dot alone.
        if (!overlay.empty()) {
            if (engine::Sprite* mark = engine::Sprite::createFromFrameName(overlay)) {
                const engine::Size size = icon->contentSize();
                mark->setPosition(size.width / 2, size.height / 2);
                icon->addChild(mark);
            }
        }
        icon->setPosition(x, H - 96);
        top_->addChild(icon);
        engine::TextLabel* count = label(progressText(0, t.target.count), 80, kText);
        if (count) {
            count->setScale(0.45f);
            count->setPosition(x, H - 96 - 70);
            top_->addChild(count);
        }
        // Stored even when null: targetLabels_, targetMarks_ and doneShown_ must keep one entry
        // per target, in the order of play.targets(), because update reads them with one index.
        targetLabels_.push_back(count);
        engine::Sprite* check = engine::Sprite::createFromFrameName("dot_star2.png");
        if (check) {
            check->setScale(0.3f);
            check->setColor(kGold);
            check->setPosition(x, H - 96 - 70);
            // The check mark lies exactly over the count and stays hidden until update finds the
            // target done and swaps the two.
            check->setVisible(false);
            top_->addChild(check);
        }
        targetMarks_.push_back(check);
        doneShown_.push_back(false);
        x += step;
    }

    // Bottom: the star on the left, the score and level on the right.
    if (engine::NineSliceSprite* disc = engine::NineSliceSprite::create("dot_right.png")) {
        disc->setColor(kDisc);
        disc->setPosition(96 + 32, 96 + 32);
        bottom_->addChild(disc);
    }
    // The ring fills towards the three-star step.
    if (engine::Sprite* track = engine::Sprite::createFromFrameName("dot_progress.png")) {
        track->setColor(kText);
        track->setPosition(96 + 32, 96 + 32);
        bottom_->addChild(track);
    }
    if (engine::Sprite* fill = engine::Sprite::createFromFrameName("dot_progress.png")) {
        fill->setColor(kGold);
        ring_ = engine::ProgressBar::create(fill);
        if (ring_) {
            ring_->setType(engine::ProgressBar::Type::Radial);
            ring_->setPercentage(0);
            ring_->setPosition(96 + 32, 96 + 32);
            // Above the grey track, which has the same picture and place, and below the star at 2.
            bottom_->addChild(ring_, 1);
        }
    }
    star_ = engine::Sprite::createFromFrameName("dot_star1.png");
    if (star_) {
        star_->setScale(0.55f);
        star_->setColor(kText);
        star_->setPosition(96 + 32, 96 + 32);
        bottom_->addChild(star_, 2);
    }
    if (engine::NineSliceSprite* disc = engine::NineSliceSprite::create("dot_left.png")) {
        disc->setColor(kDisc);
        disc->setPosition(W - 96 - 32, 96 + 32);
        bottom_->addChild(disc);
    }
    score_ = label("0", 80, kText);
    if (score_) {
        score_->setPosition(W - 96 - 32, 96 + 32 + 24);
        bottom_->addChild(score_);
    }
    // Needs bottom_, which takes the buttons and the count holders.
    buildItems(level, visible);
    // The format comes from the string table: only its integer placeholder is filled.
    const std::string levelText =
        engine::formatLocalized(32, shell::Language::getStringByKey("dot_level"), {level + 1});
    // The level counts from 0 and the text from 1, so the level 10 that buildItems tests for reads
    // as 11 here.
    if (engine::TextLabel* levelLabel = label(levelText, 80, kDark)) {
        levelLabel->setScale(0.45f);
        levelLabel->setPosition(W - 96 - 32, 96 + 32 - 40);
        bottom_->addChild(levelLabel);
    }
    return true;
}

void DotBars::startWarning() {
    if (!moves_) return;
    moves_->setColor(kWarning);
    // update calls this on every refresh while moves are short; without this return the flash
    // would start over each time.
    if (shine_) return;
    shine_ = engine::Sprite::createFromFrameName("dot_shine1.png");
    if (!shine_) return;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    std::vector<engine::Strong<engine::SpriteFrame>> frames;
    for (int k = 1; k <= kShineFrames; ++k) {
        // A frame that is not in the cache is skipped, and the flash then runs with fewer
        // pictures.
        if (engine::SpriteFrame* frame =
                cache.frame(engine::formatBounded(32, "dot_shine%d.png", k)))
            frames.emplace_back(frame);
    }
    const engine::Size number = moves_->contentSize();
    // The shine is a child of the number, so half the number's size is its centre.
    shine_->setPosition(number.width / 2, number.height / 2);
    shine_->setScale(1.2f);
    shine_->setColor(kWarning);
    // Behind the number, which it rings.
    moves_->addChild(shine_, -1);
    // With all sixteen frames a pass lasts 16 * 0.04 + 0.5 = 1.14 s. It repeats until stopWarning
    // takes the sprite away.
    shine_->begin(engine::LoopForever::of(
        engine::Chain::of(engine::Flipbook::of(std::move(frames), kShineFrameSeconds),
                          engine::Wait::of(kShineRestSeconds))));
}

void DotBars::stopWarning() {
    if (moves_) moves_->setColor(kText);
    if (!shine_) return;
    shine_->removeFromParent();
    // Clearing the pointer lets startWarning build a new shine if the moves run short again, and
    // keeps the removed sprite from being used.
    shine_ = nullptr;
}

void DotBars::update(const DotPlay& play) {
    // The level's opening hint goes as soon as the moves left differ from the level's full number.
    if (levelHint_ && play.movesLeft() != play.levelMoves()) levelHint_->setText(" ");
    if (moves_) {
        moves_->setText(std::to_string(play.movesLeft()));
        if (play.movesLeft() <= kWarningMoves)
            startWarning();
        else
            stopWarning();
    }
    const auto& targets = play.targets();
    for (size_t i = 0; i < targets.size() && i < targetLabels_.size(); ++i) {
        if (targetLabels_[i])
            targetLabels_[i]->setText(progressText(targets[i].progress, targets[i].target.count));
        // doneShown_ limits the sound and the swap to the first refresh that finds the target
        // done; later calls would otherwise play it again.
        if (targets[i].done && !doneShown_[i]) {
            doneShown_[i] = true;
            shell::GameModel::shareModel()->playEffect("dot_done.mp3");
            if (targetLabels_[i]) targetLabels_[i]->setVisible(false);
            if (targetMarks_[i]) targetMarks_[i]->setVisible(true);
        }
    }
    // The shared model gets the score on each refresh, whether or not the label exists.
    shell::GameModel::shareModel()->dotScore = play.score();
    if (score_) score_->setText(std::to_string(play.score()));
    // The bar's star steps at 25 % and 35 % of the scale, reached or passed (the window's
    // stars need more than that).
    const double scale = play.starScale();
    if (ring_ && scale > 0) {
        // The ring is full at 0.4 of the scale: with a scale of 1000, a score of 200 shows 50 per
        // cent, and from 400 on it is held at 100. The test above keeps a zero scale out of the
        // division.
        const double percent = play.score() / (0.4 * scale) * 100;
        ring_->setPercentage(static_cast<float>(std::min(percent, 100.0)));
    }
    // With a scale of 1000, a score of 249 is step 1, 250 is step 2 and 350 is step 3.
    const int stepNow = play.score() >= 0.35 * scale ? 3 : play.score() >= 0.25 * scale ? 2 : 1;
    // The picture changes only when the step rises, so it is not set again on each refresh and
    // does not go back.
    if (star_ && stepNow > starStep_) {
        starStep_ = stepNow;
        star_->showFrame(std::string_view(stepNow == 3 ? "dot_star3.png" : "dot_star2.png"));
    }
    // A win below the first step turns the star gold; the steps keep the tint they find.
    if (star_ && play.state() == DotState::Won && !goldShown_) {
        goldShown_ = true;
        if (starStep_ == 1) star_->setColor(kGold);
    }
}

void DotBars::slideOut() {
    // slide_ is both the distance moved and the mark that the bars are out. The moves are
    // relative, so a second call without this return would push them further.
    if (slide_ != 0) return;
    // 192 + 64 gives 256, enough to carry the bar's height and a margin beyond it.
    slide_ = kBarHeight + 64;
    top_->begin(engine::Move::by(kSlideSeconds, {0, slide_}));
    bottom_->begin(engine::Move::by(kSlideSeconds, {0, -slide_}));
}

void DotBars::slideIn() {
    if (slide_ == 0) return;
    top_->begin(engine::Move::by(kSlideSeconds, {0, -slide_}));
    bottom_->begin(engine::Move::by(kSlideSeconds, {0, slide_}));
    // Reset last, since both moves above need the distance that slideOut used.
    slide_ = 0;
}

}  // namespace dot
