/*
 * Draws small shapes into pictures and compares single pixels, or the set of changed pixels, with
 * values worked out by hand: coverage, sampling, blending, clipping, scaling and bad input. Design
 * coordinates run upwards while picture rows run downwards, so expected rows are counted from the
 * picture's height. The last test has no hand-made answers: a seeded Scene draws the same random
 * sprites through the fast and the plain span loops, and the two pictures must match exactly.
 */
#include "engine/render/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <set>

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Channels are ints rather than bytes so that near() can subtract them without wrapping and a
// failure prints them as numbers.
struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Row 0 is the top row, with four bytes per pixel. Neither this nor put() checks its range, so x
// and y must lie inside the picture.
Px at(const Image& image, int x, int y) {
    const uint8_t* p = image.pixels().data() + (size_t(y) * image.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
void put(Image& image, int x, int y, Px v) {
    uint8_t* p = image.pixels().data() + (size_t(y) * image.width() + x) * 4;
    p[0] = uint8_t(v.r), p[1] = uint8_t(v.g), p[2] = uint8_t(v.b), p[3] = uint8_t(v.a);
}
// Each channel may be off by `tolerance` on its own, which leaves room for rounding in blended or
// filtered values.
bool near(Px a, Px b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}
// Pixels (x, y-down) whose value differs from `background`.
std::set<std::pair<int, int>> painted(const Image& image, Px background) {
    // A pixel painted with exactly the background's value can't be told from an untouched one, so
    // callers draw in a colour that differs from it.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!(at(image, x, y) == background)) out.insert({x, y});
    return out;
}

void quad(Canvas& canvas, const Image* texture, const Rect& r, Color color, uint8_t alpha,
          BlendMode blend = BlendMode::Normal, float rotation = 0) {
    // Rotates about the rectangle's centre.
    const Transform t = Transform::translation(r.center()) * Transform::rotation(rotation) *
                        Transform::translation(-r.center());
    // v runs down the texture while y runs up, so the two bottom corners, which come first, get v
    // = 1. That shows the whole texture upright.
    canvas.drawQuad(texture, t.corners(r), {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}}, color,
                    alpha, blend);
}

TEST(SoftwareCanvas, QuadsCoverThePixelsWhoseCentresTheyHoldOnce) {
    struct Case {
        Rect rect;          // design units, y up, on an 8 x 8 picture at one pixel per unit
        PixelRect covered;  // pixels, y down
    };
    // Pixel column x has its centre at x + 0.5, and row y at 8 - y - 0.5. For the third case the
    // columns with centres 1.5 and 2.5 are in and 3.5, on the right edge, is out; rows 4 and 5
    // (centres 3.5 and 2.5) are in and row 6, on the bottom edge at 1.5, is out. Quads that share
    // an edge therefore never paint a pixel twice.
    const Case cases[] = {
        {{0, 0, 8, 8}, {0, 0, 8, 8}},
        {{2, 3, 3, 2}, {2, 3, 3, 2}},        // y up: rows 8-5 .. 8-3 = 3, 4
        {{1.5f, 1.5f, 2, 2}, {1, 4, 2, 2}},  // centres on the left / top edges belong in
        {{1.6f, 1.4f, 2, 2}, {2, 5, 2, 2}},
        {{-5, -5, 7, 7}, {0, 6, 2, 2}},            // partly off the picture
        {{3.2f, 3.2f, 0.2f, 0.2f}, {0, 0, 0, 0}},  // holds no centre
    };
    for (const Case& c : cases) {
        Image image(8, 8);
        SoftwareCanvas canvas(image);
        canvas.clear(Color::black(), 255);
        // Half-transparent white: a pixel painted twice would come out brighter.
        quad(canvas, nullptr, c.rect, Color::white(), 128);
        std::set<std::pair<int, int>> expected;
        for (int y = c.covered.y; y < c.covered.bottom(); ++y)
            for (int x = c.covered.x; x < c.covered.right(); ++x) expected.insert({x, y});
        EXPECT_EQ(painted(image, {0, 0, 0, 255}), expected) << c.rect;
        // White at 128 over black gives 255 * 128 / 255 = 128. A second coat, for instance along
        // the diagonal between a quad's two triangles, would give about 192.
        for (auto [x, y] : expected) EXPECT_EQ(at(image, x, y), (Px{128, 128, 128, 255}));
    }
}

TEST(SoftwareCanvas, TriangleFanPaintsEveryPixelOnceAndRotationTurnsTheQuad) {
    Image image(40, 40);
    SoftwareCanvas canvas(image);
    canvas.clear(Color::black(), 255);
    std::vector<Vertex> fan;
    const Vec2 c{20, 20};
    const int n = 37;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
        // Each slice is the centre and two neighbouring points on a circle of radius 15, so
        // neighbouring slices share an edge and all of them share the centre. One coat at opacity
        // 100 leaves 100 on black; a pixel painted by two slices would reach about 161.
        for (Vec2 p : {c, c + Vec2{float(15 * std::cos(a0)), float(15 * std::sin(a0))},
                       c + Vec2{float(15 * std::cos(a1)), float(15 * std::sin(a1))}})
            fan.push_back({p, {}, Color::white(), 100});
    }
    canvas.drawTriangles(nullptr, fan, BlendMode::Normal);
    for (auto [x, y] : painted(image, {0, 0, 0, 255}))
        ASSERT_EQ(at(image, x, y), (Px{100, 100, 100, 255})) << x << "," << y;
    // The loop above looks only at pixels that changed and would pass on an empty picture, so this
    // makes sure the fan was drawn. The next pixel's centre is about 16.5 units from the middle,
    // beyond the radius.
    EXPECT_EQ(at(image, 20, 20), (Px{100, 100, 100, 255}));
    EXPECT_EQ(at(image, 20, 3), (Px{0, 0, 0, 255}));

    // A 20 x 20 square turned 45 degrees: its corners reach 14 units out along the axes
    // and leave the corners of its unturned box empty.
    Image turned(40, 40);
    SoftwareCanvas turnedCanvas(turned);
    // Half the diagonal is 10 * sqrt(2) = 14.14, so a pixel is inside when its centre's distances
    // from (20, 20) along both axes add up to less. Pixel (20, 7) gives 0.5 + 12.5 = 13 and is in;
    // (11, 11) gives 8.5 + 8.5 = 17 and is out.
    quad(turnedCanvas, nullptr, {10, 10, 20, 20}, {255, 0, 0}, 255, BlendMode::Normal, 45);
    EXPECT_EQ(at(turned, 20, 20), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(turned, 20, 7), (Px{255, 0, 0, 255}));   // top tip
    EXPECT_EQ(at(turned, 33, 20), (Px{255, 0, 0, 255}));  // right tip
    EXPECT_EQ(at(turned, 11, 11), (Px{0, 0, 0, 0}));      // the box's corner
    EXPECT_EQ(at(turned, 28, 28), (Px{0, 0, 0, 0}));
}

