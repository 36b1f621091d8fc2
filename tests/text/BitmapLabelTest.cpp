/*
 * Checks how two kinds of picture-font label measure and draw: one takes glyph metrics from a
 * descriptor, the other cuts equal cells from an image. The tests write their font files into the
 * fixture's temporary folder before creating the label. Sizes are then read from the label itself,
 * and quads from a recording canvas that receives one call per drawn glyph. Characters without a
 * glyph and fonts that cannot be used add nothing to either.
 */
#include "engine/core/RecordingCanvas.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/CharMapLabel.h"
#include "tests/text/LabelFixture.h"

namespace engine {
namespace {

using BitmapLabelTest = LabelTest;

// Page 64 x 32: "0" at (0, 0) 20 x 30, "1" at (20, 2) 10 x 28.
const char* kDescriptor =
    "info face=\"Digits\" size=40\n"
    "common lineHeight=44 base=36 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"four_number.png\"\n"
    "char id=48 x=0 y=0 width=20 height=30 xoffset=1 yoffset=2 xadvance=22\n"
    "char id=49 x=20 y=2 width=10 height=28 xoffset=0 yoffset=4 xadvance=12\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9\n"
    "kerning first=48 second=49 amount=-3\n";

TEST_F(BitmapLabelTest, ContentSizeIsAdvancesByLineHeight) {
    dir.writePng("fonts/four_number.png", 64, 32, fixtures::Rgba{255, 255, 255, 255});
    dir.write("fonts/four_number.fnt", kDescriptor);
    struct Case {
        const char* text;
        float width, height;
    };
    // Width is that of the widest line, advances plus kerning: "01" gives 22 - 3 + 12 = 31, and
    // "0\n11" takes max(22, 12 + 12) = 24 over two lines of 44.
    const Case cases[] = {
        {"", 0, 0},
        {"0", 22, 44},
        {"00", 44, 44},
        {"01", 22 - 3 + 12, 44},
        {"1 0", 12 + 9 + 22, 44},
        {"0\n11", 24, 88},
        // A character without a glyph counts as absent, so the pair "01" is kerned.
        {"0x1", 22 - 3 + 12, 44},
    };
    // One label serves all the cases, so each also checks that setText measures anew.
    BitmapFontLabel* label = BitmapFontLabel::create("", "four_number.fnt");
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        label->setText(c.text);
        EXPECT_EQ(label->contentSize(), Size(c.width, c.height)) << '"' << c.text << '"';
    }
    EXPECT_EQ(label->shownText(), "0x1");
}

TEST_F(BitmapLabelTest, MissingGlyphIsSkippedWithOneLogLine) {
    dir.writePng("fonts/four_number.png", 64, 32, fixtures::Rgba{255, 255, 255, 255});
    dir.write("fonts/four_number.fnt", kDescriptor);
    BitmapFontLabel* label = BitmapFontLabel::create("0x0x", "four_number.fnt");
    // Only the two zeros count: 22 + 22 = 44.
    EXPECT_EQ(label->contentSize(), Size(44, 44));
    label->setText("x1");
    // The character was missing three times over two texts, yet it is logged once.
    EXPECT_EQ(countLogLines("no glyph"), 1u);
    RecordingCanvas canvas;
    label->setText("0x0");
    label->visit(canvas, Transform::identity());
    EXPECT_EQ(canvas.calls().size(), 2u);
}

TEST_F(BitmapLabelTest, GlyphsArePlacedFromTheLineTopWithYUp) {
    dir.writePng("fonts/four_number.png", 64, 32, fixtures::Rgba{255, 255, 255, 255});
    dir.write("fonts/four_number.fnt", kDescriptor);
    BitmapFontLabel* label = BitmapFontLabel::create("01", "four_number.fnt");
    // With the anchor at the bottom-left corner and an identity transform, vertex positions read
    // directly as offsets in the content box.
    label->setAnchor({0, 0});
    RecordingCanvas canvas;
    label->visit(canvas, Transform::identity());
    ASSERT_EQ(canvas.calls().size(), 2u);
    // "0": xoffset 1, yoffset 2 below the top of a 44-high line, 20 x 30.
    const auto& zero = canvas.calls()[0].vertices;
    EXPECT_EQ(zero[0].position, Vec2(1, 44 - 2 - 30));  // bottom-left
    EXPECT_EQ(zero[2].position, Vec2(21, 42));          // top-right
    // Texture v runs downwards, so the glyph's bottom edge is at row 30 of 32.
    EXPECT_EQ(zero[0].texCoord, Vec2(0, 30.f / 32));
    // "1" after the kerning: pen 22 - 3.
    const auto& one = canvas.calls()[1].vertices;
    EXPECT_EQ(one[0].position, Vec2(19, 44 - 4 - 28));
    EXPECT_EQ(one[5].texCoord, Vec2(20.f / 64, 2.f / 32));  // top-left
}

TEST_F(BitmapLabelTest, UnusableFontGivesAnEmptyLabel) {
    dir.write("fonts/broken.fnt", "common lineHeight=x\n");
    for (const char* file : {"broken.fnt", "absent.fnt"}) {
        // Clearing the log for each font lets the count below cover that font alone.
        resetLog();
        BitmapFontLabel* label = BitmapFontLabel::create("12", file);
        ASSERT_NE(label, nullptr) << file;
        EXPECT_EQ(label->contentSize(), Size(0, 0));
        EXPECT_EQ(countLogLines(file), 1u) << file;
        RecordingCanvas canvas;
        label->visit(canvas, Transform::identity());
        EXPECT_TRUE(canvas.calls().empty());
    }
}

TEST_F(BitmapLabelTest, CharacterMapCellsAreRowMajorFromTheStartCharacter) {
    // 4 columns x 3 rows of 75 x 132 cells from '0': "0" ... "9", ":" and ";".
    dir.writePng("sprite/time_number.png", 300, 396, fixtures::Rgba{255, 255, 255, 255});
    CharMapLabel* label = CharMapLabel::create("12:05", "time_number.png", 75, 132, U'0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->contentSize(), Size(5 * 75, 132));
    label->setAnchor({0, 0});
    RecordingCanvas canvas;
    label->visit(canvas, Transform::identity());
    ASSERT_EQ(canvas.calls().size(), 5u);
    // ':' is cell 10: column 2 of row 2.
    const auto& colon = canvas.calls()[2].vertices;
    EXPECT_EQ(colon[0].position, Vec2(150, 0));
    // Row 2 starts at 2 * 132 = 264 pixels and ends at 396, the image's height, hence v = 1 on the
    // bottom edge.
    EXPECT_EQ(colon[5].texCoord, Vec2(150.f / 300, 264.f / 396));
    EXPECT_EQ(colon[0].texCoord, Vec2(150.f / 300, 1));

    label->setText("9/<A");  // '/' below the start, '<' is cell 12 (past the image), 'A' too
    // Only the 9 has a cell, so one cell width remains.
    EXPECT_EQ(label->contentSize(), Size(75, 132));
    label->setText("");
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_EQ(label->shownText(), "");

    CharMapLabel* missing = CharMapLabel::create("12", "absent.png", 96, 96, U'1');
    ASSERT_NE(missing, nullptr);
    // Both digits would have cells counting from '1', so the zero size comes from the absent
    // image.
    EXPECT_EQ(missing->contentSize(), Size(0, 0));
    EXPECT_EQ(countLogLines("absent.png"), 1u);
}

}  // namespace
}  // namespace engine
