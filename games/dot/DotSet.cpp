/*
 * Builds the settings panel and moves between its two pages. `build` hangs everything on one
 * screen-sized backdrop, so moving that backdrop slides the whole panel. `setPage` fills a layer
 * that starts in view and `rulePage` one that starts a screen width to the right; `showTabs`
 * slides the two against each other. The switches write straight to the model, and replay and back
 * replace the running screen. The opener must set the model's `isDotSetFromMenu` before `create`,
 * as it decides which buttons the settings page gets.
 */
#include "games/dot/DotSet.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/dot/DotGame.h"
#include "games/dot/DotMenu.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace dot {
namespace {

constexpr engine::Color kBackdrop{68, 86, 101};
constexpr engine::Color kField{82, 98, 114};
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Color kGreen{120, 195, 150};
constexpr engine::Color kGreenPressed{80, 160, 115};
constexpr engine::Color kLight{220, 220, 220};
constexpr engine::Color kDark{80, 80, 80};
constexpr engine::Color kVersion{140, 145, 155};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

engine::TextLabel* text(const std::string& value, float size) {
    engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = size};
    style.align = engine::TextAlign::Center;
    return engine::TextLabel::create(value, style);
}

// Stretches a frame to `size` and tints it; null when the frame cannot be made. The white frame
// serves as a plain colour field this way.
engine::NineSliceSprite* slice(const char* frame, engine::Size size, engine::Color colour) {
    engine::NineSliceSprite* sprite = engine::NineSliceSprite::create(frame);
    if (!sprite) return nullptr;
    sprite->setContentSize(size);
    sprite->setColor(colour);
    return sprite;
}

// A wide page button with its caption (kept apart from the tinted plate).
engine::Node* pageButtonPicture(float width, engine::Color plate, const std::string& caption,
                                engine::Color captionColour) {
    // The sprite that tells the frame's own height is also the one shown: only its width is
    // changed, so buttons of any width keep the same height.
    engine::NineSliceSprite* probe = engine::NineSliceSprite::create("dot_setItem.png");
    if (!probe) return nullptr;
    const engine::Size size{width, probe->contentSize().height};
    probe->setContentSize(size);
    probe->setColor(plate);
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(size);
    probe->setPosition(size.width / 2, size.height / 2);
    holder->addChild(probe);
    if (engine::TextLabel* label = text(caption, 80)) {
        label->setScale(0.65f);
        label->setColor(captionColour);
        label->setPosition(size.width / 2, size.height / 2 + 4);
        holder->addChild(label);
    }
    return holder;
}

// Picture 0 is on and picture 1 is off. `on` sets just the starting picture; the stored setting is
// changed by the callback. Null when either picture is missing.
engine::ToggleButton* onOffSwitch(bool on, engine::MenuItem::Callback callback) {
    engine::ImageButton* onPicture =
        engine::ImageButton::create(engine::Sprite::createFromFrameName("dot_on.png"));
    engine::ImageButton* offPicture =
        engine::ImageButton::create(engine::Sprite::createFromFrameName("dot_off.png"));
    if (!onPicture || !offPicture) return nullptr;
    engine::ToggleButton* toggle = engine::ToggleButton::create({onPicture, offPicture}, callback);
    if (toggle) toggle->setSelectedIndex(on ? 0 : 1);
    return toggle;
}

}  // namespace

DotSet* DotSet::create() {
    DotSet* panel = engine::create<DotSet>();
    if (panel && !panel->build()) return nullptr;
    return panel;
}

