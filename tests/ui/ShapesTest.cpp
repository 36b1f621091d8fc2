// Nine-slice sprites, progress bars and draw nodes: what they draw.
#include <gtest/gtest.h>

#include <cmath>

#include "TestPictures.h"
#include "engine/app/Harness.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ProgressBar.h"

namespace {

using namespace engine;
using engine::testing::solidFrame;
using engine::testing::solidSprite;

// Area of a triangle list.
float area(const std::vector<Vertex>& v) {
    // Cross product halved gives one triangle's area. Taking the absolute value makes winding
    // irrelevant, and triangles that overlap count twice.
    float sum = 0;
    // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty list from wrapping
    // round; leftover vertices short of a triangle are skipped.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

class Shapes : public ::testing::Test {
  protected:
    Harness h;
    // Must stay declared after the harness: members initialise in declaration order and this one
    // calls into it.
    Screen* screen = h.runBareScreen();
};

TEST_F(Shapes, NineSliceKeepsItsCornersAndStretchesTheMiddle) {
    NineSliceSprite* s = NineSliceSprite::createWithFrame(solidFrame(30, 60));
    EXPECT_EQ(s->insets(), (NineSliceSprite::Insets{10, 20, 10, 20}));  // thirds
    EXPECT_EQ(s->contentSize(), (Size{30, 60}));
    s->setPreferredSize({300, 100});
    const auto slices = s->slices();
    ASSERT_EQ(slices.size(), 9u);
    // Bottom-left corner, middle, top-right corner.
    EXPECT_EQ(slices[0].dest, (Rect{0, 0, 10, 20}));
    // Source rectangles count y down from the picture's top, destinations count up from the
    // sprite's bottom, so the bottom cap is read at 60 − 20 = 40.
    EXPECT_EQ(slices[0].source, (Rect{0, 40, 10, 20}));
    // Slices run row by row from the bottom left, so index 4 is the centre: 300 − 10 − 10 = 280
    // wide, 100 − 20 − 20 = 60 high.
    EXPECT_EQ(slices[4].dest, (Rect{10, 20, 280, 60}));
    EXPECT_EQ(slices[4].source, (Rect{10, 20, 10, 20}));
    EXPECT_EQ(slices[8].dest, (Rect{290, 80, 10, 20}));
    EXPECT_EQ(slices[8].source, (Rect{20, 0, 10, 20}));
}

TEST_F(Shapes, NineSliceSmallerThanItsCapsShrinksThemAndDropsTheMiddle) {
    // The mine panel's divider: a W − 128 by 2 cut of a 30 x 30 picture.
    NineSliceSprite* s = NineSliceSprite::createWithFrame(solidFrame(30, 30));
    s->setPreferredSize({952, 2});
    const auto slices = s->slices();
    ASSERT_EQ(slices.size(), 6u);  // the middle row is gone
    // The two 10-high caps need 20 but only 2 is there, so each gets 1. The width has room, so the
    // columns keep their 10-wide caps and the middle takes 952 − 20 = 932.
    EXPECT_EQ(slices[0].dest, (Rect{0, 0, 10, 1}));
    EXPECT_EQ(slices[1].dest, (Rect{10, 0, 932, 1}));
    EXPECT_EQ(slices[5].dest, (Rect{942, 1, 10, 1}));
    EXPECT_EQ(slices[5].source, (Rect{20, 0, 10, 10}));  // still the whole top-right cap
    // Explicit insets.
    s->setInsets({4, 6, 8, 2});
    s->setPreferredSize({100, 50});
    // The insets read left, top, right, bottom: this corner is left 4 by bottom 2, and the
    // opposite one right 8 by top 6, starting at 100 − 8 = 92 and 50 − 6 = 44.
    EXPECT_EQ(s->slices()[0].dest, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(s->slices()[8].dest, (Rect{92, 44, 8, 6}));
}

TEST_F(Shapes, NineSliceDrawsItsPiecesWithItsColourAndOpacity) {
    NineSliceSprite* s = NineSliceSprite::createWithFrame(solidFrame(30, 30));
    s->setPreferredSize({90, 90});
    s->setAnchor({0, 0});
    s->setColor({220, 220, 220});
    s->setOpacity(100);
    screen->addChild(s);
    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    ASSERT_EQ(canvas.calls().size(), 9u);
    float total = 0;
    for (const auto& call : canvas.calls()) {
        total += area(call.vertices);
        EXPECT_EQ(call.vertices[0].color, (Color{220, 220, 220}));
        EXPECT_EQ(call.vertices[0].alpha, 100);
    }
    EXPECT_FLOAT_EQ(total, 90 * 90);
}

TEST_F(Shapes, ProgressPercentageIsClamped) {
    ProgressBar* bar = ProgressBar::create(solidSprite(100, 100));
    // Only the first element spells out the pair type; the plain braces after it take theirs from
    // it.
    for (auto [set, read] : {std::pair{-5.f, 0.f}, {0.f, 0.f}, {42.f, 42.f}, {150.f, 100.f}}) {
        bar->setPercentage(set);
        EXPECT_EQ(bar->percentage(), read) << set;
    }
}

TEST_F(Shapes, BarGrowsFromItsMidpointAtItsChangeRate) {
    ProgressBar* bar = ProgressBar::create(solidSprite(200, 100));
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});  // grows upwards from the bottom edge
    bar->setPercentage(40);
    // A change rate of 0 across leaves the full width of 200 whatever the midpoint's x; upwards,
    // 40% of 100 gives 40.
    EXPECT_EQ(bar->shownBar(), (Rect{0, 0, 200, 40}));
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});  // from the left
    EXPECT_EQ(bar->shownBar(), (Rect{0, 0, 80, 100}));
    // The picture is revealed, not squashed: texture coordinates follow the shown part.
    bar->setAnchor({0, 0});
    screen->addChild(bar);
    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    float maxU = 0;
    for (const Vertex& v : canvas.calls()[0].vertices) maxU = std::max(maxU, v.texCoord.x);
    // 80 of 200 units are shown, so u stops at 80 / 200 = 0.4; a squashed picture would still
    // reach 1.
    EXPECT_FLOAT_EQ(maxU, 0.4f);
}

