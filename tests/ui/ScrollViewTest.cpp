// Scroll views: offsets set by code, own dragging with its dead zone, bounds, inertia and
// glide back, the hand-over from a button, clipping.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "engine/app/Harness.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Sprite.h"
#include "engine/input/Clipping.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;

Sprite* picture(float w, float h) {
    Strong<Image> image = makeStrong<Image>(int(w), int(h), "box.png");
    return Sprite::create(makeStrong<SpriteFrame>(image, Rect{0, 0, w, h}, "box.png"));
}

class Scrolling : public ::testing::Test {
  protected:
    // A vertical list: a 1000 x 3000 container seen through a 1000 x 1000 view at (0, 500).
    void SetUp() override {
        Node* content = Node::create();
        content->setContentSize({1000, 3000});
        view = ScrollView::create({1000, 1000}, content);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setPosition(0, 500);
        screen->addChild(view);
        view->setContentOffset({0, -2000});  // showing the top
    }
    Vec2 offset() const { return view->contentOffset(); }

    Harness h;
    Screen* screen = h.runBareScreen();
    ScrollView* view = nullptr;
};

TEST_F(Scrolling, CodeSetOverADurationIsLinearUnclampedAndEndsExactly) {
    view->setContentOffset({300, 700}, 0.25);  // beyond every bound: code sets are not clamped
    EXPECT_EQ(offset(), (Vec2{0, -2000}));     // first advances in the next frame
    h.step(6);
    EXPECT_NEAR(offset().x, 300 * 6 / 15.0, 1e-2);
    EXPECT_NEAR(offset().y, -2000 + 2700 * 6 / 15.0, 1e-2);
    EXPECT_TRUE(view->isMoving());
    // The game stopping the container's actions does not stop the view's own animation.
    view->container()->cancelActions();
    h.step(9);
    EXPECT_EQ(offset(), (Vec2{300, 700}));
    EXPECT_FALSE(view->isMoving());
    h.step(3);
    EXPECT_EQ(offset(), (Vec2{300, 700}));
}

TEST_F(Scrolling, LaterCodeSetCancelsTheEarlierAnimation) {
    view->setContentOffset({0, 0}, 0.25);
    h.step(5);
    view->setContentOffset({0, -1000});
    h.step(20);
    EXPECT_EQ(offset(), (Vec2{0, -1000}));
}

TEST_F(Scrolling, DeadZoneThenFollowsTheFingerWithoutAJump) {
    // A cell inside with a tap threshold of its own sees the finger move first.
    Node* cell = Node::create();
    view->container()->addChild(cell);
    std::vector<Vec2> cellSaw;
    TouchListener* l = TouchListener::create();
    l->onBegan = [&](const Touch&) { return true; };
    l->onMoved = [&](const Touch& t) { cellSaw.push_back(t.location); };
    TouchDispatcher::instance().add(cell, l);
    view->setContentOffset({0, -1000});

    h.touches().down(0, {500, 1000});
    h.step();
    h.touches().move(0, {500, 980});  // 20 units: inside the dead zone
    h.step();
    EXPECT_EQ(offset(), (Vec2{0, -1000}));
    EXPECT_FALSE(view->isDragging());
    h.touches().move(0, {500, 970});  // 30 units: the view takes over, without a jump
    h.step();
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(offset(), (Vec2{0, -1000}));
    h.touches().move(0, {520, 900});  // follows along its axis only
    h.step();
    EXPECT_EQ(offset(), (Vec2{0, -1070}));
    EXPECT_EQ(cellSaw.size(), 3u);  // plain listeners inside keep the touch
    h.touches().up(0, {520, 900});
    h.step();
}

TEST_F(Scrolling, BeyondItsBoundsItMovesAtHalfSpeedAndGlidesBack) {
    h.touches().down(0, {500, 1000});
    h.step();
    h.touches().move(0, {500, 970});  // past the dead zone
    h.step();
    h.touches().move(0, {500, 870});  // pulls 100 past the bound (showing the top, -2000)
    h.step();
    EXPECT_EQ(offset(), (Vec2{0, -2050}));
    h.touches().move(0, {500, 920});  // half speed back as well
    h.step();
    EXPECT_EQ(offset(), (Vec2{0, -2025}));
    // Lifted while beyond the bound: a glide back over 0.25 s.
    h.touches().up(0, {500, 920});
    h.step();
    EXPECT_TRUE(view->isMoving());
    h.step(15);
    EXPECT_EQ(offset(), (Vec2{0, -2000}));
    EXPECT_FALSE(view->isMoving());
}

TEST_F(Scrolling, ReleaseSpeedCarriesOnAndDecaysUntilItStops) {
    view->setContentOffset({0, -1000});
    h.touches().down(0, {500, 800});
    h.step();
    h.touches().move(0, {500, 830});
    h.step();
    for (int i = 1; i <= 6; ++i) {
        h.touches().move(0, {500, 830.f + 10 * i});
        h.step();
    }
    EXPECT_EQ(offset(), (Vec2{0, -940}));
    h.touches().up(0, {500, 890});
    h.step();
    EXPECT_TRUE(view->isMoving());
    const float afterRelease = offset().y;
    h.step();
    const float firstStep = offset().y - afterRelease;
    EXPECT_GT(firstStep, 0);
    h.step();
    const float secondStep = offset().y - afterRelease - firstStep;
    EXPECT_NEAR(secondStep / firstStep, 0.92, 1e-3);
    h.advance(5);
    EXPECT_FALSE(view->isMoving());
    const float rest = offset().y;
    h.step(10);
    EXPECT_EQ(offset().y, rest);
    EXPECT_LE(rest, 0);
}

