/*
 * Builds the window that slides over a tile screen's work: settings, the offer of an item for an
 * ad, pause, lost and won. A caller makes the layer with createLayer, runs one of the tile...
 * methods to fill the window, and then adds the layer directly to the screen it covers, since
 * closing looks for that screen through parent(). The settings and results shown are read from
 * GameModel while filling, so the model must be up to date by then. A button either ends in
 * closeOverOpener, which clears the model's open flag and removes the layer, or replaces the whole
 * screen.
 */
#include "games/tile/TileLayer.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/tile/TileGame.h"
#include "games/tile/TileMain.h"
#include "games/tile/rules/TileProgress.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/MainScene.h"

namespace tile {
namespace {

constexpr engine::Color kBackdrop{252, 245, 226};
// Out of 255, so the backdrop is about 92 percent opaque and the screen beneath shows faintly
// through.
constexpr uint8_t kBackdropOpacity = 235;
constexpr float kPopTime = 0.2f;
// The window comes to rest at this scale, not at 1, and its children shrink with it: the 1040
// units of a result window's width take up 832 on the screen, and a side button's offset of 346
// becomes about 277.
constexpr float kPopScale = 0.8f;
// The pause, lost and won windows are stretched to this size.
constexpr engine::Size kResultWindow{1040, 1172};
constexpr engine::Color kInfoColor{202, 196, 181};
constexpr engine::Color kLevelColor{247, 194, 52};
constexpr engine::Color kValueColor{125, 174, 248};
constexpr engine::Color kBlack{0, 0, 0};
constexpr float kSmallButtonScale = 0.85f;
constexpr float kBigButtonScale = 0.85f;
constexpr float kGetButtonScale = 0.75f;
constexpr float kSwitchScale = 0.8f;
// The round buttons stand this far left and right of the big one.
constexpr float kSideButtonOffset = 346;
// Heights from the settings window's middle of the sound and vibration switches.
constexpr float kSoundSwitchY = 38;
// The switches are 38 + 118 = 156 apart, almost the line height of 155 given to their names in
// tileSet, and the names are centred at (38 - 118) / 2 = -40. Moving one switch or changing that
// line height puts the words out of step with the switches.
constexpr float kVibrateSwitchY = -118;
// The offer's two lines stand between its title and the get button (186 below the middle).
constexpr float kOfferTextY = 86;
// Above the pictures and labels, which are added to the window without a z of their own.
constexpr int kWonMenuZ = 99;
// Longer than kPopTime, so the won window has reached its full size before the ad is asked for.
constexpr float kAdDelay = 0.25f;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

void clickSound() {
    model()->playEffect("item2.mp3");
}

// fontKey is a key in the language table, not a file name, so the font can change with the
// language just as the text does.
engine::TextStyle styleOf(const char* fontKey, float size, engine::TextAlign align,
                          bool bold = false, float lineHeight = 0) {
    engine::TextStyle style;
    style.fontFile = shell::Language::getStringByKey(fontKey);
    style.fontSize = size;
    style.align = align;
    style.bold = bold;
    style.lineHeight = lineHeight;
    return style;
}

// Passes on null when the label cannot be made. Callers test for that and leave the text out,
// while the rest of the window is still built.
engine::TextLabel* label(const std::string& text, const engine::TextStyle& style,
                         engine::Color color = {255, 255, 255}) {
    engine::TextLabel* made = engine::TextLabel::create(text, style);
    if (made) made->setColor(color);
    return made;
}

engine::Sprite* picture(const std::string& frame) {
    return engine::Sprite::createFromFrameName(frame);
}

// An image button of a normal and a pressed picture; with no pressed picture it shows the
// normal one unchanged while pressed.
engine::ImageButton* button(const char* normalFrame, const char* pressedFrame,
                            engine::MenuItem::Callback callback) {
    engine::Sprite* normal = picture(normalFrame);
    // The normal picture is the one a button cannot do without. Callers get null and leave the
    // button out of their menu.
    if (!normal) return nullptr;
    engine::Sprite* pressed = pressedFrame ? picture(pressedFrame) : nullptr;
    return engine::ImageButton::create(normal, pressed, nullptr, std::move(callback));
}

// The big button's text, on each of its pictures: the face lies up and to the left of the
// picture's raised edge.
void caption(engine::ImageButton* big, const std::string& text) {
    // The offer's get button is made with no pressed picture, which is why a missing face is
    // skipped. The words become children of the picture, so they are placed in its own units and
    // follow the scale of the button.
    for (engine::Node* face : {big->normalPicture(), big->pressedPicture()}) {
        if (!face) continue;
        const engine::Size size = face->contentSize();
        if (engine::TextLabel* words =
                label(text, styleOf("tile_font2", 72, engine::TextAlign::Center, true), kBlack)) {
            words->setPosition(size.width / 2 - 12, size.height / 2 + 12);
            face->addChild(words);
        }
    }
}

// One second down to 95 percent and one second back, without end. The scales are absolute, so this
// suits pictures that rest at scale 1, as the clock and the arrow do.
engine::Strong<engine::Action> pulse() {
    return engine::LoopForever::of(
        engine::Chain::of(engine::Scale::to(1, 0.95f, 1), engine::Scale::to(1, 1, 1)));
}

// Up and back over two seconds, a little narrower at the top.
engine::Strong<engine::Action> bob(engine::Vec2 low, engine::Vec2 high, float lowScale,
                                   float narrowScale) {
    // Positions and scales are absolute, and a round starts by rising. The caller therefore puts
    // the picture at low with lowScale first, or the first rise would start from somewhere else.
    // Only the width changes, from lowScale to narrowScale; the height keeps lowScale throughout.
    return engine::LoopForever::of(engine::Chain::of(
        engine::Together::of(engine::Move::to(1, high),
                             engine::Scale::to(1, narrowScale, lowScale)),
        engine::Together::of(engine::Move::to(1, low), engine::Scale::to(1, lowScale, lowScale))));
}

}  // namespace

// The result has a backdrop and an empty window, nothing to press yet. Callers test it for null
// before filling it.
TileLayer* TileLayer::createLayer() {
    return engine::create<TileLayer>();
}

// Success means that window is set. The filling methods rely on this and use it without a test of
// their own.
bool TileLayer::init() {
    if (!initWithColor(kBackdrop, kBackdropOpacity)) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    window = engine::NineSliceSprite::create("tile_window.png");
    // Every filling places its pieces on the window.
    if (!window) {
        engine::log(engine::LogLevel::Error, "game", "tile overlay without its window picture");
        return false;
    }
    window->setPosition(visible.width / 2, visible.height / 2);
    addChild(window);
    // Starting from nothing, the window grows to kPopScale, and pieces added later grow along with
    // it. The fillings run while the scale is still 0, so they measure by contentSize and leave
    // the window's scale out of their sums.
    window->setScale(0);
    window->begin(engine::Scale::to(kPopTime, kPopScale));
    return true;
}

engine::ToggleButton* TileLayer::makeSwitch(float x, float y, bool on,
                                            void (TileLayer::*callback)(engine::MenuItem*)) {
    // The pressed picture is the opposite state, so a finger on the switch previews what letting
    // go will set. The two buttons have empty callbacks because the toggle around them carries the
    // real one.
    engine::ImageButton* onItem = button("tile_onItem.png", "tile_offItem.png", {});
    engine::ImageButton* offItem = button("tile_offItem.png", "tile_onItem.png", {});
    if (!onItem || !offItem) return nullptr;
    engine::ToggleButton* toggle = engine::ToggleButton::create(
        {onItem, offItem},
        [this, callback](engine::MenuItem* sender) { (this->*callback)(sender); });
    if (!toggle) return nullptr;
    toggle->setScale(kSwitchScale);
    toggle->setPosition(x, y);
    // Index 0 is the on picture, following the order of the list given to the toggle. The sound
    // and vibration callbacks use the same numbers, so the order must change in all three places
    // or in none.
    toggle->setSelectedIndex(on ? 0 : 1);
    return toggle;
}

void TileLayer::tileSet() {
    // closeOverOpener tells the settings from the overlays of a running game by this value, and
    // picks the flag to clear and the menus to enable from it.
    mode = kModeSettings;
    const engine::Size win = window->contentSize();

    if (engine::Sprite* art = picture("tile_set.png")) {
        // Half the picture's height plus 84 leaves its lower edge 84 above the bottom of the
        // window, whatever the picture's size.
        art->setPosition(win.width / 2 - 12, art->contentSize().height / 2 + 84);
        window->addChild(art);
    }
    if (engine::TextLabel* title = label(shell::Language::getStringByKey("tile_options"),
                                         styleOf("tile_font1", 108, engine::TextAlign::Center))) {
        title->setPosition(win.width / 2, win.height - title->contentSize().height - 16);
        window->addChild(title);
    }
    if (engine::TextLabel* names =
            label(shell::Language::getStringByKey("tile_options_info"),
                  styleOf("tile_font2", 58, engine::TextAlign::Left, false, 155), kInfoColor)) {
        // Line for line beside the switches: the middle of the two lines midway between them.
        names->setPosition(win.width / 2 - 88,
                           win.height / 2 + (kSoundSwitchY + kVibrateSwitchY) / 2);
        window->addChild(names);
    }

    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    if (engine::ImageButton* close = button(
            "tile_closeItem.png", nullptr, [this](engine::MenuItem* s) { menuCloseCallback(s); })) {
        close->setScale(kSmallButtonScale);
        const engine::Size size = close->contentSize();
        close->setPosition(size.width / 2 + 24, win.height - size.height / 2 - 24);
        menu->addItem(close);
    }
    if (engine::ToggleButton* sound = makeSwitch(win.width - 188, win.height / 2 + kSoundSwitchY,
                                                 model()->sound, &TileLayer::menuSoundCallback))
        menu->addItem(sound);
    if (engine::ToggleButton* vibrate =
            makeSwitch(win.width - 188, win.height / 2 + kVibrateSwitchY, model()->vibrate,
                       &TileLayer::menuVibrateCallback))
        menu->addItem(vibrate);
    if (engine::ImageButton* home = button("tile_goItem.png", nullptr,
                                           [this](engine::MenuItem* s) { menuHomeCallback(s); })) {
        home->setScale(kSmallButtonScale);
        home->setPosition(win.width / 2 + 36, win.height / 2 - 280);
        menu->addItem(home);
    }
    // With the menu at the window's corner, the positions given to its items are positions in the
    // window. The other menus here are placed the same way.
    menu->setPosition(0, 0);
    window->addChild(menu, 1);
}

void TileLayer::tileReward() {
    mode = kModeReward;
    const engine::Size win = window->contentSize();
    // openRewardOffer stores this number before it creates the layer. It chooses both picture and
    // title: item 2 would give the frame tile_rewarded2.png and the text key tile_rewarded2.
    const int item = model()->tileRewardItem;

    // The fixed part of the name is 17 characters and an int adds at most 11, so 28 fit within the
    // bound of 32.
    if (engine::Sprite* art = picture(engine::formatBounded(32, "tile_rewarded%d.png", item))) {
        const engine::Vec2 low{win.width / 2, win.height + 16};
        art->setPosition(low);
        // The same scale that bob takes as its low one, so the movement begins without a jump.
        art->setScale(0.85f);
        art->begin(bob(low, {win.width / 2, win.height + 24}, 0.85f, 0.8f));
        window->addChild(art);
    }
    if (engine::TextLabel* title = label(
            shell::Language::getStringByKey(engine::formatBounded(32, "tile_rewarded%d", item)),
            styleOf("tile_font2", 86, engine::TextAlign::Center))) {
        title->setPosition(win.width / 2, win.height - title->contentSize().height - 164);
        window->addChild(title);
    }
    if (engine::TextLabel* info =
            label(shell::Language::getStringByKey("tile_rewardedInfo"),
                  styleOf("tile_font2", 48, engine::TextAlign::Left, false, 176), kInfoColor)) {
        info->setPosition(win.width / 2 - 6, win.height / 2 + kOfferTextY);
        window->addChild(info);
    }

    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    if (engine::ImageButton* close = button(
            "tile_closeItem.png", nullptr, [this](engine::MenuItem* s) { menuCloseCallback(s); })) {
        close->setScale(kSmallButtonScale);
        const engine::Size size = close->contentSize();
        close->setPosition(size.width / 2 + 24, win.height - size.height / 2 - 24);
        menu->addItem(close);
    }
    if (engine::ImageButton* get =
            button("tile_bigItem1_n.png", nullptr,
                   [this](engine::MenuItem* s) { menuRewardedCallback(s); })) {
        get->setScale(kGetButtonScale);
        get->setPosition(win.width / 2, win.height / 2 - 186);
        caption(get, shell::Language::getStringByKey("tile_get"));
        // button() returns null without a normal picture, so a get button that exists has a face
        // to write on.
        engine::Node* face = get->normalPicture();
        const engine::Size size = face->contentSize();
        if (engine::TextLabel* ad =
                label("AD", styleOf("tile_font2", 48, engine::TextAlign::Center), kBlack)) {
            // A little under 60 percent, which keeps the mark fainter than the caption beside it.
            ad->setOpacity(150);
            ad->setPosition(size.width - 82, size.height - 52);
            face->addChild(ad);
        }
        menu->addItem(get);
    }
    menu->setPosition(0, 0);
    window->addChild(menu, 1);
}

// The title's lower edge lands 16 below the middle of the window, whatever its height, and the
// info line is 176 below the title's centre. In a window 1172 high, a title of 160 is centred at
// 586 + 80 - 16 = 650 and the info at 474. Without a title the info is measured from the middle
// itself.
void TileLayer::addTitleAndInfo(const char* titleKey, const char* infoKey) {
    const engine::Size win = window->contentSize();
    float titleY = win.height / 2;
    if (engine::TextLabel* title = label(shell::Language::getStringByKey(titleKey),
                                         styleOf("tile_font1", 144, engine::TextAlign::Center))) {
        titleY = win.height / 2 + title->contentSize().height / 2 - 16;
        title->setPosition(win.width / 2, titleY);
        window->addChild(title);
    }
    if (engine::TextLabel* info =
            label(shell::Language::getStringByKey(infoKey),
                  styleOf("tile_font2", 48, engine::TextAlign::Center), kInfoColor)) {
        info->setPosition(win.width / 2, titleY - 176);
        window->addChild(info);
    }
}

// Makes the big button first because its height sets the line for the whole row: a height of 200
// with a lift of 32 puts the three centres at 168. A larger lift therefore means a lower row.
// Without the big button the side ones sit at height 0, on the window's bottom edge.
void TileLayer::addButtonRow(const RowButton& big, const char* captionKey, float lift,
                             const RowButton& left, const RowButton& right) {
    const engine::Size win = window->contentSize();
    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    engine::Vec2 middle{win.width / 2, 0};
    // The callback is copied into the handler. The specs are temporaries of the calling method and
    // are gone long before a button is pressed, so holding a reference to one would dangle.
    auto make = [this](const RowButton& spec) {
        return button(
            spec.normal, spec.pressed,
            [this, callback = spec.callback](engine::MenuItem* s) { (this->*callback)(s); });
    };
    engine::ImageButton* centre = make(big);
    if (centre) {
        centre->setScale(kBigButtonScale);
        middle.y = centre->contentSize().height - lift;
        centre->setPosition(middle);
        caption(centre, shell::Language::getStringByKey(captionKey));
    }
    if (engine::ImageButton* side = make(left)) {
        side->setScale(kSmallButtonScale);
        side->setPosition(middle.x - kSideButtonOffset, middle.y);
        menu->addItem(side);
    }
    if (centre) menu->addItem(centre);
    if (engine::ImageButton* side = make(right)) {
        side->setScale(kSmallButtonScale);
        side->setPosition(middle.x + kSideButtonOffset, middle.y);
        menu->addItem(side);
    }
    menu->setPosition(0, 0);
    window->addChild(menu, 1);
}

void TileLayer::tilePause() {
    // The resize has to come before the size is read and before any piece is placed, since the
    // pieces are positioned once from these measures and do not move if the window changes later.
    // The lost and won windows keep the same order.
    window->setContentSize(kResultWindow);
    const engine::Size win = window->contentSize();

    if (engine::Sprite* stars = picture("tile_stars.png")) {
        stars->setPosition(win.width / 2, win.height - 32);
        window->addChild(stars);
    }
    if (engine::Sprite* clock = picture("tile_clock.png")) {
        clock->setPosition(win.width / 2, win.height);
        clock->begin(pulse());
        window->addChild(clock);
    }
    addTitleAndInfo("tile_pause", "tile_pause_info");
    addButtonRow(
        {"tile_bigItem1_n.png", "tile_bigItem1_p.png", &TileLayer::menuContinueCallback},
        "tile_continue", 32,
        {"tile_backItem_n.png", "tile_backItem_p.png", &TileLayer::menuBackCallback},
        {"tile_restartItem_n.png", "tile_restartItem_p.png", &TileLayer::menuRestartCallback});
}

// None of the three buttons here closes the window over the old board; each leads to another
// screen. The same is true of the won window.
void TileLayer::tileOver() {
    model()->playEffect("tile_lost.mp3");
    window->setContentSize(kResultWindow);
    const engine::Size win = window->contentSize();

    if (engine::Sprite* arrow = picture("tile_arrow.png")) {
        arrow->setPosition(win.width / 2, win.height);
        arrow->begin(pulse());
        window->addChild(arrow);
    }
    addTitleAndInfo("tile_over", "tile_over_info");
    addButtonRow({"tile_bigItem2_n.png", "tile_bigItem2_p.png", &TileLayer::menuRestartCallback},
                 "tile_restart", 16,
                 {"tile_homeItem_n.png", "tile_homeItem_p.png", &TileLayer::menuHomeCallback},
                 {"tile_backItem_n.png", "tile_backItem_p.png", &TileLayer::menuBackCallback});
}

// Level, time and score come from the model, so the finished game must have written them there
// before this is called.
void TileLayer::tileWon() {
    shell::GameModel* m = model();
    m->playEffect("tile_win.mp3");
    window->setContentSize(kResultWindow);
    const engine::Size win = window->contentSize();

    if (engine::Sprite* cup = picture("tile_win.png")) {
        const engine::Vec2 low{win.width / 2, win.height + 48};
        cup->setPosition(low);
        cup->begin(bob(low, {win.width / 2, win.height + 64}, 1, 0.95f));
        window->addChild(cup);
    }
    // The lines below hang from titleY, so if the title cannot be made they are still spaced
    // evenly, measured from the middle of the window.
    float titleY = win.height / 2;
    if (engine::TextLabel* title = label(shell::Language::getStringByKey("tile_victory"),
                                         styleOf("tile_font1", 144, engine::TextAlign::Center))) {
        titleY = win.height / 2 + title->contentSize().height / 2 + 128;
        title->setPosition(win.width / 2, titleY);
        window->addChild(title);
    }
    const std::string levelText =
        engine::formatLocalized(32, shell::Language::getStringByKey("tile_level"),
                                {tileLevelNumber(m->tileCurrScene, m->tileCurrLevel)});
    if (engine::TextLabel* level =
            label(levelText, styleOf("tile_font2", 64, engine::TextAlign::Center), kLevelColor)) {
        level->setPosition(win.width / 2, titleY - 164);
        window->addChild(level);
    }
    if (engine::TextLabel* captions =
            label(shell::Language::getStringByKey("tile_win_info"),
                  styleOf("tile_font2", 64, engine::TextAlign::Right, false, 96), kInfoColor)) {
        // Captions end 6 left of the middle and values begin 32 right of it. Anchoring them at
        // those inner edges lets longer texts grow outwards instead of into each other. Both use a
        // line height of 96, which keeps a caption level with its value.
        captions->setAnchor({1, 0.5f});
        captions->setPosition(win.width / 2 - 6, titleY - 342);
        window->addChild(captions);
    }
    // Minutes and seconds on the first line, the score on the second. 125 seconds give 02:05, and
    // 3725 give 62:05, as minutes do not roll over into hours.
    const std::string values = engine::formatBounded(32, "%.2d:%.2d\n%d", m->tileElapsed / 60,
                                                     m->tileElapsed % 60, m->tileScore);
    if (engine::TextLabel* shown = label(
            values, styleOf("tile_font2", 64, engine::TextAlign::Left, false, 96), kValueColor)) {
        shown->setAnchor({0, 0.5f});
        shown->setPosition(win.width / 2 + 32, titleY - 344);
        window->addChild(shown);
    }

    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    engine::Vec2 middle{win.width / 2, 0};
    // Made before its neighbours because middle.y comes from its height, as in addButtonRow,
    // though it joins the menu between them.
    engine::ImageButton* next = button("tile_bigItem1_n.png", "tile_bigItem1_p.png",
                                       [this](engine::MenuItem* s) { menuNextCallback(s); });
    if (next) {
        next->setScale(kBigButtonScale);
        middle.y = next->contentSize().height - 56;
        next->setPosition(middle);
        caption(next, shell::Language::getStringByKey("tile_next"));
    }
    if (engine::ImageButton* back = button("tile_backItem_n.png", "tile_backItem_p.png",
                                           [this](engine::MenuItem* s) { menuBackCallback(s); })) {
        back->setScale(kSmallButtonScale);
        back->setPosition(middle.x + kSideButtonOffset, middle.y);
        menu->addItem(back);
    }
    if (next) menu->addItem(next);
    if (engine::ImageButton* home = button("tile_homeItem_n.png", "tile_homeItem_p.png",
                                           [this](engine::MenuItem* s) { menuHomeCallback(s); })) {
        home->setScale(kSmallButtonScale);
        home->setPosition(middle.x - kSideButtonOffset, middle.y);
        menu->addItem(home);
    }
    menu->setPosition(0, 0);
    window->addChild(menu, kWonMenuZ);

    // Runs on the layer, beside the pop that init started on the window.
    begin(engine::Chain::of(engine::Wait::of(kAdDelay),
                            engine::Call::of([] { shell::AdUser::sharedUser()->showIntersAd(); })));
}

// --- Buttons ----------------------------------------------------------------------------

void TileLayer::closeOverOpener() {
    // Read first, because the link to the opener is lost once the layer is removed. A layer
    // without a parent still clears its flag, and enable then does nothing.
    engine::Node* opener = parent();
    shell::GameModel* m = model();
    // A tag with no child, or with a child that is not a ButtonMenu, makes the cast null and is
    // passed over.
    auto enable = [opener](int tag) {
        if (!opener) return;
        if (auto* menu = dynamic_cast<engine::ButtonMenu*>(opener->childByTag(tag)))
            menu->setEnabled(true);
    };
    if (mode == kModeSettings) {
        m->isTileOptionsOpen = false;
        enable(kMainMenuTag);
    } else {
        m->isTileOverlayOpen = false;
        // A game that has ended keeps its buttons off: they would work on a finished board.
        auto* game = dynamic_cast<TileGame*>(opener);
        // An opener that is not a TileGame has no ended state to ask about, so its menus are
        // enabled as well.
        if (!game || !game->isGameEnded()) {
            enable(kMainMenuTag);
            enable(kVideoMenuTag);
        }
    }
    // Comes last because it may release the layer, and with it the button whose callback is
    // running. Nothing may touch a member after this, which is also why callers end with
    // closeOverOpener.
    removeFromParent();
}

// createScene takes no arguments, so the level to play must already be in the model. If the game
// cannot be set up, the level pages take its place; if they cannot be made either, the present
// screen stays.
void TileLayer::replaceWithGame() {
    engine::ScreenRunner& screens = engine::ScreenRunner::instance();
    if (TileGame* game = TileGame::createScene()) {
        screens.replace(game);
        return;
    }
    engine::log(engine::LogLevel::Error, "game",
                "tile level could not be set up; back to the level pages");
    if (TileMain* pages = TileMain::createScene()) screens.replace(pages);
}

void TileLayer::menuCloseCallback(engine::MenuItem*) {
    clickSound();
    closeOverOpener();
}

void TileLayer::menuSoundCallback(engine::MenuItem* sender) {
    // The click is asked for while the old setting still holds, before the flip below.
    clickSound();
    shell::GameModel* m = model();
    m->sound = !m->sound;
    // The index is set from the model rather than left to the toggle, so the picture cannot drift
    // from the stored setting.
    if (auto* toggle = dynamic_cast<engine::ToggleButton*>(sender))
        toggle->setSelectedIndex(m->sound ? 0 : 1);
}

// Works like menuSoundCallback, with the vibration setting.
void TileLayer::menuVibrateCallback(engine::MenuItem* sender) {
    clickSound();
    shell::GameModel* m = model();
    m->vibrate = !m->vibrate;
    if (auto* toggle = dynamic_cast<engine::ToggleButton*>(sender))
        toggle->setSelectedIndex(m->vibrate ? 0 : 1);
}

void TileLayer::menuHomeCallback(engine::MenuItem*) {
    clickSound();
    // Raised before the scene is created, so code that runs during createScene already sees the
    // new count. menuBackCallback keeps this order too.
    model()->returnCount += 1;
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void TileLayer::menuRewardedCallback(engine::MenuItem*) {
    clickSound();
    // Nothing is said here about what the ad is for: recordRewardKind noted that before the offer
    // opened, and TileGame::rewardedAd looks it up when the reward arrives. The window closes
    // without waiting for the ad.
    shell::AdUser::sharedUser()->showRewardedAd();
    closeOverOpener();
}

// Closing is enough, as the game was never stopped beneath the pause window and has nothing to
// resume.
void TileLayer::menuContinueCallback(engine::MenuItem*) {
    clickSound();
    closeOverOpener();
}

void TileLayer::menuRestartCallback(engine::MenuItem*) {
    clickSound();
    // The new game is in place before the ad is asked for, and the line after this uses no member,
    // since the layer belongs to the screen being replaced.
    replaceWithGame();
    shell::AdUser::sharedUser()->showIntersAd();
}

void TileLayer::menuBackCallback(engine::MenuItem*) {
    clickSound();
    model()->returnCount += 1;
    if (TileMain* pages = TileMain::createScene()) engine::ScreenRunner::instance().replace(pages);
}

void TileLayer::menuNextCallback(engine::MenuItem*) {
    clickSound();
    shell::GameModel* m = model();
    // Worked out from both old values before either is overwritten, and stored before
    // replaceWithGame, which builds the new game from the model. Unlike a restart, this asks for
    // no ad, as tileWon has already scheduled one.
    const TileLevelRef next = nextTileLevel(m->tileCurrScene, m->tileCurrLevel);
    m->tileCurrScene = next.scene;
    m->tileCurrLevel = next.level;
    replaceWithGame();
}

}  // namespace tile
