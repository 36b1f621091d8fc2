/*
 * Feeds font descriptors to BitmapFont and checks what comes back: metrics, glyphs and kerning for
 * a good one, an empty result and one log line for a malformed one. parse is tried on plain
 * strings, while load reads files from a temporary folder through a FileLocator and takes the page
 * picture from an ImageCache. The log is captured and emptied before each test, because the number
 * of messages is checked as strictly as the returned font.
 */
#include "engine/resources/BitmapFont.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "tests/resources/Fixtures.h"

namespace engine {
namespace {

// Mixes forms the parser has to accept: CRLF line ends, a quoted value with a space in it, an
// empty quoted value and runs of spaces between fields. The parse test and the load test share it,
// so a changed number here has to be followed in both.
const char* kDescriptor =
    "info face=\"Line Digits\" size=40 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\r\n"
    "common lineHeight=44 base=36 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
    "page id=0 file=\"line_fonts1.png\"\r\n"
    "chars count=2\r\n"
    "char id=48   x=0  y=0  width=20 height=30 xoffset=1 yoffset=-2 xadvance=22 page=0 chnl=15\r\n"
    "char id=49 x=20 y=2 width=10 height=28 xoffset=0 yoffset=4 xadvance=12 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=48 second=49 amount=-3";  // no line feed after the last line

class BitmapFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
    }
    void TearDown() override { setLogToStderr(true); }
};

TEST_F(BitmapFontTest, ParsesCommonPageGlyphsAndKerning) {
    Strong<BitmapFont> font = BitmapFont::parse(kDescriptor, "line_fonts1.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 44);
    EXPECT_EQ(font->base(), 36);
    EXPECT_EQ(font->pageFile(), "line_fonts1.png");
    ASSERT_EQ(font->glyphCount(), 2u);
    const BitmapGlyph* zero = font->glyph(U'0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->width, 20);
    EXPECT_EQ(zero->yOffset, -2);
    EXPECT_EQ(zero->xAdvance, 22);
    EXPECT_EQ(font->glyph(U'1')->y, 2);
    EXPECT_EQ(font->glyph(U'2'), nullptr);
    EXPECT_EQ(font->kerning(U'0', U'1'), -3);
    // Kerning belongs to an ordered pair: the table lists 48 before 49, so the reversed pair gets
    // 0.
    EXPECT_EQ(font->kerning(U'1', U'0'), 0);
    EXPECT_EQ(capturedLog().size(), 0u);
}

TEST_F(BitmapFontTest, MalformedDescriptorsAreRefusedWithOneLine) {
    const std::string common = "common lineHeight=44 base=36\npage id=0 file=\"p.png\"\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // Apart from the empty text, each case spoils one thing in an otherwise complete descriptor,
    // so the refusal points at that thing. For example, char-missing-field lacks only height, and
    // pages-count announces two pages but describes one.
    const Case cases[] = {
        {"empty", ""},
        {"no-common", "page id=0 file=\"p.png\"\n"},
        {"no-page", "common lineHeight=44 base=36\n"},
        {"no-line-height", "common base=36\npage id=0 file=\"p.png\"\n"},
        {"zero-line-height", "common lineHeight=0 base=36\npage id=0 file=\"p.png\"\n"},
        {"two-pages", common + "page id=1 file=\"q.png\"\n"},
        {"pages-count", "common lineHeight=44 base=36 pages=2\npage id=0 file=\"p.png\"\n"},
        {"char-missing-field",
         common + "char id=48 x=0 y=0 width=20 xoffset=0 yoffset=0 xadvance=2\n"},
        {"char-not-number",
         common + "char id=48 x=zero y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2\n"},
        {"char-huge",
         common + "char id=48 x=99999999 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2\n"},
        {"char-negative-size",
         common + "char id=48 x=0 y=0 width=-1 height=1 xoffset=0 yoffset=0 xadvance=2\n"},
        {"unterminated-quote", "common lineHeight=44 base=36\npage id=0 file=\"p.png\n"},
        {"bad-kerning", common + "kerning first=48 second=x amount=1\n"},
        {"long-line", common + "info face=\"" + std::string(5000, 'a') + "\"\n"},
    };
    for (const Case& c : cases) {
        // The case name doubles as the file name given to parse, so counting lines that contain it
        // finds the message for this case.
        resetLog();
        EXPECT_FALSE(BitmapFont::parse(c.text, c.name)) << c.name;
        EXPECT_EQ(countLogLines(c.name), 1u) << c.name;
    }
}

TEST_F(BitmapFontTest, LoadsItsPageAndDropsGlyphsOutsideIt) {
    fixtures::TempDir dir;
    FileLocator locator(dir.path());
    locator.setSearchFolders({"fonts"});
    ImageCache images(locator);
    // The picture is narrower than the scaleW=64 in the descriptor, so this shows that the real
    // picture sets the bounds: glyph 0 ends at 0 + 20 = 20 and stays, although glyph 1 would also
    // fit the declared width.
    dir.writePng("fonts/line_fonts1.png", 25, 32, fixtures::Rgba{255, 255, 255, 255});
    dir.write("fonts/line_fonts1.fnt", kDescriptor);
    Strong<BitmapFont> font = BitmapFont::load(locator, images, "line_fonts1.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->page(), images.image("line_fonts1.png"));
    EXPECT_NE(font->glyph(U'0'), nullptr);
    EXPECT_EQ(font->glyph(U'1'), nullptr) << "x 20 + width 10 lies outside a 25-wide page";
    EXPECT_EQ(countLogLines("outside its page"), 1u);

    // This descriptor is well formed, so the load can fail only over its page picture, which does
    // not exist.
    dir.write("fonts/nopage.fnt", "common lineHeight=4 base=3\npage id=0 file=\"gone.png\"\n");
    EXPECT_FALSE(BitmapFont::load(locator, images, "nopage.fnt"));
    EXPECT_FALSE(BitmapFont::load(locator, images, "absent.fnt"));
    EXPECT_EQ(countLogLines("absent.fnt"), 1u);
}

}  // namespace
}  // namespace engine
