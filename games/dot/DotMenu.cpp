/*
 * Builds a scrolling map of level buttons along a winding road, under a fixed bar with a home and
 * a settings button. Each level button listens for touches itself and compares its index with the
 * model's highest open level, both when it is drawn and when it is touched. A tap on an open level
 * writes its index to the model and fades to the play screen. The settings button toggles a panel;
 * while that is open, a flag in the model makes the level buttons refuse new touches.
 */
#include "games/dot/DotMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"
#include "games/dot/DotGame.h"
#include "games/dot/DotSet.h"
#include "games/dot/rules/DotLevel.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace dot {
namespace {

constexpr engine::Color kBackground{250, 245, 235};
constexpr engine::Color kBar{242, 242, 242};
constexpr engine::Color kBarShadow{150, 150, 150};
constexpr engine::Color kLogo{70, 85, 105};
constexpr engine::Color kDisc{220, 220, 220};
constexpr engine::Color kDiscPressed{175, 175, 175};
constexpr engine::Color kIcon{140, 145, 155};
constexpr engine::Color kOpenText{60, 50, 80};
constexpr engine::Color kRoad{250, 110, 85};
constexpr double kFadeSeconds = 0.5;

// The thirteen places of a segment: x from the centre, y from the map's bottom.
constexpr float kPath[DotMenu::kPathPoints][2] = {
    {76, 264},   {-48, 424},  {-168, 634}, {32, 682},   {32, 916},  {-132, 1072}, {16, 1206},
    {148, 1364}, {-16, 1472}, {-82, 1682}, {128, 1724}, {88, 1952}, {-64, 2108}};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// The highest open level, never below the first.
int openLevel() {
    return std::max(model()->dotLevel, 0);
}

// Returns null when the frame is missing, so callers that use the sprite directly must check it.
engine::Sprite* tinted(const char* frame, engine::Color colour) {
    engine::Sprite* sprite = engine::Sprite::createFromFrameName(frame);
    if (sprite) sprite->setColor(colour);
    return sprite;
}

}  // namespace

// The button starts with its closed picture and grey number, and changes to the open look only if
// its index is within reach. Later progress doesn't redraw it; the list shows the state at the
// time it was built.
bool DotLevel::initLevelSprite(int index) {
    if (!initWithFrameName("dot_level2.png")) return false;
    levelIndex_ = index;
    isMoved_ = false;
    // Scripts find a level's button by its number.
    setName("level" + std::to_string(index + 1));
    engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = 48};
    style.align = engine::TextAlign::Center;
    numberLabel_ = engine::TextLabel::create(std::to_string(index + 1), style);
    const engine::Size size = contentSize();
    if (numberLabel_) {
        numberLabel_->setColor(kIcon);
        numberLabel_->setPosition(size.width / 2, size.height / 2);
        addChild(numberLabel_);
    }
    if (index <= openLevel()) {
        showFrame(std::string_view("dot_level1.png"));
        if (numberLabel_) numberLabel_->setColor(kOpenText);
        // The star table has `kDotTableSize` entries; a level past its end counts as having no
        // stars instead of reading beyond it.
        const int stars = index < kDotTableSize ? model()->dotStar[index] : 0;
        if (stars >= 1) {
            if (numberLabel_) numberLabel_->setPosition(size.width / 2, size.height / 2 - 12);
            // Capped at 3 because the number becomes part of the picture's name.
            showStar(std::min(stars, 3));
        }
    }
    engine::TouchListener* listener = engine::TouchListener::create();
    // Without swallowing, the touch can also reach other listeners, such as the scroll view that
    // holds the button.
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

void DotLevel::showStar(int stars) {
    const std::string frame = "dot_levelStar" + std::to_string(stars) + ".png";
    if (engine::Sprite* star = tinted(frame.c_str(), kOpenText)) {
        const engine::Size size = contentSize();
        star->setPosition(size.width / 2, size.height / 2 - 4);
        addChild(star);
    }
}

