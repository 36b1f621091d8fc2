/*
 * Tests FontLibrary from measuring through layout to drawing, with DejaVu Sans copied into a
 * temporary folder under the name arial.ttf. measure gives the size of a text, layout places its
 * letters in boxes, and render or renderLetter turns that layout into pictures with an offset. The
 * expected numbers come from this one font, so they hold only while that file is the one in use.
 * Fallback cases also count captured log lines, since a bad font name should be reported once and
 * still give usable text.
 */
#include "engine/resources/FontLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "tests/resources/Fixtures.h"

namespace engine {
namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
        std::filesystem::create_directories(dir.path() + "/fonts");
        // copy_file throws if the system font is not installed, so these tests then fail here
        // rather than in a comparison.
        std::filesystem::copy_file(kDejaVu, dir.path() + "/fonts/arial.ttf");
        locator.setSearchFolders({"en.lproj", "fonts"});
    }
    void TearDown() override { setLogToStderr(true); }

    // A lineHeight of 0 leaves the height of a line to the font, 70 at size 60; spacing is extra
    // room between lines.
    TextStyle style(float size, float lineHeight = 0, float spacing = 0,
                    TextAlign align = TextAlign::Left) {
        TextStyle s;
        s.fontFile = "arial.ttf";
        s.fontSize = size;
        s.lineHeight = lineHeight;
        s.lineSpacing = spacing;
        s.align = align;
        return s;
    }

    // The order matters: locator is built from the path of dir, and fonts from locator.
    fixtures::TempDir dir;
    FileLocator locator{dir.path()};
    FontLibrary fonts{locator};
};

TEST_F(FontLibraryTest, ContentSizes) {
    // DejaVu Sans at 60 px: line skip 70, "A" advances 41, "Hello" about 153; at 40 px the
    // line skip is 47. CJK glyphs come from the fallback font, one em wide.
    struct Case {
        const char* text;
        float size, lineHeight, spacing;
        TextAlign align;
        float width, height;
    };
    // With a line height, the height is lines times that value: two lines at 155 give 310. Without
    // one, spacing is added between lines only: 70 + 50 + 70 = 190, and at size 40, 47 + 48 + 47 =
    // 142. A trailing line feed opens another line (140), while an empty text is 0 high even with
    // a line height set.
    const Case cases[] = {
        {"", 60, 0, 0, TextAlign::Left, 0, 0},
        {"", 60, 155, 0, TextAlign::Left, 0, 0},
        {"A", 60, 0, 0, TextAlign::Left, 41, 70},
        {" ", 60, 0, 0, TextAlign::Left, 19, 70},
        {"Hello", 60, 0, 0, TextAlign::Center, 153, 70},
        {"A\nAA", 60, 155, 0, TextAlign::Left, 82, 310},
        {"AA\nA", 60, 176, 0, TextAlign::Right, 82, 352},
        {"A\nAA\nA", 60, 96, 0, TextAlign::Center, 82, 288},
        {"A\nAA", 60, 0, 50, TextAlign::Center, 82, 190},
        {"A\nAA", 40, 0, 48, TextAlign::Left, 55, 142},
        {"A\n", 60, 0, 0, TextAlign::Left, 41, 140},
        {"你好", 60, 0, 0, TextAlign::Left, 120, 70},
    };
    for (const Case& c : cases) {
        Size size = fonts.measure(c.text, style(c.size, c.lineHeight, c.spacing, c.align));
        EXPECT_NEAR(size.width, c.width, 2) << '"' << c.text << "\" at " << c.size;
        EXPECT_NEAR(size.height, c.height, 1) << '"' << c.text << "\" at " << c.size;
    }
    EXPECT_EQ(capturedLog().size(), 0u);
}