// `visible_` and `backdrop_` must be set before the pages are built, as both pages read them.
// False comes back when the backdrop or a tab cannot be made; a missing field, strip or tab
// caption is left out.
bool DotSet::build() {
    visible_ = engine::ScreenRunner::instance().visibleSize();
    const float W = visible_.width;
    const float H = visible_.height;
    backdrop_ = slice("dot_white.png", visible_, kBackdrop);
    if (!backdrop_) return false;
    // Starts one screen width to the right and overshoots before it settles. For a width of 1000
    // the centre goes 1500, 500, 548, 500 in half a second.
    backdrop_->setPosition(1.5f * W, H / 2);
    addChild(backdrop_);
    backdrop_->begin(engine::Chain::of(engine::Move::to(0.2, {W / 2, H / 2}),
                                       engine::Move::to(0.15, {W / 2 + 48, H / 2}),
                                       engine::Move::to(0.15, {W / 2, H / 2})));
    // The field's top edge lies 488 under the top of the screen and its lower edge 96 below the
    // bottom. For a height of 1920 it is 1528 high, centred at 668, and so runs from 1432 down to
    // -96.
    if (engine::NineSliceSprite* field = slice("dot_white.png", {W, H - 392}, kField)) {
        field->setOpacity(220);
        field->setPosition(W / 2, H / 2 - 292);
        backdrop_->addChild(field);
    }
    float stripWidth = W - 156;
    float stripY = H - 340;
    if (engine::NineSliceSprite* strip = engine::NineSliceSprite::create("dot_case.png")) {
        strip->setContentSize({stripWidth, strip->contentSize().height});
        strip->setPosition(W / 2, stripY);
        backdrop_->addChild(strip, 3);
    }
    // Makes a new picture on each call, half the strip wide, so that the two tabs together fill
    // the strip.
    auto tabPicture = [&](engine::Color colour) -> engine::MenuItem* {
        engine::NineSliceSprite* tab = engine::NineSliceSprite::create("dot_pageItem.png");
        if (!tab) return nullptr;
        tab->setContentSize({stripWidth / 2, tab->contentSize().height});
        tab->setColor(colour);
        return engine::ImageButton::create(tab);
    };
    // In both tabs picture 0 (white) means open and picture 1 (backdrop colour) means closed;
    // `showTabs` relies on this order.
    setTab_ = engine::ToggleButton::create({tabPicture(kWhite), tabPicture(kBackdrop)},
                                           [this](engine::MenuItem*) {
                                               model()->playEffect("dot_button.mp3");
                                               showTabs(false);
                                           });
    ruleTab_ = engine::ToggleButton::create({tabPicture(kWhite), tabPicture(kBackdrop)},
                                            [this](engine::MenuItem*) {
                                                model()->playEffect("dot_button.mp3");
                                                showTabs(true);
                                            });
    if (!setTab_ || !ruleTab_) return false;
    const float tabWidth = setTab_->contentSize().width;
    // Each tab is centred in its half of the strip. For a width of 1080 the strip is 924 wide with
    // 78 free at each side, the tabs are 462 wide, and their centres fall at 309 and 771.
    setTab_->setPosition((W - stripWidth) / 2 + tabWidth / 2, stripY);
    setTab_->setSelectedIndex(0);
    ruleTab_->setPosition(W - (W - stripWidth) / 2 - tabWidth / 2, stripY);
    // Turned half round, the same frame serves for the right end of the strip. The caption is not
    // part of the tab and stays upright.
    ruleTab_->setRotation(-180);
    ruleTab_->setSelectedIndex(1);
    ruleTab_->setTag(kRuleTabTag);
    engine::ButtonMenu* tabs = engine::ButtonMenu::create({setTab_, ruleTab_});
    tabs->setPosition(0, 0);
    backdrop_->addChild(tabs, 2);
    setTabLabel_ = text(shell::Language::getStringByKey("dot_page1"), 80);
    ruleTabLabel_ = text(shell::Language::getStringByKey("dot_page2"), 80);
    // Captions hang on the backdrop above the tabs, so neither the tabs' tint nor the half turn
    // reaches them. The starting colours are the ones `showTabs(false)` would set.
    for (auto [label, tab, colour] : {std::tuple{setTabLabel_, setTab_, kBackdrop},
                                      std::tuple{ruleTabLabel_, ruleTab_, kWhite}}) {
        if (!label) continue;
        label->setScale(0.65f);
        label->setColor(colour);
        label->setPosition(tab->position());
        backdrop_->addChild(label, 3);
    }
    setPage();
    rulePage();
    return true;
}

