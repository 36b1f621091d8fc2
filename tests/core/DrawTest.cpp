// What the node kinds hand the canvas.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Sprite.h"

namespace {

using namespace engine;

// The bare screen draws nothing itself, so the sprite's quad is the one recorded call, made of two
// triangles.
TEST(Draw, SpriteQuadCarriesItsFrameFlipsColourAndOpacity) {
    Harness h;
    Screen* screen = h.runBareScreen();
    auto image = makeStrong<Image>(100, 50);
    auto frame = makeStrong<SpriteFrame>(image, Rect{20, 10, 40, 20}, "cell");
    Sprite* s = Sprite::create(frame);
    s->setPosition(200, 100);
    s->setColor({10, 20, 30});
    s->setOpacity(99);
    screen->addChild(s);

    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    const auto& call = canvas.calls()[0];
    EXPECT_EQ(call.texture, image.get());
    ASSERT_EQ(call.vertices.size(), 6u);
    // Bottom-left of the node shows the bottom-left of the frame (image rows run downwards).
    EXPECT_EQ(call.vertices[0].position, Vec2(180, 90));
    // Texture coordinates are the frame's edges over the image size: left 20/100 = 0.2, and bottom
    // (10 + 20)/50 = 0.6, since rows count from the top.
    EXPECT_EQ(call.vertices[0].texCoord, Vec2(0.2f, 0.6f));
    // Vertex 2 is the opposite corner: (200, 100) plus half of 40 by 20, showing the frame's
    // top-right at 60/100 and 10/50.
    EXPECT_EQ(call.vertices[2].position, Vec2(220, 110));
    EXPECT_EQ(call.vertices[2].texCoord, Vec2(0.6f, 0.2f));
    EXPECT_EQ(call.vertices[0].color, Color(10, 20, 30));
    EXPECT_EQ(call.vertices[0].alpha, 99);

    // A flip swaps the texture coordinates only; stretching changes the quad, not the frame.
    s->setFlippedX(true);
    s->setContentSize({80, 20});
    canvas.clear();
    h.stepDrawing(canvas);
    const auto& flipped = canvas.calls()[0];
    EXPECT_EQ(flipped.vertices[0].texCoord, Vec2(0.6f, 0.6f));
    // Twice the width about the centred anchor moves the left edge to 200 − 80/2 = 160, while the
    // height and so the bottom edge stay.
    EXPECT_EQ(flipped.vertices[0].position, Vec2(160, 90));
    EXPECT_EQ(s->boundingBox(), Rect(160, 90, 80, 20));

    // Showing another frame resets the size to that frame's.
    s->showFrame(makeStrong<SpriteFrame>(image, Rect{0, 0, 10, 10}, "dot"));
    EXPECT_EQ(s->contentSize(), Size(10, 10));
    EXPECT_EQ(s->shownFrameName(), "dot");
}

TEST(Draw, SpriteWithoutAFrameFailsItsSetUp) {
    Harness h;
    // A null frame gives a null sprite and one log line, while createEmpty is the way to get a
    // sprite that shows nothing yet.
    EXPECT_EQ(Sprite::create(nullptr), nullptr);
    EXPECT_EQ(countLogLines("null frame", "engine"), 1u);
    Sprite* empty = Sprite::createEmpty();
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->shownFrameName().has_value());
}

TEST(Draw, ColourLayerFillsItsBoxThroughItsTransform) {
    Harness h;
    Screen* screen = h.runBareScreen();
    ColorLayer* layer = ColorLayer::create({1, 2, 3}, 128, 100, 40);
    layer->setPosition(10, 20);
    layer->setScale(2);  // about its centre
    screen->addChild(layer);
    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    const auto& v = canvas.calls()[0].vertices;
    EXPECT_EQ(canvas.calls()[0].texture, nullptr);
    // The unscaled box runs from (10, 20) to (110, 60) with its centre at (60, 40). Doubled about
    // that centre it is 200 by 80, so it runs from (−40, 0) to (160, 80).
    EXPECT_EQ(v[0].position, Vec2(-40, 0));
    EXPECT_EQ(v[2].position, Vec2(160, 80));
    EXPECT_EQ(v[0].color, Color(1, 2, 3));
    EXPECT_EQ(v[0].alpha, 128);
}

}  // namespace