TEST_F(FontLibraryTest, WidthIsTheWidestLineAndLinesAlignInIt) {
    const float one = fonts.measure("A", style(60)).width;
    const float two = fonts.measure("AA", style(60)).width;
    EXPECT_FLOAT_EQ(two, 2 * one) << "a line's width is its advances' sum";
    struct Case {
        TextAlign align;
        float firstLineX;
    };
    // With A about 41 wide and AA about 82, the first line has 41 to spare: it starts at 0, at
    // half of that when centred, and at all of it when right-aligned. The second line is the
    // widest, so it starts at 0 in each case.
    for (Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, one / 2},
                   Case{TextAlign::Right, one}}) {
        TextLayout layout = fonts.layout("A\nAA", style(60, 100, 0, c.align));
        ASSERT_EQ(layout.letters.size(), 3u) << "\"\\n\" is no letter";
        EXPECT_FLOAT_EQ(layout.letters[0].box.minX(), c.firstLineX);
        EXPECT_FLOAT_EQ(layout.letters[1].box.minX(), 0);
        EXPECT_FLOAT_EQ(layout.letters[2].box.minX(), one);
        // Each line's font box (70 high) sits centred in its 100-high slot.
        EXPECT_FLOAT_EQ(layout.letters[0].box.minY(), 15);
        EXPECT_FLOAT_EQ(layout.letters[1].box.minY(), 115);
        EXPECT_EQ(layout.letters[1].line, 1);
    }
}

TEST_F(FontLibraryTest, BoldIsWiderAndSizesChangeMetrics) {
    TextStyle bold = style(60);
    bold.bold = true;
    EXPECT_GT(fonts.measure("Hello", bold).width, fonts.measure("Hello", style(60)).width);
    // Widths should grow with the size, here by about 1.33. If one size were reused for the other,
    // the ratio would be 1.
    EXPECT_NEAR(fonts.measure("88", style(96)).width / fonts.measure("88", style(72)).width,
                96.0 / 72.0, 0.05);
}

TEST_F(FontLibraryTest, MissingFontFallsBackToDejaVuWithOneLinePerName) {
    TextStyle missing = style(60);
    missing.fontFile = "nosuch.ttf";
    Size expected = fonts.measure("Hello", style(60));
    // arial.ttf is itself a copy of DejaVu Sans, so the fallback has to give exactly the same
    // size. The second call checks that a repeated use adds no further log line.
    EXPECT_EQ(fonts.measure("Hello", missing), expected);
    EXPECT_EQ(fonts.measure("Hello", missing), expected);
    EXPECT_EQ(countLogLines("nosuch.ttf"), 1u);
    TextStyle viaFolder = style(60);
    viaFolder.fontFile = "fonts/arial.ttf";
    EXPECT_EQ(fonts.measure("Hello", viaFolder), expected);

    // Unlike nosuch.ttf, this file is found but cannot be opened as a font; the outcome has to be
    // the same.
    dir.write("broken.ttf", "not a font");
    TextStyle broken = style(60);
    broken.fontFile = "broken.ttf";
    EXPECT_EQ(fonts.measure("Hello", broken), expected);
    EXPECT_EQ(countLogLines("broken.ttf"), 1u);
}

TEST_F(FontLibraryTest, LettersAreCodePointsWithSpacesAndFallbackGlyphs) {
    TextLayout layout = fonts.layout("a 你\nb", style(60));
    ASSERT_EQ(layout.letters.size(), 4u);
    EXPECT_EQ(layout.letters[1].codePoint, U' ');
    EXPECT_EQ(layout.letters[2].codePoint, U'你');
    EXPECT_TRUE(layout.letters[2].fromFallback);
    EXPECT_FALSE(layout.letters[0].fromFallback);
    EXPECT_EQ(layout.letters[3].line, 1);
    // A malformed byte is one replacement letter, not a failure.
    EXPECT_EQ(fonts
                  .layout("a\xff"
                          "b",
                          style(60))
                  .letters.size(),
              3u);
}

// Alpha is the last of four bytes per pixel: in a picture 100 wide, (8, 5) is byte (5 * 100 + 8) *
// 4 + 3 = 2035. Points outside the picture count as transparent, so callers may probe without
// checking bounds.
int alphaAt(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
    return image.pixels()[(size_t(y) * image.width() + x) * 4 + 3];
}

