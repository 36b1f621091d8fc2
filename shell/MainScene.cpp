/*
 * Builds the game list and runs its two-page pager. Set-up first turns the model's return count
 * into possible ad and review requests, then lays out buttons, logo, pager and dots, with heights
 * that rest on the button size found on the way. A tap leads from the button's tag through a table
 * of screen makers to the screen runner. A drag moves the pager by hand, and its end settles it on
 * page 0 or 1. The maker table is shared by all lists, while each list starts on page 0.
 */
#include "shell/MainScene.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace shell {
namespace {

constexpr const char* kButtonFrame = "itemSprite.png";
constexpr const char* kOtherPageDot = "page1.png";
constexpr const char* kThisPageDot = "page2.png";
constexpr uint8_t kNameShadowOpacity = 180;

// Indexed by tag, so slot 0 stays unused; null marks a game that is not wired. The array is
// constant-initialised, so wiring done from a static initialiser finds it ready.
std::array<MainScene::FirstScreen, kGameCount + 1> firstScreens{};

// Used in log messages only. The order must follow GameTag, and the empty first entry lets a tag
// serve as the index.
const char* const kGameNames[kGameCount + 1] = {
    "",           "sliding number puzzle", "tile matching", "hexagon puzzle", "bird flight",
    "ball sort",  "dot linking",           "sudoku",        "path joining",   "mine sweeping",
    "pin circle", "block puzzle",          "star popping",  "ball lines",     "four in a row",
    "solitaire"};

// Guards the tables of kGameCount + 1 entries: 1 to 15 pass, while 0, the tag used for a missing
// sender, fails.
bool isGameTag(int tag) {
    return tag >= 1 && tag <= kGameCount;
}

// The picture of a game button: the plate with the game's icon and its name (a shadow under
// the text).
engine::Sprite* buttonPicture(int tag, const std::string& font) {
    engine::Sprite* plate = engine::Sprite::createFromFrameName(kButtonFrame);
    if (!plate) return nullptr;
    const engine::Size plateSize = plate->contentSize();
    float iconWidth = 0;
    if (engine::Sprite* icon =
            engine::Sprite::createFromFrameName(engine::formatBounded(32, "icon%d.png", tag))) {
        iconWidth = icon->contentSize().width;
        // Icon and name share the plate around its middle. With a plate 400 wide and an icon 100
        // wide, the icon's centre is at 200 - 100 + 32 = 132 and the name's at 200 + 50 = 250.
        // Without an icon the width stays 0 and the name is centred.
        icon->setPosition(plateSize.width / 2 - iconWidth + 32, plateSize.height / 2 + 4);
        plate->addChild(icon);
    }
    const std::string name = Language::getStringByKey(engine::formatBounded(32, "main%d", tag));
    engine::TextStyle style;
    style.fontFile = font;
    style.fontSize = MainScene::kFontSize;
    style.bold = true;
    style.align = engine::TextAlign::Center;
    const float nameX = plateSize.width / 2 + iconWidth / 2;
    if (engine::TextLabel* shadow = engine::TextLabel::create(name, style)) {
        shadow->setColor({0, 0, 0});
        shadow->setOpacity(kNameShadowOpacity);
        // The offset from the text is 4 to the right and 4 down, since y grows upwards here.
        shadow->setPosition(nameX + 4, plateSize.height / 2);
        plate->addChild(shadow);
    }
    if (engine::TextLabel* text = engine::TextLabel::create(name, style)) {
        text->setPosition(nameX, plateSize.height / 2 + 4);
        plate->addChild(text);
    }
    return plate;
}

}  // namespace

// Zero is a multiple of everything, so it is taken out first: the first list asks for nothing.
// After that 2 gives a review, 3 an interstitial, 6 both, and 5 neither.
ReturnCadence cadenceFor(int32_t returnCount) {
    if (returnCount == 0) return {};
    return {returnCount % 3 == 0, returnCount % 2 == 0};
}

MainScene* MainScene::createScene() {
    return engine::create<MainScene>();
}