// The layer is made and attached before anything can return early, because `showTabs` uses it
// without a null test. If a button or switch cannot be made, the page stays without its menu.
void DotSet::setPage() {
    const float W = visible_.width;
    const float H = visible_.height;
    shell::GameModel* m = model();
    settingsLayer_ = engine::Layer::create();
    backdrop_->addChild(settingsLayer_);
    std::vector<engine::MenuItem*> buttons;
    engine::ImageButton* replay = engine::ImageButton::create(
        pageButtonPicture(W - 288, kGreen, shell::Language::getStringByKey("dot_set_replay"),
                          kWhite),
        pageButtonPicture(W - 288, kGreenPressed, shell::Language::getStringByKey("dot_set_replay"),
                          kWhite),
        nullptr, [](engine::MenuItem*) {
            model()->playEffect("dot_button.mp3");
            // The new game is put in place before the ad is asked for. The callback captures
            // nothing, so it does not depend on this panel outliving the change of screen.
            if (DotGame* game = DotGame::createScene())
                engine::ScreenRunner::instance().replace(game);
            shell::AdUser::sharedUser()->showIntersAd();
        });
    engine::ImageButton* back = engine::ImageButton::create(
        pageButtonPicture(W - 288, kWhite, shell::Language::getStringByKey("dot_set_back"), kDark),
        pageButtonPicture(W - 288, kLight, shell::Language::getStringByKey("dot_set_back"), kDark),
        nullptr, [](engine::MenuItem*) {
            model()->playEffect("dot_button.mp3");
            // Counted before the list is made, so code run by `createScene` already finds the new
            // value.
            model()->returnCount += 1;
            if (DotMenu* list = DotMenu::createScene())
                engine::ScreenRunner::instance().replace(list);
            shell::AdUser::sharedUser()->showBannerAd();
        });
    // Both buttons are built even when opened from the list, since their height and places give
    // the default height of the switches; the menu at the end decides whether they are shown.
    if (!replay || !back) return;
    replay->setTag(kReplayTag);
    back->setTag(kBackTag);
    const float rh = replay->contentSize().height;
    // Places run downwards with 128 between the edges. With a height of 1920 and buttons 150 high,
    // replay stands at 1232, back at 954 and the switches at 676.
    replay->setPosition(W / 2, H - rh - 538);
    back->setPosition(W / 2, replay->position().y - rh - 128);
    engine::ToggleButton* sound = onOffSwitch(m->sound, [](engine::MenuItem*) {
        // The sound is asked for before the flag flips, so `playEffect` still finds the old
        // setting.
        model()->playEffect("dot_button.mp3");
        model()->sound = !model()->sound;
    });
    engine::ToggleButton* vibrate = onOffSwitch(m->vibrate, [](engine::MenuItem*) {
        model()->playEffect("dot_button.mp3");
        model()->vibrate = !model()->vibrate;
    });
    if (!sound || !vibrate) return;
    sound->setTag(kSoundTag);
    vibrate->setTag(kVibrateTag);
    const engine::Size sw = sound->contentSize();
    float switchY = back->position().y - back->contentSize().height - 128;
    // From the list the version text takes the place of the two page buttons and the switches move
    // up under it. With a height of 1920 and a text 56 high, the text stands at 1300 and the
    // switches at 1072. Without the text they keep the height worked out above.
    if (m->isDotSetFromMenu) {
        if (engine::TextLabel* version = text(shell::Language::getStringByKey("dot_version"), 56)) {
            const float vh = version->contentSize().height;
            version->setColor(kVersion);
            version->setPosition(W / 2, H - vh - 564);
            settingsLayer_->addChild(version, 2);
            switchY = version->position().y - vh - 172;
        }
    }
    // Each inner edge is 72 from the middle, which leaves 144 between the switches.
    sound->setPosition(W / 2 - sw.width / 2 - 72, switchY);
    vibrate->setPosition(W / 2 + sw.width / 2 + 72, switchY);
    for (auto [toggle, key] :
         {std::pair{sound, "dot_set_sound"}, std::pair{vibrate, "dot_set_vibrate"}}) {
        if (engine::TextLabel* label = text(shell::Language::getStringByKey(key), 80)) {
            label->setScale(0.65f);
            label->setPosition(toggle->position().x, switchY - sw.height / 2 - 56);
            settingsLayer_->addChild(label);
        }
    }
    if (m->isDotSetFromMenu)
        buttons = {sound, vibrate};
    else
        buttons = {replay, back, sound, vibrate};
    engine::ButtonMenu* menu = engine::ButtonMenu::create(buttons);
    menu->setPosition(0, 0);
    settingsLayer_->addChild(menu, 2);
}