TEST(SoftwareCanvas, TexturesAreSampledUprightAndLinearly) {
    // 2 x 2 texture, row 0 at the top: red green / blue white.
    Image tex(2, 2);
    put(tex, 0, 0, {255, 0, 0, 255});
    put(tex, 1, 0, {0, 255, 0, 255});
    put(tex, 0, 1, {0, 0, 255, 255});
    put(tex, 1, 1, {255, 255, 255, 255});

    Image exact(2, 2);
    SoftwareCanvas exactCanvas(exact);
    // At one pixel per texel each pixel centre falls on a texel centre, so linear filtering mixes
    // nothing and the values must be exact.
    quad(exactCanvas, &tex, {0, 0, 2, 2}, Color::white(), 255);
    EXPECT_EQ(at(exact, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(exact, 1, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(exact, 0, 1), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(exact, 1, 1), (Px{255, 255, 255, 255}));

    // Magnified 4 times: the corners keep their texel (clamped at the edges), the middle
    // of the top row mixes red and green evenly.
    Image big(8, 8);
    SoftwareCanvas bigCanvas(big);
    quad(bigCanvas, &tex, {0, 0, 8, 8}, Color::white(), 255);
    EXPECT_EQ(at(big, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(big, 7, 7), (Px{255, 255, 255, 255}));
    // Pixel 3 has its centre at 3.5 / 4 = 0.875 texels, which is 0.375 of the way from the first
    // texel's centre to the second's. Red is 0.625 * 255 = 159 and green 0.375 * 255 = 96; pixel 4
    // mirrors this.
    EXPECT_TRUE(near(at(big, 3, 0), {159, 96, 0, 255}, 2)) << at(big, 3, 0);
    EXPECT_TRUE(near(at(big, 4, 0), {96, 159, 0, 255}, 2)) << at(big, 4, 0);

    // A texture scaled per axis and flipped through its coordinates stays correct.
    Image flipped(2, 2);
    SoftwareCanvas flippedCanvas(flipped);
    // The left corners get u = 1 and the right ones u = 0, so the picture is mirrored left to
    // right only: pixel (0, 0) shows the top right texel, green, and (1, 1) the bottom left one,
    // blue.
    flippedCanvas.drawQuad(&tex, {Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}},
                           {Vec2{1, 1}, Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}}, Color::white(), 255);
    EXPECT_EQ(at(flipped, 0, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(flipped, 1, 1), (Px{0, 0, 255, 255}));
}

TEST(SoftwareCanvas, TransparentTexelsDoNotDarkenEdgesAndColourModulates) {
    // White opaque texel beside a transparent black one.
    Image tex(2, 1);
    put(tex, 0, 0, {255, 255, 255, 255});
    put(tex, 1, 0, {0, 0, 0, 0});
    Image out(8, 1);
    SoftwareCanvas canvas(out);
    quad(canvas, &tex, {0, 0, 8, 1}, Color::white(), 255);
    for (int x = 0; x < 8; ++x) {
        const Px p = at(out, x, 0);
        // Colour means nothing where alpha is 0, so those pixels are left out of the check.
        if (p.a > 0) {
            EXPECT_EQ((Px{p.r, p.g, p.b, 0}), (Px{255, 255, 255, 0})) << x;
        }
    }
    EXPECT_EQ(at(out, 0, 0).a, 255);
    EXPECT_EQ(at(out, 7, 0).a, 0);
    // The centre of pixel 4 lies 0.625 of the way to the transparent texel, so alpha is 0.375 *
    // 255 = 96. Colour has to be weighted by alpha: mixing the channels on their own would pull
    // the white down to 96 as well.
    EXPECT_TRUE(near(at(out, 4, 0), {255, 255, 255, 96}, 2)) << at(out, 4, 0);

    // Colour and opacity multiply the texture.
    Image plain(1, 1);
    put(plain, 0, 0, {200, 100, 50, 255});
    Image tinted(1, 1);
    SoftwareCanvas tintCanvas(tinted);
    tintCanvas.clear(Color::black(), 255);
    quad(tintCanvas, &plain, {0, 0, 1, 1}, {255, 128, 0}, 128);
    // Red is 200 * 255 / 255 * 128 / 255 = 100, green 100 * 128 / 255 * 128 / 255 = 25, and blue
    // is multiplied by 0.
    EXPECT_TRUE(near(at(tinted, 0, 0), {100, 25, 0, 255})) << at(tinted, 0, 0);
}

TEST(SoftwareCanvas, BlendingOnStraightColours) {
    struct Case {
        const char* what;
        Px target;
        Color color;
        uint8_t alpha;
        BlendMode blend;
        Px expected;
    };
    // Colours are stored straight, not multiplied by alpha, so a result over a see-through target
    // is divided by the new alpha. Half red over half blue: alpha is 0.502 + 0.502 * 0.498 =
    // 0.752, or 192; red is 0.502 / 0.752 * 255 = 170 and blue the remaining 85. Additive sums
    // stop at 255, as in 100 + 200.
    const Case cases[] = {
        {"opaque replaces",
         {10, 20, 30, 255},
         {200, 100, 0},
         255,
         BlendMode::Normal,
         {200, 100, 0, 255}},
        {"half over opaque",
         {0, 0, 200, 255},
         {255, 0, 0},
         128,
         BlendMode::Normal,
         {128, 0, 100, 255}},
        {"zero opacity leaves it",
         {1, 2, 3, 4},
         {255, 255, 255},
         0,
         BlendMode::Normal,
         {1, 2, 3, 4}},
        {"over a transparent target keeps the colour",
         {0, 0, 0, 0},
         {255, 0, 0},
         128,
         BlendMode::Normal,
         {255, 0, 0, 128}},
        {"over a half-transparent target",
         {0, 0, 255, 128},
         {255, 0, 0},
         128,
         BlendMode::Normal,
         {170, 0, 85, 192}},
        {"additive adds",
         {100, 100, 100, 255},
         {100, 200, 50},
         255,
         BlendMode::Additive,
         {200, 255, 150, 255}},
        {"additive weighs by opacity",
         {100, 100, 100, 255},
         {200, 200, 200},
         128,
         BlendMode::Additive,
         {200, 200, 200, 255}},
        {"additive into transparent",
         {0, 0, 0, 0},
         {255, 128, 0},
         128,
         BlendMode::Additive,
         {255, 128, 0, 128}},
    };
    for (const Case& c : cases) {
        Image image(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) put(image, x, y, c.target);
        SoftwareCanvas canvas(image);
        // The quad fills the whole picture, so looking at one pixel is enough.
        quad(canvas, nullptr, {0, 0, 2, 2}, c.color, c.alpha, c.blend);
        EXPECT_TRUE(near(at(image, 1, 1), c.expected)) << c.what << ": " << at(image, 1, 1);
    }
}

TEST(SoftwareCanvas, ClipsIntersectAndPopAndBoundsLimitEverything) {
    Image image(10, 10);
    SoftwareCanvas canvas(image);
    canvas.clear(Color::black(), 255);
    canvas.pushClip({2, 2, 6, 6});
    canvas.pushClip({4, 0, 10, 4});  // intersects to x 4-8, y 2-4 (design)
    EXPECT_EQ(canvas.clipDepth(), 2);
    canvas.fillRect({0, 0, 10, 10}, {255, 0, 0}, 255);
    std::set<std::pair<int, int>> expected;
    // Design y 2-4 in a picture 10 high is rows 10 - 4 = 6 up to, but not including, 10 - 2 = 8.
    for (int y = 6; y < 8; ++y)
        for (int x = 4; x < 8; ++x) expected.insert({x, y});
    EXPECT_EQ(painted(image, {0, 0, 0, 255}), expected);

    canvas.popClip();  // back to the outer clip
    canvas.fillRect({0, 0, 10, 10}, {0, 255, 0}, 255);
    // Pixel (2, 2) lies inside the outer clip but outside the inner one, so green here shows that
    // popping brought the wider clip back.
    EXPECT_EQ(at(image, 2, 2), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(image, 1, 1), (Px{0, 0, 0, 255}));
    canvas.popClip();
    canvas.popClip();  // one too many is harmless
    EXPECT_EQ(canvas.clipDepth(), 0);

    // Bounds are given in pixels with y down, unlike clips, and they hold back clear() as well as
    // fills. Pixel (3, 3) therefore keeps its earlier green and (9, 9) the first black.
    canvas.setBounds({0, 0, 3, 3});
    canvas.clear({0, 0, 255}, 255);
    canvas.fillRect({0, 0, 10, 10}, {255, 255, 0}, 255);
    EXPECT_EQ(at(image, 2, 2), (Px{255, 255, 0, 255}));
    EXPECT_EQ(at(image, 3, 3), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(image, 9, 9), (Px{0, 0, 0, 255}));
}

TEST(SoftwareCanvas, ScaleMapsDesignUnitsAndBadInputDrawsNothing) {
    // Two pixels per unit: a unit square at (1, 1) covers pixels 2-3 counted from the
    // bottom.
    Image image(8, 8);
    SoftwareCanvas canvas(image, 2.0f);
    canvas.fillRect({1, 1, 1, 1}, Color::white(), 255);
    // At two pixels per unit the square spans 2-4 on both axes, counted from the bottom; flipped
    // in a height of 8, that is rows 4 and 5.
    std::set<std::pair<int, int>> expected = {{2, 4}, {3, 4}, {2, 5}, {3, 5}};
    EXPECT_EQ(painted(image, {0, 0, 0, 0}), expected);
    EXPECT_EQ(canvas.toPixels(Rect{1, 1, 1, 1}), (PixelRect{2, 4, 2, 2}));

    // A view rectangle maps onto the whole picture, per axis.
    Image viewed(10, 4);
    SoftwareCanvas viewCanvas(viewed, Rect{100, 50, 5, 4});  // 2 pixels per unit across
    viewCanvas.fillRect({101, 51, 1, 1}, Color::white(), 255);
    // The square starts one unit right of and one above the view's corner. Across, that is pixels
    // 2 and 3; upwards there is one pixel per unit, so it fills the second row from the bottom,
    // row 2 of 4.
    EXPECT_EQ(painted(viewed, {0, 0, 0, 0}), (std::set<std::pair<int, int>>{{2, 2}, {3, 2}}));

    const uint64_t before = image.version();
    const float nan = std::nanf("");
    const float huge = 1e30f;
    // Two triangles: one with a NaN corner, and one with two equal corners, so without area, whose
    // coordinates are so large that their products overflow a float.
    const Vertex bad[] = {
        {{nan, 0}, {}, Color::white(), 255},   {{1, 1}, {}, Color::white(), 255},
        {{0, 1}, {}, Color::white(), 255},     {{-huge, -huge}, {}, {255, 0, 0}, 255},
        {{huge, -huge}, {}, {255, 0, 0}, 255}, {{huge, -huge}, {}, {255, 0, 0}, 255}};
    canvas.drawTriangles(nullptr, bad, BlendMode::Normal);
    Image empty(0, 0);
    // A texture without pixels has nothing to sample, so the quad must leave the picture alone.
    canvas.drawQuad(&empty, {Vec2{0, 0}, Vec2{4, 0}, Vec2{4, 4}, Vec2{0, 4}}, {}, Color::white(),
                    255);
    EXPECT_EQ(painted(image, {0, 0, 0, 0}), expected);
    // Rejected draws may or may not raise the version; it just must not go backwards.
    EXPECT_GE(image.version(), before);
}

// The fast loops for common spans (unrotated, magnified, opaque or not, tinted, onto opaque
// or transparent targets, partial redraws) must give exactly what the plain loops give.
class Scene {
  public:
    explicit Scene(uint32_t seed) : random_(seed) {}

    // Pictures of the kinds sprites are made of: smooth opaque, opaque with flat blocks and
    // repeated rows, a soft round edge, cut-outs with colour hidden under alpha 0, wide
    // stripes of a few colours (the rays behind a cup), noise.
    Strong<Image> texture(int kind) {
        const int w = pick(2, 90), h = pick(2, 90);
        auto image = makeStrong<Image>(w, h);
        // Each row takes over its predecessor's source row with probability 0.6, which gives runs
        // such as 0, 0, 0, 3, 3; columns do the same with 0.5. Pixels that share both source
        // numbers get the same hash, so the hashed colours come in blocks with whole rows
        // repeated.
        std::vector<int> rowOf(static_cast<size_t>(h)), colOf(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y)
            rowOf[size_t(y)] = y > 0 && chance(0.6) ? rowOf[size_t(y - 1)] : y;
        for (int x = 0; x < w; ++x)
            colOf[size_t(x)] = x > 0 && chance(0.5) ? colOf[size_t(x - 1)] : x;
        const uint32_t salt = uint32_t(random_());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = image->pixels().data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                const uint32_t n =
                    hash(uint32_t(colOf[size_t(x)]), uint32_t(rowOf[size_t(y)]), salt);
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                switch (kind) {
                    case 0:  // smooth and opaque
                        p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h), p[2] = 90,
                        p[3] = 255;
                        break;
                    case 1:  // flat blocks, repeated rows and columns, opaque
                        p[0] = uint8_t(n), p[1] = uint8_t(n >> 8), p[2] = uint8_t(n >> 16),
                        p[3] = 255;
                        break;
                    case 2: {  // a soft round edge
                        // Distance from the middle is a fraction of the picture's size. Alpha is
                        // full up to about 0.217, falls steadily (90 at a distance of 0.4) and
                        // reaches 0 at 0.5, so the corners are empty.
                        const float a =
                            std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 900, 0.f, 255.f);
                        p[0] = uint8_t(n), p[1] = 200, p[2] = uint8_t(x * 7), p[3] = uint8_t(a);
                        break;
                    }
                    case 3:  // cut-outs: alpha 0 or 255, colour under the holes
                        p[0] = uint8_t(n), p[1] = uint8_t(n >> 8), p[2] = uint8_t(n >> 16);
                        // This bit isn't part of the three colour bytes, so holes keep a colour of
                        // their own. If it leaked into filtered edges, the two sets of loops could
                        // differ.
                        p[3] = (n >> 24) & 1 ? 255 : 0;
                        break;
                    case 4: {  // wide stripes of a few colours, some see-through
                        static constexpr uint32_t kStripes[4] = {0xFF3060D0u, 0x8CF0E040u,
                                                                 0x00000000u, 0xFF20A020u};
                        // Stripes are 7 to 15 columns wide, depending on the salt, and move on by
                        // one colour every 9 rows. With a width of 7, pixel (20, 10) gets 20 / 7 +
                        // 10 / 9 = 2 + 1, stripe 3.
                        const uint32_t c = kStripes[size_t((x / (7 + salt % 9) + y / 9) % 4)];
                        std::memcpy(p, &c, 4);
                        break;
                    }
                    default:  // noise
                        p[0] = uint8_t(n), p[1] = uint8_t(n >> 8), p[2] = uint8_t(n >> 16);
                        p[3] = uint8_t(n >> 24);
                        break;
                }
            }
        return image;
    }

    // A sprite somewhere over (and past) a `w` x `h` target.
    void sprite(SoftwareCanvas& canvas, const Image* tex, float w, float h) {
        // The exponent is drawn evenly, so shrinking (down to about 0.18) and magnifying (up to 8)
        // both come up often. Width and height are then cut by separate factors, which stretches
        // the sprite.
        const float scale = float(std::pow(2.0, uniform(-2.5, 3.0)));
        const float sw = float(tex->width()) * scale * float(uniform(0.3, 1.0));
        const float sh = float(tex->height()) * scale * float(uniform(0.3, 1.0));
        const Rect r{float(uniform(-sw / 2, w)), float(uniform(-sh / 2, h)), sw, sh};
        float rotation = 0;
        if (chance(0.15)) rotation = float(90 * pick(1, 3));
        // Drawn after the quarter turns, so it replaces one when both come up.
        if (chance(0.25)) rotation = float(uniform(0, 360));
        float u0 = float(uniform(0, 0.4)), u1 = float(uniform(0.6, 1.0));
        float v0 = float(uniform(0, 0.4)), v1 = float(uniform(0.6, 1.0));
        if (chance(0.2)) u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (chance(0.15)) std::swap(u0, u1);
        if (chance(0.1)) std::swap(v0, v1);
        const Color color = chance(0.5) ? Color::white()
                                        : Color{uint8_t(pick(0, 255)), uint8_t(pick(0, 255)),
                                                uint8_t(pick(0, 255))};
        const uint8_t alpha = chance(0.6) ? 255 : uint8_t(pick(0, 255));
        const BlendMode blend = chance(0.8) ? BlendMode::Normal : BlendMode::Additive;
        const Transform t = Transform::translation(r.center()) * Transform::rotation(rotation) *
                            Transform::translation(-r.center());
        canvas.drawQuad(tex, t.corners(r), {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}},
                        color, alpha, blend);
    }

    // Colours depend on the pixel's index and one salt, so neighbouring pixels differ and a
    // misplaced span shows up.
    void background(Image& image, bool opaque) {
        const uint32_t salt = uint32_t(random_());
        uint8_t* p = image.pixels().data();
        for (int i = 0; i < image.width() * image.height(); ++i, p += 4) {
            const uint32_t n = hash(uint32_t(i), 7, salt);
            p[0] = uint8_t(n), p[1] = uint8_t(n >> 8), p[2] = uint8_t(n >> 16);
            p[3] = opaque ? 255 : uint8_t(n >> 24);
        }
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  private:
    // Depends on its arguments alone and leaves the random state untouched. The unsigned products
    // are meant to wrap.
    static uint32_t hash(uint32_t x, uint32_t y, uint32_t salt) {
        uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ salt;
        h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
        return h;
    }
    // The only state a Scene has. Copying the Scene copies this, and the copy then makes the same
    // choices as the original.
    std::mt19937 random_;
};