// A later call for the same tag replaces the earlier maker. A tag outside 1 to 15 is logged and
// dropped, as it would index past the table.
void MainScene::setFirstScreen(int tag, FirstScreen make) {
    if (!isGameTag(tag)) {
        engine::logf(engine::LogLevel::Error, "game", "no game button %d; first screen ignored",
                     tag);
        return;
    }
    firstScreens[size_t(tag)] = make;
}

MainScene::FirstScreen MainScene::firstScreen(int tag) {
    return isGameTag(tag) ? firstScreens[size_t(tag)] : nullptr;
}

bool MainScene::init() {
    if (!Screen::init()) return false;

    const ReturnCadence cadence = cadenceFor(GameModel::shareModel()->returnCount);
    if (cadence.interstitial) AdUser::sharedUser()->showIntersAd();
    if (cadence.review) AdUser::sharedUser()->reviewApp();

    visible_ = engine::ScreenRunner::instance().visibleSize();
    const float cx = visible_.width / 2;
    const float cy = visible_.height / 2;

    if (engine::Sprite* background = engine::Sprite::createFromFile("background.png")) {
        const engine::Size size = background->contentSize();
        background->setPosition(cx, cy);
        // Each axis has its own scale, so the picture fills the view even if its proportions
        // change; the check avoids dividing by zero.
        if (size.width > 0 && size.height > 0)
            background->setScale(visible_.width / size.width, visible_.height / size.height);
        addChild(background);
    }
    engine::Sprite* logo = engine::Sprite::createFromFile("logo.png");
    if (logo) addChild(logo);

    const std::string font = Language::getStringByKey("main_font");
    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    for (int tag = 1; tag <= kGameCount; ++tag) {
        engine::ImageButton* button = makeButton(tag, font);
        itemButtons[size_t(tag - 1)] = button;
        if (!button) continue;
        // Must come before buttonPosition, which takes its row step from this size. A button that
        // could not be made leaves the last size in place.
        buttonSize_ = button->contentSize();
        button->setPosition(buttonPosition(tag));
        menu->addItem(button, 0, tag);
    }
    // The logo can only be placed now, because its height depends on the top row and the button
    // size.
    if (logo) logo->setPosition(cx, buttonPosition(kTagSliding).y + buttonSize_.height + 64);

    // The menu scrolls with its layer; the pager is moved by hand, never by its own drag.
    engine::Layer* pages = engine::Layer::create();
    pages->setContentSize(visible_);
    pages->addChild(menu, 1);
    scrollView_ = engine::ScrollView::create(visible_, pages);
    scrollView_->setDirection(engine::ScrollView::Direction::Horizontal);
    scrollView_->setTouchEnabled(false);
    addChild(scrollView_, 1, "SCROLL");
    scrollView_->setContentOffset({0, 0});

    // Tag 9 lies in the bottom row of the first page, the lowest row of either page.
    const float dotsY = buttonPosition(kTagMine).y - buttonSize_.height / 2 - 112;
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* dot = engine::Sprite::createFromFrameName(kOtherPageDot);
        pageDots[size_t(i)] = dot;
        if (!dot) continue;
        // Half the dot plus 12 on either side of the centre leaves a gap of 24 between the two
        // dots.
        const float half = dot->contentSize().width / 2 + 12;
        dot->setPosition(i == 0 ? cx - half : cx + half, dotsY);
        addChild(dot, 0);
    }
    showPage(pageIndex);

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    listener->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    listener->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    // A drag cut short (focus lost, the app sent away) settles as if the finger had lifted
    // there; left between two pages, the pager would refuse every later touch.
    listener->onCancelled = [this](const engine::Touch& t) { touchEnded(t); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

// The picture is built twice so that shrinking the pressed one leaves the normal one at full size.
// Without a normal picture there is no button; without a pressed one the button is still made.
engine::ImageButton* MainScene::makeButton(int tag, const std::string& font) {
    engine::Sprite* normal = buttonPicture(tag, font);
    engine::Sprite* pressed = buttonPicture(tag, font);
    if (!normal) return nullptr;
    if (pressed) pressed->setScale(0.98f);
    return engine::ImageButton::create(
        normal, pressed, nullptr, [this](engine::MenuItem* sender) { menuStartCallback(sender); });
}

// Page 0 holds tags 1 to 10 and page 1 the rest, in two columns, with row 2 at mid-height. Tag 13
// is page 1, slot 2, row 1, left column: in a 1080 by 1920 view with buttons 152 high, the step is
// 200, x is 1080 + 540 - 232 = 1388 and y is 960 + 200 = 1160.
engine::Vec2 MainScene::buttonPosition(int tag) const {
    const int page = tag <= 10 ? 0 : 1;
    const int slot = page == 0 ? tag - 1 : tag - 11;
    const int row = slot / 2;  // 0 at the top
    const float x = page * visible_.width + visible_.width / 2 +
                    (slot % 2 == 0 ? -kColumnOffset : kColumnOffset);
    const float rowStep = buttonSize_.height + kRowGap;
    return {x, visible_.height / 2 + float(2 - row) * rowStep};
}

void MainScene::showPage(int32_t page) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    for (int i = 0; i < 2; ++i)
        if (engine::Sprite* dot = pageDots[size_t(i)])
            if (engine::SpriteFrame* frame = frames.frame(i == page ? kThisPageDot : kOtherPageDot))
                dot->showFrame(frame);
}

