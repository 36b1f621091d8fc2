/*
 * Checks image decoding, caching and sprite-sheet loading on small PNGs and plists that the tests
 * write into a temporary folder. Names go through the locator to a file, the image cache turns the
 * file into pixels, and the frame cache takes sheet pictures from that same image cache, so images
 * can be compared by pointer. Failures show in two ways: a null or zero result, and the number of
 * captured log lines that name the file. SetUp empties the log, so those counts start from zero in
 * each test.
 */
#include "engine/resources/ImageCache.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/SpriteFrameCache.h"
#include "tests/resources/Fixtures.h"

namespace engine {
namespace {

using fixtures::Rgba;

// Pixel (x, y) encodes its own position, so a wrong row order or offset shows at once.
Rgba positional(int x, int y) {
    // The casts wrap above 255, so coordinates stay distinct only in pictures up to 256 pixels
    // wide and high.
    return {uint8_t(x), uint8_t(y), 100, 255};
}

// Reads four bytes per pixel from rows stored without padding: in a picture 5 wide, (2, 1) starts
// at byte (1 * 5 + 2) * 4 = 28. Nothing checks the range, so x and y must lie inside the image.
Rgba pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.pixels().data() + (static_cast<size_t>(y) * image.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class ImageCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
        // With this folder searched, "pic.png" finds sprite/pic.png. Files written straight into
        // the root are found by their bare names too.
        locator.setSearchFolders({"sprite"});
    }
    void TearDown() override { setLogToStderr(true); }

    // Builds a sheet's plist text. An empty texture leaves the key out altogether, which gives the
    // sheet without a picture that a later test needs. Strings go in unescaped, so names must not
    // contain XML special characters.
    std::string sheet(const std::string& texture, const std::string& frames) {
        std::string body = "<plist version=\"1.0\"><dict>";
        if (!texture.empty()) body += "<key>texture</key><string>" + texture + "</string>";
        return body + "<key>frames</key><dict>" + frames + "</dict></dict></plist>";
    }
    static std::string frame(const std::string& name, int x, int y, int w, int h) {
        return "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x) +
               "</integer><key>y</key><integer>" + std::to_string(y) +
               "</integer><key>w</key><integer>" + std::to_string(w) +
               "</integer><key>h</key><integer>" + std::to_string(h) + "</integer></dict>";
    }

