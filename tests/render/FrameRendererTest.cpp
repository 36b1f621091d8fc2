#include "engine/render/FrameRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The redrawn rectangles are presented as they stand: none may be empty, reach out of the
// frame or overlap another (a pixel drawn twice is wasted work).
void expectDisjointInFrame(const std::vector<PixelRect>& rects, Size pixels, int frame) {
    const PixelRect whole{0, 0, int(pixels.width), int(pixels.height)};
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].empty()) << "frame " << frame << ": " << rects[i];
        EXPECT_EQ(rects[i].intersect(whole), rects[i]) << "frame " << frame << ": " << rects[i];
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].overlaps(rects[j]))
                << "frame " << frame << ": " << rects[i] << " and " << rects[j];
    }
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
        expectDisjointInFrame(redrawn, pixels, frame);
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

// Several pieces move every frame, as on a play screen: a wide strip scrolling at the bottom,
// columns passing through it, small sprites flying over and across both, and now and then
// one that jumps or turns. Their areas overlap in ever other ways; the picture must still
// match a whole drawing after every frame, from rectangles that do not overlap.
TEST(FrameRenderer, ManyMovingPiecesRedrawnInDisjointRectanglesMatchDrawingAll) {
    std::mt19937 rng(23);
    Scene scene;
    for (int i = 0; i < 3; ++i) scene.textures.push_back(noise(rng, 7 + i * 6, 5 + i * 4));
    // An opaque picture with see-through sides (the ground, a pipe): redraws start at it.
    scene.textures.push_back(noise(rng, 16, 9));
    for (size_t i = 3; i < scene.textures.back()->pixels().size(); i += 4)
        scene.textures.back()->pixels()[i] = (i / 4) % 16 < 2 ? 0 : 255;
    for (int i = 0; i < 12; ++i) scene.quads.push_back(randomQuad(rng, 3));  // the still ones
    const size_t firstMoving = scene.quads.size();
    Quad strip;
    strip.rect = {-5, 0, 130, 40};
    strip.texture = 3;
    scene.quads.push_back(strip);
    for (int i = 0; i < 3; ++i) {
        Quad column;
        column.rect = {float(i) * 45, float(rng() % 40), 14, 60};
        column.texture = i == 0 ? 1 : 3, column.color = {200, 255, 120};
        scene.quads.push_back(column);
    }
    for (int i = 0; i < 4; ++i) scene.quads.push_back(randomQuad(rng, 3));  // the sprites
    const Size pixels{130, 170};
    const float scale = 1.1f;
    FrameRenderer renderer(pixels, scale);
    std::uniform_real_distribution<float> step(-4, 4);
    int severalRects = 0;
    for (int frame = 0; frame < 300; ++frame) {
        for (size_t i = firstMoving; i < scene.quads.size(); ++i) {
            Quad& q = scene.quads[i];
            if (i == firstMoving) {
                q.rect.origin.x = -5 + float(frame % 7) * 0.7f;  // the strip scrolls
            } else if (i <= firstMoving + 3) {
                q.rect.origin.x -= 1.3f;  // the columns pass and come back on the right
                if (q.rect.maxX() < 0) q.rect.origin = {120, float(rng() % 40)};
            } else {
                q.rect.origin += Vec2{step(rng), step(rng)};
                if (rng() % 25 == 0) q.rect.origin = {float(rng() % 110), float(rng() % 140)};
                if (rng() % 4 == 0) q.rotation += 11;
                q.rect.origin.x = std::clamp(q.rect.origin.x, -30.0f, 130.0f);
                q.rect.origin.y = std::clamp(q.rect.origin.y, -30.0f, 160.0f);
            }
        }
        if (rng() % 30 == 0) std::swap(scene.quads[firstMoving + 4], scene.quads.back());
        scene.draw(renderer.beginFrame());
        const std::vector<PixelRect> redrawn = renderer.finishFrame();
        expectDisjointInFrame(redrawn, pixels, frame);
        EXPECT_LE(redrawn.size(), 16u) << "frame " << frame;
        if (redrawn.size() > 1) ++severalRects;
        ASSERT_EQ(firstDifference(renderer, scene, pixels, scale), renderer.image().pixels().size())
            << "frame " << frame;
    }
    EXPECT_GT(severalRects, 150);
}

// The pixels of `rects`' union, counted one by one.
long long unionArea(const std::vector<PixelRect>& rects, PixelRect within) {
    long long count = 0;
    for (int y = within.y; y < within.bottom(); ++y)
        for (int x = within.x; x < within.right(); ++x)
            count += std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
                return x >= r.x && x < r.right() && y >= r.y && y < r.bottom();
            });
    return count;
}

