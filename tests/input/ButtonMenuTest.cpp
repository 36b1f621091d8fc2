// Button menus: who gets a touch that lands on a button, pressed looks, firing, toggles,
// text buttons and the cascade of opacity and colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Layer.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"

namespace {

using namespace engine;

// A picture of w x h units.
Sprite* picture(float w, float h) {
    Strong<Image> image = makeStrong<Image>(int(w), int(h), "box.png");
    return Sprite::create(makeStrong<SpriteFrame>(image, Rect{0, 0, w, h}, "box.png"));
}

// Fixture for button presses: the fired count and the screenSaw flag together tell where a touch
// went. A tap that the menu takes and completes gives fired 1 and screenSaw false; one that the
// menu turns down reaches the screen's listener instead.
class Menus : public ::testing::Test {
  protected:
    // A 100 x 60 button centred at (200, 300) in a menu on the screen, and a plain
    // listener of the screen's own that records whether it saw a touch.
    void SetUp() override {
        button =
            ImageButton::create(picture(100, 60), nullptr, nullptr, [this](MenuItem*) { ++fired; });
        button->setPosition(200, 300);
        menu = ButtonMenu::create({button});
        screen->addChild(menu, 1);
        TouchListener* l = TouchListener::create();
        // The assignment is also the return value, so the screen claims whatever touch it is
        // offered.
        l->onBegan = [this](const Touch&) { return screenSaw = true; };
        TouchDispatcher::instance().add(screen, l);
    }

    // Must stay declared before the screen, whose initialiser calls it: members are built in the
    // order of their declaration.
    Harness h;
    Screen* screen = h.runBareScreen();
    ImageButton* button = nullptr;
    ButtonMenu* menu = nullptr;
    // A count rather than a flag, so that a callback running twice for one tap fails the test too.
    int fired = 0;
    bool screenSaw = false;
};

// Taps the same button under different switches. Each row sets all five properties and clears both
// results, so no row depends on the one before it.
TEST_F(Menus, WhoGetsATouchThatLandsOnAButton) {
    // The button covers x 150 to 250 and y 270 to 330. The first point is inside that box; the
    // second lies 150 units past its right edge.
    const Vec2 on{230, 320}, off{400, 300};
    struct Case {
        const char* what;
        bool menuEnabled, menuShown, itemEnabled, itemShown;
        uint8_t itemOpacity;
        Vec2 begin, end;
        bool fires, screenSees;
    };
    // Disabled or hidden, on the menu or on the item, means the touch is not claimed and falls
    // through to the screen. Opacity 0 does not count as hidden. A touch lifted off the item fires
    // nothing, yet the screen does not see it, because the claim was settled when the touch began.
    // The last row presses the lowest corner (150, 270) and lifts at the highest (250, 330), so
    // both limits of the box are inclusive.
    const Case cases[] = {
        {"plain tap", true, true, true, true, 255, on, on, true, false},
        {"transparent item still takes it", true, true, true, true, 0, on, on, true, false},
        {"lifted off the item", true, true, true, true, 255, on, off, false, false},
        {"began off the item", true, true, true, true, 255, off, on, false, true},
        {"menu disabled", false, true, true, true, 255, on, on, false, true},
        {"menu hidden", true, false, true, true, 255, on, on, false, true},
        {"item disabled", true, true, false, true, 255, on, on, false, true},
        {"item hidden", true, true, true, false, 255, on, on, false, true},
        {"box edge counts", true, true, true, true, 255, {150, 270}, {250, 330}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->setEnabled(c.menuEnabled);
        menu->setVisible(c.menuShown);
        button->setEnabled(c.itemEnabled);
        button->setVisible(c.itemShown);
        button->setOpacity(c.itemOpacity);
        fired = 0;
        screenSaw = false;
        h.touches().down(0, c.begin);
        h.step();
        h.touches().up(0, c.end);
        h.step();
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        EXPECT_EQ(screenSaw, c.screenSees);
    }
}

// Menus come ahead of plain listeners whatever the drawing order: the layer has z 10 against the
// menu's 1, and the menu still wins on its button.
TEST_F(Menus, MenuGetsTheTouchBeforeAListenerDrawnAboveIt) {
    // The bird's layout: a full-screen touch layer drawn over the back button.
    Layer* touchLayer = Layer::create();
    screen->addChild(touchLayer, 10);
    bool layerSaw = false;
    TouchListener* l = TouchListener::create();
    l->onBegan = [&](const Touch&) { return layerSaw = true; };
    TouchDispatcher::instance().add(touchLayer, l);
    h.touches().tap({200, 300});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(layerSaw);
    // Misses the button, so the menu lets it go. This also proves that the layer's listener works
    // and that its earlier silence was due to the menu.
    h.touches().tap({600, 600});
    EXPECT_TRUE(layerSaw);
}

// Leaving the item ends the pressed look but not the tracking: the menu keeps following the
// finger, so sliding back presses the item again and lifting there fires once.
TEST_F(Menus, PressedLookFollowsTheFingerAndFiresOnlyBackOnTheItem) {
    Sprite* pressed = picture(100, 60);
    button->setPressedPicture(pressed);
    h.touches().down(0, {200, 300});
    h.step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->shownPicture(), pressed);
    // x 400 is beyond the right edge at 250; the later point (210, 310) is back inside.
    h.touches().move(0, {400, 300});
    h.step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->shownPicture(), button->normalPicture());
    h.touches().move(0, {210, 310});
    h.step();
    EXPECT_TRUE(button->isPressed());
    h.touches().up(0, {210, 310});
    h.step();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(button->isPressed());
}