// The touch's place isn't tested here: every open button accepts a touch anywhere, and
// `touchEnded` decides which one was hit. Positions are kept in the parent's space, the same space
// as `boundingBox`.
bool DotLevel::touchBegan(const engine::Touch& touch) {
    if (model()->isDotSetOpen || levelIndex_ > openLevel() || !parent()) return false;
    touchStart_ = parent()->convertToNodeSpace(touch.location);
    isMoved_ = false;
    return true;
}

// Once the finger has gone further than `kTapSlop` on either axis the mark stays, even if the
// finger comes back; only the end or a new touch clears it.
void DotLevel::touchMoved(const engine::Touch& touch) {
    if (!parent()) return;
    const engine::Vec2 p = parent()->convertToNodeSpace(touch.location);
    if (std::abs(p.x - touchStart_.x) > kTapSlop || std::abs(p.y - touchStart_.y) > kTapSlop)
        isMoved_ = true;
}

void DotLevel::touchEnded(const engine::Touch& touch) {
    if (levelIndex_ > openLevel() || isMoved_ || !parent()) {
        isMoved_ = false;
        return;
    }
    // The release point must lie in the button's box, edges included. As all open buttons follow
    // the same touch, this test keeps the others from starting their own level.
    const engine::Vec2 p = parent()->convertToNodeSpace(touch.location);
    const engine::Rect box = boundingBox();
    if (p.x < box.origin.x || p.y < box.origin.y || p.x > box.origin.x + box.size.width ||
        p.y > box.origin.y + box.size.height)
        return;
    model()->playEffect("dot_button.mp3");
    // `createScene` takes no level, so the choice is stored in the model before the play screen is
    // made.
    model()->dotCurrLevel = levelIndex_;
    if (DotGame* game = DotGame::createScene())
        engine::ScreenRunner::instance().replace(game, engine::Transition::fade(kFadeSeconds));
}

DotMenu* DotMenu::createScene() {
    return engine::create<DotMenu>();
}

// The thirteen places repeat every `kSegment` upwards. Index 14 is segment 1, place 1: x is 48
// left of the centre and y is 424 + `kSegment`. Index must not be negative, as it also picks the
// table row.
engine::Vec2 DotMenu::levelPlace(int index, float width) {
    const int segment = index / kPathPoints;
    const auto& point = kPath[index % kPathPoints];
    // The first level stands a little right of the road's first place.
    const float x = index == 0 ? width / 2 + 96 : width / 2 + point[0];
    return {x, point[1] + kSegment * segment};
}

bool DotMenu::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    // A panel flag left over from an earlier list never locks this one.
    model()->isDotSetOpen = false;

    // The background and the scroll view share z 0, so the background is added first to lie
    // beneath.
    if (engine::ColorLayer* back = engine::ColorLayer::create(kBackground, 255)) addChild(back, 0);
    addLevelToScene(visible);

    if (engine::NineSliceSprite* shadow = engine::NineSliceSprite::create("dot_white.png")) {
        shadow->setContentSize({W - 148, 192});
        shadow->setColor(kBarShadow);
        // The shadow has the bar's size but sits 1.5 lower, so only a thin strip shows under the
        // bar.
        shadow->setPosition(W / 2, H - 97.5f);
        addChild(shadow, 100);
    }
    if (engine::NineSliceSprite* bar = engine::NineSliceSprite::create("dot_white.png")) {
        bar->setContentSize({W - 148, 192});
        bar->setColor(kBar);
        bar->setPosition(W / 2, H - 96);
        addChild(bar, 101);
        if (engine::Sprite* logo = tinted("dot_logo.png", kLogo)) {
            logo->setScale(0.85f);
            logo->setPosition(W / 2, H - 96);
            addChild(logo, 102);
        }
    }
    engine::ImageButton* home = engine::ImageButton::create(
        tinted("dot_left.png", kDisc), tinted("dot_left.png", kDiscPressed), nullptr,
        [](engine::MenuItem*) {
            model()->playEffect("dot_button.mp3");
            if (shell::MainScene* list = shell::MainScene::createScene())
                engine::ScreenRunner::instance().replace(list);
        });
    engine::ImageButton* settings = engine::ImageButton::create(
        tinted("dot_right.png", kDisc), tinted("dot_right.png", kDiscPressed), nullptr,
        [this](engine::MenuItem*) { menuSetCallback(); });
    // The two buttons are set up together; if either is missing, neither gets a place, a menu or
    // an icon.
    if (home && settings) {
        homeItem_ = home;
        home->setPosition(96, H - 96);
        settings->setPosition(W - 96, H - 96);
        settings->setName("dot_set");
        engine::ButtonMenu* menu = engine::ButtonMenu::create({home, settings});
        menu->setPosition(0, 0);
        addChild(menu, 101, "MAIN_MENU");
        if (engine::Sprite* icon = tinted("dot_backItem.png", kIcon)) {
            icon->setScale(0.8f);
            icon->setPosition(96, H - 96);
            addChild(icon, 102);
        }
        // The icon is a separate sprite above the button and is kept in a member, because
        // `menuSetCallback` swaps its picture between settings and close.
        setIcon_ = tinted("dot_set.png", kIcon);
        if (setIcon_) {
            setIcon_->setPosition(W - 96, H - 96);
            addChild(setIcon_, 102);
        }
    }
    return true;
}