// Lays out nine tiles on a layer parked one screen width to the right, where it waits for
// `showTabs` to bring it in.
void DotSet::rulePage() {
    const float W = visible_.width;
    const float H = visible_.height;
    rulesLayer_ = engine::Layer::create();
    rulesLayer_->setPosition(W, 0);
    backdrop_->addChild(rulesLayer_);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Numbers run down the columns: the top row is 1, 4, 7, the middle row 2, 5, 8 and the
            // bottom row 3, 6, 9. The caption keys and the picture choice below depend on this.
            const int n = r + 1 + 3 * c;
            // Columns are 312 apart around the middle and rows 384 apart, the first row on top.
            // For a screen of 1080 by 1920 the columns stand at 228, 540 and 852 and the rows at
            // 1340, 956 and 572.
            const engine::Vec2 at{(W - 624) / 2 + 312 * c,
                                  (H - 192 - 200 - 1152) / 2 + 384 * (3 - r)};
            engine::NineSliceSprite* tile = slice("dot_machine.png", {256, 256}, kWhite);
            engine::NineSliceSprite* pressed =
                slice("dot_machine.png", {256, 256}, {200, 200, 200});
            // No callback is given: a press only swaps in the greyer tile.
            if (engine::ImageButton* button = engine::ImageButton::create(tile, pressed)) {
                button->setPosition(at);
                engine::ButtonMenu* menu = engine::ButtonMenu::create({button});
                menu->setPosition(0, 0);
                rulesLayer_->addChild(menu, 2);
            }
            const std::string key = "dot_set_machine" + std::to_string(n);
            if (engine::TextLabel* label = text(shell::Language::getStringByKey(key), 42)) {
                label->setColor(kLight);
                label->setPosition(at.x, at.y - 128 - 48);
                rulesLayer_->addChild(label);
            }
            // Tiles 1, 4, 7 and 2 have pictures of their own; the other five share one.
            const char* frame = n == 1   ? "dot_machine1.png"
                                : n == 4 ? "dot_machine2.png"
                                : n == 7 ? "dot_machine3.png"
                                : n == 2 ? "dot_machine4.png"
                                         : "dot_machine0.png";
            if (engine::Sprite* picture = engine::Sprite::createFromFrameName(frame)) {
                picture->setScale(n == 2 ? 1.15f : 1.25f);
                if (n == 2) picture->setOpacity(200);
                picture->setPosition(at);
                rulesLayer_->addChild(picture, 3);
            }
        }
    }
}

// Makes the tabs match the wanted page, then slides the pages if it is not the one in view.
void DotSet::showTabs(bool rules) {
    const float W = visible_.width;
    // Both tabs and captions are set even when the page does not change, so a tap on the tab that
    // is already open cannot leave it with the wrong picture.
    setTab_->setSelectedIndex(rules ? 1 : 0);
    ruleTab_->setSelectedIndex(rules ? 0 : 1);
    if (setTabLabel_) setTabLabel_->setColor(rules ? kWhite : kBackdrop);
    if (ruleTabLabel_) ruleTabLabel_->setColor(rules ? kBackdrop : kWhite);
    if (rules == isRulePage_) return;
    isRulePage_ = rules;
    if (rules) {
        rulesLayer_->begin(engine::Move::to(0.25, {0, 0}));
        // The settings page leaves to the left and is hidden only once it is out of view.
        settingsLayer_->begin(
            engine::Chain::of(engine::Move::to(0.25, {-W, 0}), engine::SetVisible::of(false)));
    } else {
        // Must be visible again before it slides in, as the way out ended by hiding it. The rules
        // page is never hidden, only moved back to the right.
        settingsLayer_->setVisible(true);
        settingsLayer_->begin(engine::Move::to(0.25, {0, 0}));
        rulesLayer_->begin(engine::Move::to(0.25, {W, 0}));
    }
}

// Returns at once; the panel stays in the tree for another `kSlideSeconds` and then removes
// itself. The action runs on the backdrop, a child of this panel, so `this` is still there when
// the call comes.
void DotSet::removeSet() {
    const engine::Size visible = visible_;
    backdrop_->begin(engine::Chain::of(
        engine::Move::to(kSlideSeconds, {1.5f * visible.width, visible.height / 2}),
        engine::Call::of([this] { removeFromParent(); })));
}

}  // namespace dot