// Each change happens between finger down and finger up, while the menu is tracking the button.
// The release must then clear the pressed state without firing, even though the finger never left
// the item.
TEST_F(Menus, PressEndsWithoutCallbackWhenItemOrMenuChangesMeanwhile) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"item disabled", [this] { button->setEnabled(false); }},
        {"item hidden", [this] { button->setVisible(false); }},
        {"item removed", [this] { button->removeFromParent(false); }},
        {"menu disabled", [this] { menu->setEnabled(false); }},
        {"menu hidden", [this] { menu->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture holds a plain pointer, so this reference keeps the button alive in the row
        // that takes it out of the menu.
        Strong<ImageButton> keep(button);
        fired = 0;
        h.touches().down(0, {200, 300});
        h.step();
        ASSERT_TRUE(button->isPressed());
        c.change();
        h.touches().up(0, {200, 300});
        h.step();
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(button->isPressed());
        // Put things back for the next case.
        if (!button->parent()) menu->addItem(button);
        // All four switches are restored whichever one the row changed, as the rows share one
        // button and one menu.
        button->setEnabled(true);
        button->setVisible(true);
        menu->setEnabled(true);
        menu->setVisible(true);
    }
}

// A cancelled touch counts as no tap even with the finger still on the button. The screen hears
// nothing either, since the menu had claimed the touch.
TEST_F(Menus, CancelEndsThePressWithoutCallback) {
    h.touches().down(0, {200, 300});
    h.step();
    h.touches().cancel(0);
    h.step();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(screenSaw);
}

TEST_F(Menus, CallbackMayRemoveTheMenuAndItsScreen) {
    // Replaces the callback given in SetUp, which is why the count is raised here again.
    button->setCallback([this](MenuItem* sender) {
        ++fired;
        EXPECT_EQ(sender, button);
        EXPECT_EQ(menu->trackedItem(), nullptr);  // the menu is at rest already
        menu->removeFromParent();
        h.screens().replace(Screen::create());
        sender->setScale(2);  // the sender is still alive for the rest of its callback
    });
    h.touches().tap({200, 300});
    EXPECT_EQ(fired, 1);
    // Compares addresses and does not look inside the old screen, which may be destroyed by now.
    EXPECT_NE(h.runningScreen(), screen);
    h.touches().tap({200, 300});  // nothing left to fire
    EXPECT_EQ(fired, 1);
}

TEST_F(Menus, HitTestUsesTheWorldBoxThroughEveryAncestor) {
    // The hit test uses the world box, so scale and position of every ancestor count.
    Node* holder = Node::create();
    holder->setScale(2);
    // Without clean-up the menu keeps its touch listener and can be attached elsewhere.
    menu->removeFromParent(false);
    holder->addChild(menu);
    screen->addChild(holder);
    h.touches().tap({200, 300});  // the button now sits centred at (400, 600), 200 x 120
    EXPECT_EQ(fired, 0);
    // The doubled box covers x 300 to 500 and y 540 to 660. This point is inside it but outside an
    // unscaled 100 x 60 box at the same centre, so the scale is tested as well as the position.
    h.touches().tap({490, 650});
    EXPECT_EQ(fired, 1);
}

// A menu that is busy with one finger turns the next one down, even on the same button. Lifting
// the second finger must not fire, so the total stays at one.
TEST_F(Menus, OnlyOneTouchAtATime) {
    h.touches().down(1, {200, 300});
    h.step();
    h.touches().down(2, {210, 300});  // a second finger on the same menu goes elsewhere
    h.step();
    EXPECT_TRUE(screenSaw);
    h.touches().up(2, {210, 300});
    h.touches().up(1, {200, 300});
    h.step();
    EXPECT_EQ(fired, 1);
}

TEST_F(Menus, ImageButtonPressedScaleAndOffsetOnTheNormalPicture) {
    button->setPressedScale(0.98f);
    button->setPressedOffset({0, 4});
    const Rect before = button->normalPicture()->worldBox();
    h.touches().down(0, {200, 300});
    h.step();
    const Rect pressed = button->normalPicture()->worldBox();
    // 100 x 0.98 = 98.
    EXPECT_NEAR(pressed.size.width, 98, 1e-3);
    // Scaling keeps the picture's centre in place, so the offset alone moves the middle, from 300
    // to 304.
    EXPECT_NEAR(pressed.midY(), before.midY() + 4, 1e-3);
    EXPECT_EQ(button->contentSize(), (Size{100, 60}));  // the hit box stays
    h.touches().up(0, {200, 300});
    h.step();
    // Compared exactly: release must restore the picture's placing, not undo it with a rounding
    // error left over.
    EXPECT_EQ(button->normalPicture()->worldBox(), before);
}