TEST(SoftwareCanvas, FastSpansDrawBitForBitAsThePlainLoops) {
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        Scene scene(seed);
        std::vector<Strong<Image>> textures;
        for (int kind = 0; kind < 6; ++kind) textures.push_back(scene.texture(kind));
        const int w = scene.pick(1, 160), h = scene.pick(1, 160);
        const float pixelsPerUnit = std::array{1.0f, 1.08f, 2.17f, 0.5f}[size_t(scene.pick(0, 3))];
        Image fast(w, h), plain(w, h);
        scene.background(fast, scene.chance(0.8));
        std::memcpy(plain.pixels().data(), fast.pixels().data(), fast.pixels().size());
        SoftwareCanvas fastCanvas(fast, pixelsPerUnit), plainCanvas(plain, pixelsPerUnit);
        // The part starts inside the picture but may reach past its right or bottom edge, so
        // cutting the bounds to the picture is exercised too.
        if (scene.chance(0.3)) {
            const PixelRect part{scene.pick(0, w - 1), scene.pick(0, h - 1), scene.pick(1, w),
                                 scene.pick(1, h)};
            fastCanvas.setBounds(part), plainCanvas.setBounds(part);
        }
        const int sprites = scene.pick(1, 12);
        for (int i = 0; i < sprites; ++i) {
            const Image* tex = textures[size_t(scene.pick(0, 5))].get();
            // Both canvases get the same sprite: the scene's random state is replayed.
            Scene again = scene;
            // The switch belongs to the class, not to a canvas, so it has to be set again before
            // each of the two draws.
            SoftwareCanvas::useReferenceSpans(false);
            scene.sprite(fastCanvas, tex, float(w) / pixelsPerUnit, float(h) / pixelsPerUnit);
            SoftwareCanvas::useReferenceSpans(true);
            again.sprite(plainCanvas, tex, float(w) / pixelsPerUnit, float(h) / pixelsPerUnit);
        }
        // Switched back before the comparison, because a failed ASSERT leaves the test at once and
        // later tests would otherwise run on the plain loops.
        SoftwareCanvas::useReferenceSpans(false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(at(fast, x, y), at(plain, x, y))
                    << "seed " << seed << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace engine