    // The order of these members matters: each later one is built from earlier ones, and
    // destruction runs backwards, so the folder is still there while the locator and caches exist.
    fixtures::TempDir dir;
    FileLocator locator{dir.path()};
    ImageCache images{locator};
    SpriteFrameCache frames{locator, images};
};

TEST_F(ImageCacheTest, DecodesPixelsTopRowFirstAndOnlyOnce) {
    // Width and height differ, so swapping them or using the wrong row length cannot pass
    // unnoticed.
    dir.writePng("sprite/pic.png", 5, 3, positional);
    Image* image = images.image("pic.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 5);
    EXPECT_EQ(image->height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            Rgba c = pixelAt(*image, x, y);
            EXPECT_EQ(c.r, x);
            EXPECT_EQ(c.g, y);
            EXPECT_EQ(c.a, 255);
        }
    }
    EXPECT_EQ(images.image("pic.png"), image);
    // The cache has to recognise the file behind a name, not just the name: the short and the
    // folder-qualified spelling lead to one entry.
    EXPECT_EQ(images.image("sprite/pic.png"), image) << "one file, one image";
    EXPECT_EQ(images.size(), 1u);
}

TEST_F(ImageCacheTest, KeepsStraightAlpha) {
    dir.writePng("half.png", 1, 1, Rgba{200, 100, 50, 128});
    Image* image = images.image("half.png");
    ASSERT_NE(image, nullptr);
    Rgba c = pixelAt(*image, 0, 0);
    // Had the colour been multiplied by alpha, 200 would come back as about 200 * 128 / 255 = 100.
    EXPECT_EQ(c.r, 200);
    EXPECT_EQ(c.g, 100);
    EXPECT_EQ(c.a, 128);
}

TEST_F(ImageCacheTest, BadFilesGiveNullAndOneLogLineEach) {
    dir.write("text.png", "this is not a picture");
    std::string good = fixtures::readBytes(dir.writePng("good.png", 4, 4, Rgba{1, 2, 3, 4}));
    // The opening bytes, PNG signature included, are still right, so unlike text.png this file
    // cannot be refused on its first bytes.
    dir.write("cut.png", good.substr(0, good.size() / 2));
    std::string huge = good;
    // Byte 16 follows the 8-byte signature and the header chunk's length and type, 4 bytes each.
    // It is the highest byte of the big-endian width, so 4 becomes 0x7f000004.
    huge[16] = 0x7f;  // width of about two billion in the header
    dir.write("huge.png", huge);
    for (const char* name : {"text.png", "cut.png", "huge.png", "absent.png"}) {
        EXPECT_EQ(images.image(name), nullptr) << name;
        // The second request must fail as quietly as a remembered failure: the count below stays
        // at one after both calls.
        EXPECT_EQ(images.image(name), nullptr) << name;
        EXPECT_EQ(countLogLines(name), 1u) << name;
        EXPECT_FALSE(images.contains(name));
    }
}

TEST_F(ImageCacheTest, PreloadDecodesSideBySideWhatImageWouldDecode) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        std::string name = "num" + std::to_string(i) + ".png";
        // Width and blue both follow i, so pixels that end up under another name are noticed:
        // num3.png is 6 wide with blue 3.
        dir.writePng("sprite/" + name, 3 + i, 2, [i](int x, int y) {
            return Rgba{uint8_t(x), uint8_t(y), uint8_t(i), 255};
        });
        names.push_back(name);
    }
    dir.write("sprite/bad.png", "not a picture");
    // Added at the end so that names[i] still means picture i for i below 12. The last two are
    // num3.png again, by path and by repeated name, so 16 names give 12 images.
    names.insert(names.end(), {"bad.png", "absent.png", "sprite/num3.png", "num3.png"});
    images.preload(names);
    EXPECT_EQ(images.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        Image* image = images.image(names[i]);
        ASSERT_NE(image, nullptr) << names[i];
        EXPECT_EQ(image->width(), 3 + i);
        // (2, 1) is the last pixel of the smallest picture, 3 by 2, and so exists in all twelve.
        EXPECT_EQ(pixelAt(*image, 2, 1).b, i) << "each picture is its own file's";
        EXPECT_EQ(pixelAt(*image, 2, 1).r, 2);
    }
    EXPECT_EQ(images.image("sprite/num3.png"), images.image("num3.png"));
    EXPECT_EQ(images.image("bad.png"), nullptr);
    EXPECT_EQ(countLogLines("bad.png"), 1u);
    EXPECT_EQ(countLogLines("absent.png"), 1u);
    images.preload(names);
    EXPECT_EQ(countLogLines("bad.png"), 1u) << "a failed name is not tried again";
}