TEST_F(FontLibraryTest, RenderedTextIsWhiteInkInsideItsBox) {
    TextStyle s = style(60);
    TextLayout layout = fonts.layout("Hi", s);
    TextImage drawn = fonts.render(layout, s);
    ASSERT_TRUE(drawn.image);
    EXPECT_EQ(drawn.offset, Vec2(0, 0));
    EXPECT_EQ(drawn.image->width(), int(std::ceil(layout.size.width)));
    EXPECT_EQ(drawn.image->height(), 70);
    int ink = 0;
    // Steps one pixel at a time. The colour check covers transparent pixels too, so white has to
    // fill the whole picture and only alpha carries the shape.
    for (size_t i = 0; i < drawn.image->pixels().size(); i += 4) {
        EXPECT_EQ(drawn.image->pixels()[i], 255);
        ink += drawn.image->pixels()[i + 3] > 0;
    }
    EXPECT_GT(ink, 500);
    // The left stem of "H" at the middle height of a capital, nothing above the capitals.
    EXPECT_GT(alphaAt(*drawn.image, 8, 40), 200);
    EXPECT_EQ(alphaAt(*drawn.image, 8, 5), 0);
    EXPECT_FALSE(fonts.render(fonts.layout(" ", s), s).image) << "no ink, no picture";
    EXPECT_FALSE(fonts.render(fonts.layout("", s), s).image);
}

// Draws each letter by itself, puts the pieces together and compares the result with the text
// drawn in one go. The text has no spaces, since a letter without ink would have no picture to
// place.
TEST_F(FontLibraryTest, LettersDrawnAloneMatchTheWholeText) {
    // A short line height pushes descenders out of the box: offsets must carry that.
    TextStyle s = style(60, 50);
    TextLayout layout = fonts.layout("gjA\nyQ", s);
    TextImage whole = fonts.render(layout, s);
    ASSERT_TRUE(whole.image);
    // The 70-high font box is centred in a 50-high line, so it starts at (50 - 70) / 2 = -10, and
    // ink can lie above the text box.
    EXPECT_LT(whole.offset.y, 0);
    Image rebuilt(whole.image->width(), whole.image->height());
    for (size_t i = 0; i < layout.letters.size(); ++i) {
        TextImage letter = fonts.renderLetter(layout, i, s);
        ASSERT_TRUE(letter.image);
        const Rect& box = layout.letters[i].box;
        // A letter's offset counts from its own box and the whole picture's offset from the text
        // box. Adding the first and subtracting the second turns a layout position into a pixel of
        // the whole picture.
        int left = int(std::lround(box.minX() + letter.offset.x - whole.offset.x));
        int top = int(std::lround(box.minY() + letter.offset.y - whole.offset.y));
        for (int y = 0; y < letter.image->height(); ++y) {
            for (int x = 0; x < letter.image->width(); ++x) {
                int a = alphaAt(*letter.image, x, y);
                // A transparent pixel would leave the target unchanged; skipping it also avoids
                // computing an index for it.
                if (a == 0) continue;
                uint8_t& d =
                    rebuilt.pixels()[(size_t(top + y) * rebuilt.width() + left + x) * 4 + 3];
                // Blends the letter over what is already there, as neighbouring letters and lines
                // may overlap; adding 127 rounds the division. With a = 128 and d = 128 this gives
                // 128 + 16383 / 255 = 128 + 64 = 192.
                d = uint8_t(a + (d * (255 - a) + 127) / 255);
            }
        }
    }
    int differing = 0;
    for (int y = 0; y < rebuilt.height(); ++y) {
        for (int x = 0; x < rebuilt.width(); ++x) {
            // A difference of 1 is allowed, since blending in a different order or with other
            // rounding can shift an alpha value by that much.
            differing += std::abs(alphaAt(rebuilt, x, y) - alphaAt(*whole.image, x, y)) > 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