// A null sender becomes tag 0 and is refused. The maker runs before the list is replaced, so a
// failure leaves the player where they were.
void MainScene::menuStartCallback(engine::MenuItem* sender) {
    const int tag = sender ? sender->tag() : 0;
    if (!isGameTag(tag)) return;
    FirstScreen make = firstScreens[size_t(tag)];
    if (!make) {
        engine::logf(engine::LogLevel::Info, "game", "%s is not in the catalog yet; nothing opens",
                     kGameNames[tag]);
        return;
    }
    engine::Screen* screen = make();
    if (!screen) {
        // The list stays: replacing it with nothing would leave no screen at all.
        engine::logf(engine::LogLevel::Error, "game",
                     "the first screen of %s could not be built; the list stays", kGameNames[tag]);
        return;
    }
    engine::ScreenRunner::instance().replace(screen);
}

bool MainScene::touchBegan(const engine::Touch& touch) {
    touchStart = touch.location;
    offsetAtTouchStart = scrollView_->contentOffset();
    // Only a pager at rest on a page takes a touch, so no second drag starts mid-glide.
    const int width = int(visible_.width);
    // With a width of 1080, offsets 0 and -1080 pass and -500 is refused. The width check also
    // keeps the modulo from dividing by zero.
    return width > 0 && int(offsetAtTouchStart.x) % width == 0;
}

void MainScene::touchMoved(const engine::Touch& touch) {
    // Measured from the offset at the start of the touch, not from the last move, so errors do not
    // add up. Starting at -1080, a finger going from 300 to 420 gives -960.
    scrollView_->setContentOffset({offsetAtTouchStart.x + touch.location.x - touchStart.x, 0});
}

void MainScene::touchEnded(const engine::Touch& touch) {
    const float dx = touch.location.x - touchStart.x;
    adjustScrollView(std::fabs(dx) < kSwipeShare * visible_.width ? 0 : dx);
}

// A leftward drag is negative and goes to the next page, whose offset is negative too. In a view
// 1000 wide, touchEnded passes a drag of -200 on, giving page 1 and offset -1000, but turns -100
// into 0, which glides back. The clamps keep the index at 0 or 1, so a drag past either end also
// glides back.
void MainScene::adjustScrollView(float dx) {
    if (dx < 0)
        pageIndex = std::min(pageIndex + 1, 1);
    else if (dx > 0)
        pageIndex = std::max(pageIndex - 1, 0);
    showPage(pageIndex);
    scrollView_->setContentOffset({-visible_.width * float(pageIndex), 0}, kPageTime);
}

}  // namespace shell
