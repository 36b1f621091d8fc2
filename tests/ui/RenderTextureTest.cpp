// The software canvas and render textures: pixels where the nodes were drawn, upright, with
// blending, seams and clips.
#include <gtest/gtest.h>

#include <array>

#include "TestPictures.h"
#include "engine/app/Harness.h"
#include "engine/core/Layer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/ui/RenderTexture.h"

namespace {

using namespace engine;
using engine::testing::solidFrame;
using engine::testing::solidSprite;

using Pixel = std::array<int, 4>;

Pixel at(const Image& image, int x, int y) {
    const uint8_t* p = &image.pixels()[(size_t(y) * image.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class Rendering : public ::testing::Test {
  protected:
    Harness h;
};

TEST_F(Rendering, RenderTextureHoldsItsPictureUpright) {
    // A 4 x 4 picture: top half red, bottom half blue.
    Strong<Image> picture = makeStrong<Image>(4, 4, "two.png");
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &picture->pixels()[(size_t(y) * 4 + x) * 4];
            p[0] = y < 2 ? 255 : 0, p[2] = y < 2 ? 0 : 255, p[3] = 255;
        }
    }
    Sprite* sprite = Sprite::create(makeStrong<SpriteFrame>(picture, Rect{0, 0, 4, 4}, "two.png"));
    sprite->setAnchor({0, 0});
    sprite->setPosition(2, 1);  // in the texture's space, origin bottom-left
    RenderTexture* target = RenderTexture::create(10.9f, 8);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->size(), (Size{10, 8}));
    target->begin();
    target->visit(sprite);
    target->end();
    const Image& image = *target->image();
    // The sprite covers x 2..6 and design y 1..5, that is rows 3..7 from the top.
    EXPECT_EQ(at(image, 3, 3), (Pixel{255, 0, 0, 255}));  // its top row, red
    EXPECT_EQ(at(image, 3, 6), (Pixel{0, 0, 255, 255}));  // its bottom row, blue
    EXPECT_EQ(at(image, 3, 7)[3], 0);                     // below it
    EXPECT_EQ(at(image, 1, 4)[3], 0);                     // left of it
    EXPECT_EQ(at(image, 6, 4)[3], 0);                     // right of it
    // Its frame can be shown by another sprite and keeps the picture alive.
    Strong<SpriteFrame> frame(target->frame());
    Sprite* face = Sprite::create(frame);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->contentSize(), (Size{10, 8}));
}

TEST_F(Rendering, RenderTextureRefusesSizesBelowOneUnit) {
    EXPECT_EQ(RenderTexture::create(0.5f, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

TEST_F(Rendering, LaterDrawingBlendsOverEarlierWithStraightAlpha) {
    RenderTexture* target = RenderTexture::create(4, 4);
    Sprite* white = solidSprite(4, 4, Color::white());
    white->setAnchor({0, 0});
    Sprite* black = solidSprite(4, 4, Color::black());
    black->setAnchor({0, 0});
    black->setOpacity(128);
    target->beginWithClear(Color::black(), 0);
    target->visit(white);
    target->visit(black);
    target->end();
    const Pixel p = at(*target->image(), 1, 1);
    EXPECT_NEAR(p[0], 127, 1);
    EXPECT_EQ(p[3], 255);
}

TEST_F(Rendering, QuadSeamIsBlendedOnceAndClipsHold) {
    Image image(8, 8);
    SoftwareCanvas canvas(image);
    canvas.pushClip({0, 0, 4, 8});  // the left half only
    canvas.fillRect({0, 0, 8, 8}, {255, 0, 0}, 128);
    canvas.popClip();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Every pixel of the diagonal seam got the colour exactly once.
            EXPECT_EQ(at(image, x, y)[3], x < 4 ? 128 : 0) << x << "," << y;
        }
    }
}

TEST_F(Rendering, AdditiveBlendingAddsColour) {
    Image image(2, 2);
    SoftwareCanvas canvas(image);
    canvas.clear({100, 0, 0}, 255);
    const std::array<Vec2, 4> corners{Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}};
    canvas.drawQuad(nullptr, corners, {}, {100, 50, 0}, 255, BlendMode::Additive);
    EXPECT_EQ(at(image, 0, 0), (Pixel{200, 50, 0, 255}));
}

TEST_F(Rendering, ViewRectangleScalesDesignUnitsOntoThePicture) {
    Image image(20, 10);  // a 100 x 50 design view at a fifth of its size
    SoftwareCanvas canvas(image, {0, 0, 100, 50});
    canvas.fillRect({0, 25, 50, 25}, Color::white(), 255);  // the top-left quarter
    EXPECT_EQ(at(image, 2, 2)[3], 255);
    EXPECT_EQ(at(image, 12, 2)[3], 0);
    EXPECT_EQ(at(image, 2, 7)[3], 0);
}

}  // namespace
