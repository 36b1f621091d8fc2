#include "engine/render/FrameRenderer.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/Transform.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {
namespace {

// A small scene of quads that the test changes from frame to frame.
struct Quad {
    Rect rect;
    float rotation = 0;
    Color color;
    uint8_t alpha = 255;
    int texture = -1;  // index into the scene's textures, or flat colour
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    Rect clip;
};

struct Scene {
    std::vector<Strong<Image>> textures;
    std::vector<Quad> quads;

    void draw(Canvas& canvas) const {
        for (const Quad& q : quads) {
            if (q.clipped) canvas.pushClip(q.clip);
            const Transform t = Transform::translation(q.rect.center()) *
                                Transform::rotation(q.rotation) *
                                Transform::translation(-q.rect.center());
            canvas.drawQuad(q.texture >= 0 ? textures[size_t(q.texture)].get() : nullptr,
                            t.corners(q.rect), {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}},
                            q.color, q.alpha, q.blend);
            if (q.clipped) canvas.popClip();
        }
    }
};

Strong<Image> noise(std::mt19937& rng, int w, int h) {
    auto image = makeStrong<Image>(w, h);
    for (uint8_t& b : image->pixels()) b = uint8_t(rng());
    return image;
}

Quad randomQuad(std::mt19937& rng, int textures) {
    std::uniform_real_distribution<float> pos(-20, 110), size(2, 40), angle(0, 360);
    Quad q;
    q.rect = {pos(rng), pos(rng), size(rng), size(rng)};
    q.rotation = rng() % 3 == 0 ? angle(rng) : 0;
    q.color = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    q.alpha = rng() % 2 ? 255 : uint8_t(rng());
    q.texture = rng() % 3 == 0 ? -1 : int(rng() % unsigned(textures));
    q.blend = rng() % 5 == 0 ? BlendMode::Additive : BlendMode::Normal;
    q.clipped = rng() % 4 == 0;
    q.clip = {pos(rng), pos(rng), size(rng) * 2, size(rng) * 2};
    return q;
}

Strong<Image> drawWhole(const Scene& scene, Size pixels, float scale) {
    auto image = makeStrong<Image>(int(pixels.width), int(pixels.height));
    SoftwareCanvas canvas(*image, scale);
    canvas.clear(FrameRenderer::kBackground, 255);
    scene.draw(canvas);
    return image;
}

TEST(FrameRenderer, RedrawingOnlyWhatChangedGivesTheSamePictureAsDrawingAll) {
    std::mt19937 rng(7);
    Scene scene;
    for (int i = 0; i < 3; ++i) scene.textures.push_back(noise(rng, 8 + i * 5, 6 + i * 3));
    for (int i = 0; i < 30; ++i) scene.quads.push_back(randomQuad(rng, 3));
    const Size pixels{120, 150};
    const float scale = 1.2f;
    FrameRenderer renderer(pixels, scale);

    long long smallFrames = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // One kind of change a frame: moves, new colours, quads added, removed or
        // reordered, a picture drawn anew, or nothing.
        const int kind = int(rng() % 7);
        Quad& some = scene.quads[rng() % scene.quads.size()];
        switch (kind) {
            case 0:
                some.rect.origin += Vec2{float(rng() % 5) - 2, 1.5f};
                break;
            case 1:
                some.color = {uint8_t(rng()), 10, 200}, some.alpha = uint8_t(rng());
                break;
            case 2:
                scene.quads.insert(scene.quads.begin() + long(rng() % scene.quads.size()),
                                   randomQuad(rng, 3));
                break;
            case 3:
                if (scene.quads.size() > 5)
                    scene.quads.erase(scene.quads.begin() + long(rng() % scene.quads.size()));
                break;
            case 4:
                std::swap(scene.quads.front(), scene.quads.back());
                break;
            case 5: {
                Image& tex = *scene.textures[rng() % scene.textures.size()];
                tex.pixels()[rng() % tex.pixels().size()] ^= 0xFF;
                tex.touch();
                break;
            }
            default:
                break;
        }
        scene.draw(renderer.beginFrame());
        const auto& redrawn = renderer.finishFrame();
        if (kind == 6) {
            EXPECT_TRUE(redrawn.empty()) << "frame " << frame;
        }
        if (frame > 0 && renderer.redrawnPixels() < 120 * 150 / 2) ++smallFrames;
        Strong<Image> expected = drawWhole(scene, pixels, scale);
        const auto& got = renderer.image().pixels();
        const auto& want = expected->pixels();
        size_t firstDiff = 0;
        while (firstDiff < got.size() && got[firstDiff] == want[firstDiff]) ++firstDiff;
        ASSERT_EQ(firstDiff, got.size())
            << "frame " << frame << " (change " << kind << ") differs first at pixel "
            << firstDiff / 4 % 120 << ", " << firstDiff / 4 / 120;
    }
    // Most changes are small: they must not make the whole frame redraw.
    EXPECT_GT(smallFrames, 100);
}