TEST_F(ImageCacheTest, SheetFramesAreRectanglesWithYDown) {
    dir.writePng("sprite/num1.png", 8, 6, positional);
    // Frame b ends at x = 4 + 4 = 8 and y = 2 + 4 = 6, exactly on the picture's edges, which is
    // still inside.
    dir.write("sprite/num1.plist",
              sheet("num1.png", frame("a.png", 0, 0, 2, 3) + frame("b.png", 4, 2, 4, 4)));
    EXPECT_EQ(frames.addSheet("num1.plist"), 2);
    SpriteFrame* a = frames.frame("a.png");
    SpriteFrame* b = frames.frame("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->rect(), Rect(0, 0, 2, 3));
    EXPECT_EQ(b->rect(), Rect(4, 2, 4, 4));
    EXPECT_EQ(b->size(), Size(4, 4));
    EXPECT_EQ(b->name(), "b.png");
    EXPECT_EQ(a->image(), images.image("num1.png"));
    // y = 2 counts from the top: the frame's first row is image row 2.
    Rgba topLeft = pixelAt(*b->image(), int(b->rect().minX()), int(b->rect().minY()));
    EXPECT_EQ(topLeft.r, 4);
    EXPECT_EQ(topLeft.g, 2);
}

TEST_F(ImageCacheTest, DuplicateFrameKeepsItsFirstDefinition) {
    dir.writePng("one.png", 4, 4, Rgba{255, 0, 0, 255});
    dir.writePng("two.png", 4, 4, Rgba{0, 255, 0, 255});
    dir.write("one.plist", sheet("one.png", frame("same.png", 0, 0, 1, 1)));
    // The repeated frame has another picture and another rectangle here, so the checks can tell
    // which definition was kept.
    dir.write("two.plist",
              sheet("two.png", frame("same.png", 1, 1, 2, 2) + frame("new.png", 0, 0, 4, 4)));
    EXPECT_EQ(frames.addSheet("one.plist"), 1);
    // The result counts frames newly added, not frames listed: two are listed, but same.png is
    // already taken.
    EXPECT_EQ(frames.addSheet("two.plist"), 1);
    ASSERT_NE(frames.frame("same.png"), nullptr);
    EXPECT_EQ(frames.frame("same.png")->rect(), Rect(0, 0, 1, 1));
    EXPECT_EQ(frames.frame("same.png")->image(), images.image("one.png"));
    EXPECT_NE(frames.frame("new.png"), nullptr);
    EXPECT_EQ(countLogLines("same.png"), 1u);
}

TEST_F(ImageCacheTest, SheetOnAGivenPictureOverridesItsTexture) {
    dir.writePng("num_pin.png", 4, 4, Rgba{0, 0, 255, 255});
    // The texture named in the sheet does not exist, so an attempt to load it would leave a log
    // line; the count of zero below shows that none was made.
    dir.write("num_pin.plist", sheet("elsewhere.png", frame("pin.png", 0, 0, 4, 4)));
    EXPECT_EQ(frames.addSheet("num_pin.plist", "num_pin.png"), 1);
    EXPECT_EQ(frames.frame("pin.png")->image(), images.image("num_pin.png"));
    EXPECT_EQ(countLogLines("elsewhere.png"), 0u);
}

TEST_F(ImageCacheTest, UnusableSheetsAndFramesAreSkippedWithALogLine) {
    dir.writePng("p.png", 4, 4, Rgba{0, 0, 0, 255});
    dir.write("notexture.plist", sheet("", frame("f1.png", 0, 0, 1, 1)));
    dir.write("lostimage.plist", sheet("lost.png", frame("f2.png", 0, 0, 1, 1)));
    dir.write("noframes.plist",
              "<plist><dict><key>texture</key><string>p.png</string></dict></plist>");
    dir.write("broken.plist", "<plist><dict>");
    // The picture is 4 by 4. outside.png reaches x = 2 + 3 = 5, empty.png has no width,
    // negative.png starts left of the edge and real.png gives x as a real number. fine.png covers
    // the last pixel and is the one frame added, so bad entries do not spoil their sheet.
    dir.write(
        "rects.plist",
        sheet("p.png", frame("outside.png", 2, 2, 3, 1) + frame("empty.png", 0, 0, 0, 2) +
                           frame("negative.png", -1, 0, 1, 1) + frame("fine.png", 3, 3, 1, 1) +
                           "<key>real.png</key><dict><key>x</key><real>0.5</real><key>y</key>"
                           "<integer>0</integer><key>w</key><integer>1</integer><key>h</key>"
                           "<integer>1</integer></dict>"));
    struct Case {
        const char* sheet;
        int added;
    };
    const Case cases[] = {{"missing.plist", 0},  {"notexture.plist", 0}, {"lostimage.plist", 0},
                          {"noframes.plist", 0}, {"broken.plist", 0},    {"rects.plist", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(frames.addSheet(c.sheet), c.added) << c.sheet;
        // At least one line rather than exactly one, since a sheet's name may turn up in several
        // messages.
        EXPECT_GE(countLogLines(c.sheet), 1u) << c.sheet;
    }
    EXPECT_NE(frames.frame("fine.png"), nullptr);
    for (const char* skipped : {"outside.png", "empty.png", "negative.png", "real.png"}) {
        EXPECT_EQ(frames.frame(skipped), nullptr) << skipped;
        EXPECT_EQ(countLogLines(skipped), 1u) << skipped;
    }
    EXPECT_EQ(frames.addSheet("missing.plist"), 0) << "a missing sheet is only skipped";
}

TEST_F(ImageCacheTest, FrameFromImageAndRectangle) {
    dir.writePng("atlas.png", 16, 16, positional);
    // The rectangle is taken as given, fraction included, whereas a sheet entry with a real
    // coordinate is skipped.
    Strong<SpriteFrame> f =
        SpriteFrameCache::makeFrame(images.image("atlas.png"), Rect(2.5f, 3, 4, 5), "land");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rect().origin, Vec2(2.5f, 3));
    EXPECT_EQ(f->image()->width(), 16);
    // A null image gives a null frame, so the result of a failed image lookup can be passed
    // straight in.
    EXPECT_EQ(SpriteFrameCache::makeFrame(nullptr, Rect(0, 0, 1, 1)), nullptr);
}

}  // namespace
}  // namespace engine
