// Sliders: clamping, re-applied ranges reported to the handler, and following the finger.
#include <gtest/gtest.h>

#include <vector>

#include "TestPictures.h"
#include "engine/app/Harness.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;
using engine::testing::solidFrame;

class Sliders : public ::testing::Test {
  protected:
    // A 400 x 20 track with a 40 x 40 thumb, its right end at (900, 500) like the mine page's.
    void SetUp() override {
        slider =
            Slider::createWithFrames(solidFrame(400, 20), solidFrame(400, 20), solidFrame(40, 40));
        slider->setAnchor({1, 0.5f});
        slider->setPosition(900, 500);
        screen->addChild(slider);
        TouchListener* l = TouchListener::create();
        l->onBegan = [this](const Touch&) { return screenSaw = true; };
        TouchDispatcher::instance().add(screen, l);
    }
    void watch() {
        slider->setValueChangedHandler([this](Slider* s) { reported.push_back(s->value()); });
    }

    Harness h;
    Screen* screen = h.runBareScreen();
    Slider* slider = nullptr;
    std::vector<float> reported;
    bool screenSaw = false;
};

TEST_F(Sliders, CodeSetsAreClampedAndReportedOnceTheHandlerIsAttached) {
    slider->setMinimum(10);
    slider->setMaximum(30);
    slider->setValue(12);
    EXPECT_TRUE(reported.empty());  // set-up before the handler: nothing reported
    watch();
    slider->setValue(50);
    slider->setValue(-3);
    slider->setValue(10);  // unchanged still reports
    EXPECT_EQ(reported, (std::vector<float>{30, 10, 10}));
}

TEST_F(Sliders, LoweringTheMaximumBringsTheValueDownAndRunsTheHandler) {
    slider->setMinimum(10);
    slider->setMaximum(400);
    slider->setValue(300);
    watch();
    slider->setMaximum(16);  // (9 − 5) × (9 − 5): the mine slider's range shrinks
    EXPECT_EQ(slider->value(), 16);
    EXPECT_EQ(reported, (std::vector<float>{16}));
    slider->setMaximum(100);  // raising it keeps the value, and still reports
    EXPECT_EQ(reported, (std::vector<float>{16, 16}));
}

TEST_F(Sliders, ThumbSitsAtTheEndsForTheMinimumAndMaximum) {
    slider->setMinimum(9);
    slider->setMaximum(30);
    slider->setValue(9);
    EXPECT_EQ(slider->thumbCentre(), (Vec2{0, 10}));
    slider->setValue(30);
    EXPECT_EQ(slider->thumbCentre(), (Vec2{400, 10}));
}

TEST_F(Sliders, FingerOnTheTrackSetsTheValueFromItsX) {
    slider->setMinimum(0);
    slider->setMaximum(100);
    slider->setValue(0);
    watch();
    // The track spans x 500 to 900 on the screen.
    h.touches().down(0, {600, 515});  // on the track, within the thumb's height
    h.step();
    EXPECT_FLOAT_EQ(slider->value(), 25);
    h.touches().move(0, {800, 700});  // the finger may leave the track vertically
    h.step();
    EXPECT_FLOAT_EQ(slider->value(), 75);
    h.touches().move(0, {2000, 700});
    h.step();
    EXPECT_FLOAT_EQ(slider->value(), 100);
    h.touches().up(0, {2000, 700});
    h.step();
    EXPECT_EQ(reported, (std::vector<float>{25, 75, 100}));
    EXPECT_FALSE(screenSaw);  // the slider swallowed it
}

TEST_F(Sliders, TouchesOffTheSliderOrOnAHiddenOrDisabledOneGoElsewhere) {
    h.touches().tap({600, 560});  // above the thumb's height
    EXPECT_TRUE(screenSaw);
    for (int which = 0; which < 2; ++which) {
        screenSaw = false;
        slider->setVisible(which != 0);
        slider->setEnabled(which == 0);
        h.touches().tap({600, 500});
        EXPECT_TRUE(screenSaw);
        EXPECT_EQ(slider->value(), 0);
    }
}

TEST_F(Sliders, FrontMostControlTakesTheTouch) {
    // A menu button drawn under the slider: the slider, in front, is offered the touch first.
    Sprite* picture = engine::testing::solidSprite(400, 100);
    int fired = 0;
    ImageButton* under =
        ImageButton::create(picture, nullptr, nullptr, [&](MenuItem*) { ++fired; });
    under->setPosition(700, 500);
    ButtonMenu* menu = ButtonMenu::create({under});
    screen->addChild(menu, -1);
    slider->setMaximum(100);
    h.touches().tap({800, 500});
    EXPECT_FLOAT_EQ(slider->value(), 75);
    EXPECT_EQ(fired, 0);
    menu->setZOrder(5);  // now the menu is in front
    h.touches().tap({600, 500});
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(slider->value(), 75);
}

TEST_F(Sliders, GrabbingTheThumbKeepsTheValueUntilTheFingerMoves) {
    slider->setMinimum(0);
    slider->setMaximum(100);
    slider->setValue(50);
    watch();
    h.touches().down(0, {712, 500});  // on the thumb, 12 units right of its centre
    h.step();
    EXPECT_TRUE(reported.empty());
    h.touches().move(0, {800, 500});
    h.step();
    EXPECT_FLOAT_EQ(slider->value(), 75);
}

}  // namespace