TEST_F(Scrolling, CodeSetDuringADragEndsTheDrag) {
    view->setContentOffset({0, -1000});
    h.touches().down(0, {500, 800});
    h.step();
    h.touches().move(0, {500, 840});
    h.step();
    ASSERT_TRUE(view->isDragging());
    view->setContentOffset({0, -500});
    h.touches().move(0, {500, 900});
    h.step();
    h.touches().up(0, {500, 900});
    h.step(30);
    EXPECT_EQ(offset(), (Vec2{0, -500}));
}

TEST_F(Scrolling, TouchOnAMovingListStopsIt) {
    view->setContentOffset({0, 0}, 1.0);
    h.step(10);
    const Vec2 at = offset();
    h.touches().down(0, {500, 1000});
    h.step(5);
    EXPECT_EQ(offset(), at);
    EXPECT_FALSE(view->isMoving());
}

TEST_F(Scrolling, OwnDraggingOffStillTakesCodeSets) {
    view->setTouchEnabled(false);
    h.touches().drag({500, 1000}, {500, 1300}, 6);
    EXPECT_EQ(offset(), (Vec2{0, -2000}));
    view->setContentOffset({0, -1500}, 0.25);
    h.step(16);
    EXPECT_EQ(offset(), (Vec2{0, -1500}));
}

TEST_F(Scrolling, DragStartsOnlyInsideTheView) {
    h.touches().drag({500, 200}, {500, 600}, 6);  // began below the view
    EXPECT_EQ(offset(), (Vec2{0, -2000}));
}

class ScrollingButtons : public Scrolling {
  protected:
    void SetUp() override {
        Scrolling::SetUp();
        button = ImageButton::create(picture(200, 100), nullptr, nullptr,
                                     [this](MenuItem*) { ++fired; });
        button->setPosition(500, 2500);  // shown at y 500 + 2500 - 2000 = 1000 on screen
        Node* menu = ButtonMenu::create({button});
        view->container()->addChild(menu);
    }
    ImageButton* button = nullptr;
    int fired = 0;
};

TEST_F(ScrollingButtons, TapOnAButtonInsideFiresAndTheListStays) {
    h.touches().down(0, {500, 1000});
    h.step();
    h.touches().move(0, {505, 1010});
    h.step();
    h.touches().up(0, {505, 1010});
    h.step();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(offset(), (Vec2{0, -2000}));
}

TEST_F(ScrollingButtons, DragFromAButtonHandsTheTouchToTheList) {
    h.touches().down(0, {500, 1000});
    h.step();
    EXPECT_TRUE(button->isPressed());
    h.touches().move(0, {500, 970});
    h.step();
    EXPECT_FALSE(button->isPressed());  // the button got a cancel
    h.touches().move(0, {500, 940});
    h.step();
    EXPECT_EQ(offset(), (Vec2{0, -2000 + (-30) / 2.f}));  // pulled below its bound
    h.touches().move(0, {500, 1000});                     // back over the button
    h.step();
    EXPECT_FALSE(button->isPressed());
    h.touches().up(0, {500, 1000});
    h.step();
    EXPECT_EQ(fired, 0);
}

TEST_F(Scrolling, SliderInsideKeepsItsDragAndTheListStays) {
    Slider* slider = Slider::createWithFrames(engine::testing::solidFrame(400, 20),
                                              engine::testing::solidFrame(400, 20),
                                              engine::testing::solidFrame(40, 40));
    slider->setMaximum(100);
    slider->setPosition(500, 2500);  // shown centred at (500, 1000), track x 300 to 700
    view->container()->addChild(slider);
    h.touches().drag({400, 1000}, {600, 940}, 4);
    EXPECT_FLOAT_EQ(slider->value(), 75);
    EXPECT_EQ(offset(), (Vec2{0, -2000}));
}

TEST_F(ScrollingButtons, ButtonScrolledOutOfTheViewIsNotHit) {
    view->setContentOffset({0, -1300});  // the button sits at y 1700, above the view's top
    EXPECT_FALSE(isPointShown(button, {500, 1700}));
    EXPECT_TRUE(isPointShown(button, {500, 1400}));
    h.touches().tap({500, 1700});
    EXPECT_EQ(fired, 0);
    view->setClipping(false);
    h.touches().tap({500, 1700});
    EXPECT_EQ(fired, 1);
}

TEST_F(ScrollingButtons, DrawingOfTheSubtreeIsClippedToTheView) {
    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    ASSERT_FALSE(canvas.calls().empty());
    for (const auto& call : canvas.calls()) {
        EXPECT_EQ(call.clipDepth, 1);
        EXPECT_EQ(call.clip, (Rect{0, 500, 1000, 1000}));
    }
    EXPECT_EQ(canvas.clipDepth(), 0);
}

}  // namespace