// Each press flips `isSetOpen_`, and the panel, the model's flag, the home button and the icon
// must change with it. If the panel couldn't be created the state is still open, and the next
// press restores the rest, since the null panel is skipped.
void DotMenu::menuSetCallback() {
    shell::GameModel* m = model();
    m->playEffect("dot_button.mp3");
    m->isDotSetFromMenu = true;
    const bool wasOpen = isSetOpen_;
    isSetOpen_ = !isSetOpen_;
    if (wasOpen) {
        if (setPanel_) setPanel_->removeSet();
        setPanel_ = nullptr;
        m->isDotSetOpen = false;
        if (homeItem_) homeItem_->setEnabled(true);
        if (setIcon_) setIcon_->showFrame(std::string_view("dot_set.png"));
        return;
    }
    m->isDotSetOpen = true;
    if (homeItem_) homeItem_->setEnabled(false);
    setPanel_ = DotSet::create();
    // At z 8 the panel covers the map but stays below the bar at 100 and up, so the settings
    // button remains visible to close it.
    if (setPanel_) addChild(setPanel_, 8);
    if (setIcon_) setIcon_->showFrame(std::string_view("dot_close.png"));
}

void DotMenu::addLevelToScene(engine::Size size) {
    const float W = size.width;
    const float H = size.height;
    engine::Layer* container = engine::Layer::create();
    // Integer division plus one leaves room for a last, partly filled segment.
    const int segments = kButtons / kPathPoints + 1;
    container->setContentSize({W, kSegment * segments + 264});
    // Four more road pieces than segments carry the road on past the last button.
    for (int k = 0; k < segments + 4; ++k) {
        engine::Sprite* road = engine::Sprite::createFromFile("dot_menu.png");
        if (!road) break;
        road->setColor(kRoad);
        road->setPosition(W / 2, H / 2 + 160 + kSegment * k);
        container->addChild(road, 0);
    }
    for (int i = 0; i < kButtons; ++i) {
        DotLevel* button = engine::create<DotLevel>();
        // A button whose picture fails is left out; the others keep their places, since these
        // depend on the index alone.
        if (!button || !button->initLevelSprite(i)) continue;
        button->setPosition(levelPlace(i, W));
        container->addChild(button, 2);
        levelButtons_[static_cast<size_t>(i)] = button;
    }
    scrollView_ = engine::ScrollView::create(size, container);
    scrollView_->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView_->setTouchEnabled(true);
    addChild(scrollView_, 0, "scrollView");
    // The map starts at its bottom for the first ten levels and a page higher for every ten
    // levels after them.
    const int open = openLevel();
    // A negative offset moves the map down and so shows higher levels. Open index 9 gives 0, 10
    // gives 96 - 1536 = -1440, and 25 gives 96 - 3072 = -2976, because the division drops the
    // remainder.
    scrollView_->setContentOffset({0, open < 10 ? 0.0f : 96.0f - 1536.0f * (open / 10)});
}

}  // namespace dot
