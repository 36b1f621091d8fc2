/*
 * Random quads are recorded in a display list, and the rectangles OpaqueCovers reports for them
 * are checked against real drawing. The same list is replayed onto two pictures that differ in
 * every pixel; wherever a cover lies, both must end up identical, which shows that the quad hid
 * what was there. The seed is fixed, so a failing round can be run again.
 */
#include "engine/render/OpaqueCover.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/core/Transform.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {
namespace {

// A picture opaque inside, with see-through margins on some sides and a soft edge (a pipe
// with its cap, a button) and maybe a see-through notch in a corner (a cup's handle), or
// opaque throughout.
Strong<Image> picture(std::mt19937& random, int w, int h, bool margins) {
    auto image = makeStrong<Image>(w, h);
    std::uniform_int_distribution<int> byte(0, 255), margin(0, 4);
    const int left = margins ? margin(random) : 0, right = margins ? margin(random) : 0;
    const int top = margins ? margin(random) : 0, bottom = margins ? margin(random) : 0;
    // The notch is a see-through block at the top left, w / 3 by h / 2 in whole numbers: a 10 x 9
    // picture loses columns 0-2 of rows 0-3. A cover worked out from the margins alone would
    // wrongly include it.
    const int notchW = margins ? w / 3 : 0, notchH = margins ? h / 2 : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->pixels().data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            p[0] = uint8_t(byte(random)), p[1] = uint8_t(x * 9), p[2] = uint8_t(y * 5);
            const bool outside = x < left || x >= w - right || y < top || y >= h - bottom ||
                                 (x < notchW && y < notchH);
            // The line of margin next to the opaque part gets alpha 128, the rest of the margin 0.
            // With a margin of 0 that line falls outside the picture, so such a side stays hard.
            const bool edge = x == left - 1 || x == w - right || y == top - 1 || y == h - bottom;
            p[3] = outside ? uint8_t(edge ? 128 : 0) : 255;
        }
    return image;
}

TEST(OpaqueCovers, WhatACoverHoldsIsDrawnTheSameOverAnyBackground) {
    std::mt19937 random(7);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    OpaqueCovers covers;
    int nonEmpty = 0, several = 0;
    for (int round = 0; round < 400; ++round) {
        const int W = 120, H = 150;
        const float ppu = std::array{1.0f, 1.47f, 0.68f}[size_t(round % 3)];
        Strong<Image> tex = picture(random, int(uniform(2, 40)), int(uniform(2, 40)), chance(0.5));
        const Image* texture = chance(0.15) ? nullptr : tex.get();
        const float w = float(uniform(1, 120)), h = float(uniform(1, 150));
        const Rect r{float(uniform(-20, 100)), float(uniform(-20, 120)), w, h};
        float u0 = float(uniform(0, 0.3)), u1 = float(uniform(0.7, 1)), v0 = 0, v1 = 1;
        if (chance(0.2)) std::swap(u0, u1);
        if (chance(0.2)) std::swap(v0, v1);
        const float rotation = chance(0.1) ? float(uniform(1, 89)) : 0;
        const Color color = chance(0.5) ? Color::white() : Color{200, 90, 40};
        const uint8_t alpha = chance(0.8) ? 255 : 200;
        const BlendMode blend = chance(0.9) ? BlendMode::Normal : BlendMode::Additive;

        DisplayList list;
        const bool clipped = chance(0.2);
        if (clipped) list.pushClip({float(uniform(0, 60)), float(uniform(0, 60)), 50, 60});
        // Read right to left: the centre moves to the origin, the quad turns, then it moves back,
        // so it turns on the spot.
        const Transform t = Transform::translation(r.center()) * Transform::rotation(rotation) *
                            Transform::translation(-r.center());
        list.drawQuad(texture, t.corners(r),
                      {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}}, color, alpha,
                      blend);
        if (clipped) list.popClip();
        if (list.commands().empty()) continue;
        const std::vector<PixelRect> all = covers.allOf(list, list.commands()[0], ppu, H);
        const PixelRect cover = covers.of(list, list.commands()[0], ppu, H);
        if (all.empty()) {
            EXPECT_TRUE(cover.empty()) << round;
            continue;
        }
        EXPECT_EQ(cover, all.front()) << round;
        ++nonEmpty;
        several += all.size() > 1;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].overlaps(all[j])) << round;
        // Only an unturned, full-opacity, normally blended quad may have a cover. The reverse
        // isn't asked: an empty result is accepted for any quad.
        EXPECT_EQ(rotation, 0) << round;
        EXPECT_EQ(alpha, 255) << round;
        EXPECT_EQ(blend, BlendMode::Normal) << round;

        // Two backgrounds that differ in every pixel.
        Image first(W, H), second(W, H);
        for (size_t i = 0; i < first.pixels().size(); ++i) first.pixels()[i] = uint8_t(random());
        std::memcpy(second.pixels().data(), first.pixels().data(), first.pixels().size());
        // Flipping the lowest bit of the first channel, 6 to 7 or 7 to 6, is enough: a pixel the
        // quad doesn't touch still differs when the two are compared.
        for (size_t i = 0; i < second.pixels().size(); i += 4) second.pixels()[i] ^= 1;
        SoftwareCanvas a(first, ppu), b(second, ppu);
        list.replay(a);
        list.replay(b);
        for (const PixelRect& each : all) {
            // Quads may hang over the picture's border, so their covers are cut to the picture to
            // keep the index below within the pixel buffer.
            const PixelRect inside = each.intersect({0, 0, W, H});
            for (int y = inside.y; y < inside.bottom(); ++y)
                for (int x = inside.x; x < inside.right(); ++x) {
                    const size_t at = (size_t(y) * W + size_t(x)) * 4;
                    ASSERT_EQ(std::memcmp(&first.pixels()[at], &second.pixels()[at], 4), 0)
                        << "round " << round << " at " << x << "," << y;
                }
        }
    }
    EXPECT_GT(nonEmpty, 100);  // the check above saw many covers
    EXPECT_GT(several, 10);    // and shapes covered by more than one rectangle
}

}  // namespace
}  // namespace engine