TEST_F(Shapes, RadialSweepsClockwiseFromTwelveOclock) {
    ProgressBar* ring = ProgressBar::create(solidSprite(100, 100));
    ring->setPercentage(25);
    // Measures the sector as it stands at each call. Point 0 is the hub and each neighbouring pair
    // of outer points closes a triangle with it; an empty fan gives 0.
    auto fanArea = [&] {
        const auto fan = ring->shownSector();
        float sum = 0;
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            const Vec2 a = fan[0], b = fan[i], c = fan[i + 1];
            sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return sum;
    };
    // A quarter of the 100 x 100 square, not of a circle inside it, which would be about 1963.
    EXPECT_NEAR(fanArea(), 2500, 1e-2);
    // The quarter lies to the right of twelve o'clock: top-right of the picture.
    for (Vec2 p : ring->shownSector()) EXPECT_GE(p.x, 50 - 1e-3);
    ring->setReversed(true);
    for (Vec2 p : ring->shownSector()) EXPECT_LE(p.x, 50 + 1e-3);
    ring->setPercentage(100);
    EXPECT_NEAR(fanArea(), 10000, 1e-2);
    ring->setPercentage(0);
    EXPECT_TRUE(ring->shownSector().empty());
}

TEST_F(Shapes, SegmentIsACapsuleInItsColour) {
    DrawNode* line = DrawNode::create(2);
    line->drawSegment({0, 0}, {100, 0}, 8, Color4F{1, 0, 0, 1});
    // A 100 x 16 rectangle and a disc of radius 8, the ends approximated by polygons.
    const float expected = 100 * 16 + 3.14159265f * 64;
    // About 1600 + 201 = 1801, give or take 18 for the polygon ends.
    EXPECT_NEAR(area(line->triangles()), expected, expected * 0.01);
    float minX = 0, maxX = 0;
    for (const Vertex& v : line->triangles()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        EXPECT_EQ(v.color, (Color{255, 0, 0}));
        EXPECT_EQ(v.alpha, 255);
    }
    // The 8 passed to drawSegment is a radius, so the caps reach 8 beyond both end points: 0 − 8
    // and 100 + 8.
    EXPECT_NEAR(minX, -8, 1e-3);
    EXPECT_NEAR(maxX, 108, 1e-3);
    line->clear();
    EXPECT_TRUE(line->triangles().empty());
}

TEST_F(Shapes, DrawNodeDrawsInItsSpaceTintedByItsOpacity) {
    DrawNode* node = DrawNode::create();
    node->drawDot({0, 0}, 10, Color4F{0, 1, 0, 0.5f});
    node->setPosition(200, 300);
    node->setOpacity(128);
    screen->addChild(node);
    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    const auto& vs = canvas.calls()[0].vertices;
    EXPECT_EQ(vs[0].position, (Vec2{200, 300}));  // the fan's centre
    // The dot's own alpha of 0.5 becomes 128, then the node's opacity scales it: 128 × 128 / 255
    // is about 64.25, stored as 64.
    EXPECT_EQ(vs[0].alpha, 64);                   // 128 of 255 × 128
    EXPECT_EQ(canvas.calls()[0].texture, nullptr);
}

}  // namespace