// The first pixel where the renderer's picture and a whole drawing of the scene differ, or
// the picture's size in bytes when they are the same.
size_t firstDifference(const FrameRenderer& renderer, const Scene& scene, Size pixels,
                       float scale) {
    Strong<Image> expected = drawWhole(scene, pixels, scale);
    const auto& got = renderer.image().pixels();
    const auto& want = expected->pixels();
    size_t at = 0;
    while (at < got.size() && got[at] == want[at]) ++at;
    return at;
}

// Screens that animate only what they draw last (an overlay's moving part over a still
// game): the head is drawn from the kept still picture, dropped whenever a change reaches
// into it, and the picture always matches a whole drawing.
TEST(FrameRenderer, AStillHeadIsDrawnFromItsKeptPictureAndMatchesDrawingAll) {
    std::mt19937 rng(11);
    Scene scene;
    for (int i = 0; i < 3; ++i) scene.textures.push_back(noise(rng, 9 + i * 4, 7 + i * 2));
    for (int i = 0; i < 30; ++i) scene.quads.push_back(randomQuad(rng, 3));
    const Size pixels{110, 130};
    const float scale = 1.3f;
    FrameRenderer renderer(pixels, scale);
    int framesWithStill = 0, drops = 0;
    size_t stillBefore = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // Mostly the last quads move, turn and change colour; now and then one in the head.
        const bool inHead = rng() % 40 == 0;
        const size_t n = scene.quads.size();
        Quad& some = scene.quads[inHead ? rng() % (n - 4) : n - 1 - rng() % 4];
        some.rect.origin += Vec2{float(rng() % 5) - 2, 0.5f};
        some.rotation += 7;
        if (rng() % 3 == 0) some.alpha = uint8_t(rng());
        scene.draw(renderer.beginFrame());
        renderer.finishFrame();
        if (renderer.stillCommands() > 0) ++framesWithStill;
        if (stillBefore > 0 && renderer.stillCommands() < stillBefore) ++drops;
        stillBefore = renderer.stillCommands();
        ASSERT_EQ(firstDifference(renderer, scene, pixels, scale), renderer.image().pixels().size())
            << "frame " << frame << (inHead ? " (a change in the head)" : "");
    }
    EXPECT_GT(framesWithStill, 200);
    EXPECT_GT(drops, 0);
}

TEST(FrameRenderer, StillFramesRedrawNothingAndInvalidateRedrawsAll) {
    Scene scene;
    Quad red;
    red.rect = {10, 10, 20, 20};
    red.color = {255, 0, 0};
    scene.quads.push_back(red);
    FrameRenderer renderer({100, 100}, 1.0f);
    scene.draw(renderer.beginFrame());
    ASSERT_EQ(renderer.finishFrame().size(), 1u);
    EXPECT_EQ(renderer.redrawnPixels(), 100 * 100);  // the first frame is drawn whole

    scene.draw(renderer.beginFrame());
    EXPECT_TRUE(renderer.finishFrame().empty());

    scene.quads[0].rect.origin.x += 1;
    scene.draw(renderer.beginFrame());
    const auto& moved = renderer.finishFrame();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_LT(moved[0].area(), 30 * 30);  // the old and new places, with a small margin
    EXPECT_GE(moved[0].area(), 21 * 20);

    renderer.invalidate();
    scene.draw(renderer.beginFrame());
    renderer.finishFrame();
    EXPECT_EQ(renderer.redrawnPixels(), 100 * 100);
}

}  // namespace
}  // namespace engine