// The redrawn region of a set of changed rectangles covers each of them, with no rectangle
// overlapping another; while few enough rectangles describe it, it is their exact union.
TEST(FrameRenderer, TheRedrawnRegionIsTheExactUnionInDisjointRectangles) {
    std::mt19937 rng(5);
    const PixelRect frame{0, 0, 200, 260};
    struct Case {
        const char* name;
        int count;        // random rectangles
        int largest;      // their largest side
        size_t maxRects;  // the region's limit
        bool exact;       // whether the union must be exact (few enough bands and intervals)
    };
    const Case cases[] = {
        {"a few apart", 3, 30, 16, true},
        {"a few overlapping", 4, 120, 32, true},
        {"many small", 40, 25, 16, false},
        {"more than the cheap limit", 400, 12, 16, false},
        {"a single rectangle allowed", 9, 60, 1, false},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            std::vector<PixelRect> rects;
            for (int i = 0; i < c.count; ++i)
                rects.push_back({int(rng() % 220) - 10, int(rng() % 280) - 10,
                                 1 + int(rng() % unsigned(c.largest)),
                                 1 + int(rng() % unsigned(c.largest))});
            for (PixelRect& r : rects) r = r.intersect(frame);
            const std::vector<PixelRect> region = FrameRenderer::regionOf(rects, c.maxRects);
            SCOPED_TRACE(c.name);
            expectDisjointInFrame(region, {200, 260}, round);
            EXPECT_LE(region.size(), c.maxRects);
            for (const PixelRect& r : rects) {
                if (r.empty()) continue;
                EXPECT_EQ(unionArea(region, r), r.area()) << r << " not covered";
            }
            long long area = 0;
            for (const PixelRect& r : region) area += r.area();
            if (c.exact) {
                EXPECT_EQ(area, unionArea(rects, frame)) << "round " << round;
            }
        }
    }
    EXPECT_TRUE(FrameRenderer::regionOf({}, 16).empty());
    EXPECT_TRUE(FrameRenderer::regionOf({PixelRect{5, 5, 0, 9}}, 16).empty());
}