TEST_F(Menus, DisabledPictureShowsWhileTheItemIsDisabled) {
    Sprite* disabled = picture(100, 60);
    button->setDisabledPicture(disabled);
    // The picture must change at once, with no touch or frame step in between. The swap works
    // through visibility, so the picture not in use is checked to be hidden.
    button->setEnabled(false);
    EXPECT_EQ(button->shownPicture(), disabled);
    EXPECT_FALSE(button->normalPicture()->isVisible());
    button->setEnabled(true);
    EXPECT_EQ(button->shownPicture(), button->normalPicture());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(Menus, ContentBoxFollowsTheNormalPictureAndItsScale) {
    Sprite* big = picture(40, 30);
    big->setScale(2);
    button->setNormalPicture(big);
    // 40 x 30 at scale 2 gives 80 x 60: the hit box follows the scaled size, not the raw one.
    EXPECT_EQ(button->contentSize(), (Size{80, 60}));
    EXPECT_EQ(button->normalPicture()->worldBox().center(), button->worldBox().center());
}

TEST_F(Menus, OpacityAndColourPassFromMenuToItemsToPicturesAndTheirChildren) {
    Node* icon = picture(10, 10);
    // Puts the icon three levels below the menu, so the cascade has to pass the item and its
    // picture to reach it.
    button->normalPicture()->addChild(icon);
    menu->setOpacity(128);
    menu->setColor({235, 235, 235});
    EXPECT_EQ(button->normalPicture()->displayedOpacity(), 128);
    EXPECT_EQ(icon->displayedOpacity(), 128);
    EXPECT_EQ(icon->displayedColor(), (Color{235, 235, 235}));
    // A plain sprite outside menus keeps its children's values their own.
    Sprite* plain = picture(10, 10);
    Sprite* child = picture(5, 5);
    plain->addChild(child);
    plain->setOpacity(0);
    EXPECT_EQ(child->displayedOpacity(), 255);
}

// A tap on the toggle advances the index, wrapping after the last item, and then calls back, so
// the callback reads the new state. Setting the index from code is silent.
TEST_F(Menus, ToggleAdvancesItsIndexBeforeItsCallbackAndSettingItCallsNothing) {
    std::vector<int> seen;
    ToggleButton* toggle = ToggleButton::create(
        {ImageButton::create(picture(50, 50)), ImageButton::create(picture(60, 40)),
         ImageButton::create(picture(70, 30))},
        [&](MenuItem* sender) {
            seen.push_back(static_cast<ToggleButton*>(sender)->selectedIndex());
        });
    toggle->setPosition(500, 500);
    menu->addItem(toggle);
    toggle->setSelectedIndex(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(toggle->contentSize(), (Size{60, 40}));
    // (500, 500) is the toggle's centre, so the tap lands whichever sub-item's size is in force.
    // From index 1 the taps lead to 2, 0 and 1.
    for (int i = 0; i < 3; ++i) h.touches().tap({500, 500});
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(toggle->selectedItem()->isVisible());
    EXPECT_FALSE(toggle->subItems()[0]->isVisible());
}

TEST_F(Menus, TextButtonShrinksWhenPressedAndGreysWhenDisabled) {
    Sprite* label = picture(120, 40);  // stands in for a text label
    TextButton* text = TextButton::create(label, [this](MenuItem*) { ++fired; });
    // With the anchor on the left edge the 120 x 40 label covers x 600 to 720 and y 780 to 820, so
    // a touch at (610, 800) is inside.
    text->setAnchor({0, 0.5f});
    text->setPosition(600, 800);
    text->setColor({200, 50, 50});
    menu->addItem(text);
    EXPECT_EQ(label->displayedColor(), (Color{200, 50, 50}));
    h.touches().down(0, {610, 800});
    h.step();
    EXPECT_NEAR(label->worldBox().size.width, 120 * 0.98, 1e-3);
    h.touches().up(0, {610, 800});
    h.step();
    EXPECT_EQ(fired, 1);
    text->setEnabled(false);
    // The grey replaces the displayed colour without overwriting the button's own, which returns
    // when the button is enabled again.
    EXPECT_EQ(label->displayedColor(), TextButton::kDisabledColor);
    h.touches().tap({610, 800});
    EXPECT_EQ(fired, 1);
    text->setEnabled(true);
    EXPECT_EQ(label->displayedColor(), (Color{200, 50, 50}));
}

TEST_F(Menus, MenuRemovedAndAddedAgainTakesTouchesAgain) {
    // Removal gives up the tree's hold on the menu; this reference keeps it alive until it is
    // added again.
    Strong<ButtonMenu> keep(menu);
    menu->removeFromParent();  // with clean-up: its listener goes
    screen->addChild(menu);
    // Works only if entering the tree registers a new listener, as the old one went with the
    // clean-up.
    h.touches().tap({200, 300});
    EXPECT_EQ(fired, 1);
}

}  // namespace