// The play screen of a flying game: the ground strip at the bottom, a pipe standing in it and
// a bird above. Only the pixels of the three areas are redrawn, not the box around them.
TEST(FrameRenderer, PiecesFarApartRedrawOnlyTheirOwnPixels) {
    Scene scene;
    Quad ground, pipe, bird;
    ground.rect = {0, 0, 200, 40}, ground.color = {200, 180, 90};
    pipe.rect = {120, 0, 30, 150}, pipe.color = {30, 200, 40};
    bird.rect = {30, 200, 16, 12}, bird.color = {250, 200, 0};
    scene.quads = {ground, pipe, bird};
    const Size pixels{200, 400};
    FrameRenderer renderer(pixels, 1.0f);
    scene.draw(renderer.beginFrame());
    renderer.finishFrame();
    for (Quad& q : scene.quads) q.rect.origin.x -= 2;
    scene.quads[2].rect.origin = {30, 196};
    scene.draw(renderer.beginFrame());
    const std::vector<PixelRect> redrawn = renderer.finishFrame();
    expectDisjointInFrame(redrawn, pixels, 1);
    // Each area is its old and new place with a margin of 2 pixels; the ground and the pipe
    // overlap, and their union is counted once.
    const std::vector<PixelRect> changed = {
        {0, 358, 200, 42}, {116, 248, 36, 152}, {28, 186, 20, 20}};
    EXPECT_EQ(renderer.redrawnPixels(), unionArea(changed, {0, 0, 200, 400}));
    EXPECT_LT(renderer.redrawnPixels(), 200 * 400 / 4);
    EXPECT_EQ(firstDifference(renderer, scene, pixels, 1.0f), renderer.image().pixels().size());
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

namespace engine {
namespace {

// A still picture drawn over moving ones (a cup over turning rays): where it is opaque the
// frame keeps its pixels, and the picture still matches a whole drawing, also on the frames
// where the picture itself moves or a moving piece is drawn over it.
TEST(FrameRenderer, WhatStillPicturesOnTopCoverIsNotRedrawn) {
    std::mt19937 rng(41);
    Scene scene;
    for (int i = 0; i < 3; ++i) scene.textures.push_back(noise(rng, 9 + i * 5, 6 + i * 3));
    // Opaque with a see-through rim, like a cup cut out of its sheet.
    scene.textures.push_back(noise(rng, 12, 12));
    for (size_t i = 3; i < scene.textures.back()->pixels().size(); i += 4) {
        const size_t x = (i / 4) % 12;
        scene.textures.back()->pixels()[i] = x < 2 || x > 9 ? 0 : 255;
    }
    for (int i = 0; i < 2; ++i) scene.quads.push_back(randomQuad(rng, 3));  // moving below
    Quad rays;
    rays.rect = {10, 30, 80, 80};
    rays.texture = 2, rays.alpha = 180;
    scene.quads.push_back(rays);
    const size_t top = scene.quads.size();
    Quad cup;
    cup.rect = {25, 45, 50, 50};
    cup.texture = 3, cup.color = Color::white();
    scene.quads.push_back(cup);
    Quad label = randomQuad(rng, 3);  // a translucent still piece over the cup's edge
    label.rect = {60, 40, 30, 20}, label.alpha = 120;
    scene.quads.push_back(label);

    const Size pixels{240, 300};
    const float scale = 2.4f;
    FrameRenderer renderer(pixels, scale);
    const PixelRect inside{104, 100, 20, 60};  // well within the cup's opaque middle
    int keptFrames = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (size_t i = 0; i < top; ++i) {
            scene.quads[i].rotation += 7;
            scene.quads[i].rect.origin.x += i % 2 ? 1.5f : -1.5f;
            if (std::abs(scene.quads[i].rect.origin.x) > 80) scene.quads[i].rect.origin.x = 10;
        }
        const bool cupMoves = frame % 25 == 24;
        if (cupMoves) scene.quads[top].rect.origin.x += frame / 25 % 2 ? -3.0f : 3.0f;  // and back
        // Now and then a moving piece comes out over the cup.
        const bool over = frame % 40 >= 30;
        if (over) std::swap(scene.quads[0], scene.quads[top + 1]);
        scene.draw(renderer.beginFrame());
        const std::vector<PixelRect> redrawn = renderer.finishFrame();
        expectDisjointInFrame(redrawn, pixels, frame);
        const bool kept = std::none_of(redrawn.begin(), redrawn.end(),
                                       [&](const PixelRect& r) { return r.overlaps(inside); });
        if (frame > 0 && !cupMoves && !over && frame % 40 != 0) {
            EXPECT_TRUE(kept) << "frame " << frame;
            keptFrames += kept;
        }
        ASSERT_EQ(firstDifference(renderer, scene, pixels, scale), renderer.image().pixels().size())
            << "frame " << frame;
        if (over) std::swap(scene.quads[0], scene.quads[top + 1]);
    }
    EXPECT_GT(keptFrames, 100);
}

// A round picture turning (rays): its command touches the box around its circle, not around
// its turned corners, and the frames still match a whole drawing, with something moving under
// it and its clear corners cut from a sheet with other pictures beside it.
TEST(FrameRenderer, ATurningRoundPictureRedrawsTheBoxAroundItsCircle) {
    std::mt19937 rng(5);
    Scene scene;
    scene.textures.push_back(noise(rng, 60, 44));
    const int n = 40;  // the round picture, in a sheet whose other texels are not clear
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 60; ++x) {
            const double dx = x - 10 + 0.5 - n / 2.0, dy = y - 2 + 0.5 - n / 2.0;
            // A gutter of one clear texel around the frame, as sheets are packed.
            const bool inGutter = x >= 9 && x < 11 + n && y >= 1 && y < 3 + n;
            const bool dot = x == 10 && y == 2 + n / 2;  // at the frame's very edge
            if (inGutter && !dot && std::hypot(dx, dy) > n / 2.0 - 3)
                scene.textures[0]->pixels()[(size_t(y) * 60 + size_t(x)) * 4 + 3] = 0;
        }
    scene.quads.push_back(randomQuad(rng, 1));  // something under it that moves
    Quad rays;
    rays.rect = {20, 30, 80, 80};
    rays.texture = 0, rays.alpha = 200, rays.color = Color::white();
    scene.quads.push_back(rays);
    const Size pixels{130, 150};
    const float scale = 1.1f;
    FrameRenderer renderer(pixels, scale);
    for (int frame = 0; frame < 60; ++frame) {
        scene.quads[0].rect.origin.x = float(frame % 20) * 3;
        scene.quads[1].rotation = float(frame) * 7.5f;
        DisplayList& list = renderer.beginFrame();
        // The frame of the round picture within its sheet.
        const Quad& q = scene.quads[1];
        const Transform t = Transform::translation(q.rect.center()) *
                            Transform::rotation(q.rotation) *
                            Transform::translation(-q.rect.center());
        const Quad& under = scene.quads[0];
        list.drawQuad(nullptr, Transform::identity().corners(under.rect),
                      {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}}, under.color, under.alpha,
                      under.blend);
        const float u0 = 10.0f / 60, u1 = 50.0f / 60, v0 = 2.0f / 44, v1 = 42.0f / 44;
        list.drawQuad(scene.textures[0].get(), t.corners(q.rect),
                      {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}}, q.color, q.alpha,
                      q.blend);
        // The circle's box (through the dot: 2 · 21.5 texels of 2 units), not up to 80·√2
        // across at 45 degrees.
        const Rect b = list.commands().back().bounds;
        EXPECT_LE(b.size.width, 88.0f) << "frame " << frame;
        EXPECT_LE(b.size.height, 88.0f) << "frame " << frame;
        renderer.finishFrame();
        auto expected = makeStrong<Image>(int(pixels.width), int(pixels.height));
        SoftwareCanvas canvas(*expected, scale);
        canvas.clear(FrameRenderer::kBackground, 255);
        list.replay(canvas);
        ASSERT_EQ(renderer.image().pixels(), expected->pixels()) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine
