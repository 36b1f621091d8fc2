// Raw pixel files beside PNGs: the image cache maps them instead of decoding, with exactly
// the bytes the PNG decodes to; a raw file that is damaged or made from another version of
// its PNG is passed over for the PNG itself; giving pages back changes no byte.

#include "engine/resources/RawPixels.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "tests/resources/Fixtures.h"

namespace engine {
namespace {

using fixtures::Rgba;

// Soft-edged shapes on a clear background across more than one page, like a sheet: clear
// pixels are zero, so the raw file has holes, and the edges have partial alpha.
Rgba sheetPixel(int x, int y) {
    const int dx = x % 40 - 20, dy = y % 40 - 20;
    const int d = dx * dx + dy * dy;
    if (d > 300) return {0, 0, 0, 0};
    return {uint8_t(x * 7), uint8_t(y * 3), uint8_t(d & 255), uint8_t(d > 250 ? 90 : 255)};
}

class RawPixelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
    }
    void TearDown() override { setLogToStderr(true); }

    // Writes the PNG `name` and, as the resource tool does, its raw pixels.
    std::string writeWithRaw(const std::string& name, int w, int h) {
        std::string png = dir.writePng(name, w, h, sheetPixel);
        RawPixels::Stamp stamp;
        std::string why;
        EXPECT_TRUE(RawPixels::stampOf(png, stamp, why)) << why;
        Strong<Image> decoded = ImageCache::decodePngQuietly(fixtures::readBytes(png), name, why);
        EXPECT_TRUE(decoded) << why;
        if (decoded) {
            EXPECT_TRUE(RawPixels::write(RawPixels::rawPathFor(png), *decoded, stamp, why));
        }
        return png;
    }

    fixtures::TempDir dir;
    FileLocator locator{dir.path()};
    ImageCache images{locator};
};

TEST_F(RawPixelsTest, MappedPixelsAreTheDecodedOnesByteForByte) {
    std::string png = writeWithRaw("sheet.png", 300, 170);
    Image* mapped = images.image("sheet.png");
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(mapped->pixels().isMapped());
    std::string why;
    Strong<Image> decoded = ImageCache::decodePngQuietly(fixtures::readBytes(png), "d", why);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(mapped->width(), 300);
    EXPECT_EQ(mapped->height(), 170);
    EXPECT_TRUE(mapped->pixels() == decoded->pixels());
    // Pages given back come in again unchanged; nothing is unloaded.
    images.releaseIdlePages();
    EXPECT_TRUE(mapped->pixels() == decoded->pixels());
    EXPECT_EQ(images.image("sheet.png"), mapped);
    // A writer gets its own copy; the mapped file is never written.
    mapped->pixels()[0] ^= 1;
    EXPECT_FALSE(mapped->pixels().isMapped());
    EXPECT_EQ(images.mappedCount(), 0u);
    EXPECT_EQ(countLogLines("sheet.png"), 0u);
}

TEST_F(RawPixelsTest, PreloadMapsWhatHasRawPixelsAndDecodesTheRest) {
    writeWithRaw("a.png", 64, 64);
    dir.writePng("b.png", 64, 64, sheetPixel);
    images.preload({"a.png", "b.png"});
    ASSERT_NE(images.image("a.png"), nullptr);
    ASSERT_NE(images.image("b.png"), nullptr);
    EXPECT_TRUE(images.image("a.png")->pixels().isMapped());
    EXPECT_FALSE(images.image("b.png")->pixels().isMapped());
    EXPECT_TRUE(images.image("a.png")->pixels() == images.image("b.png")->pixels());
    EXPECT_EQ(images.mappedCount(), 1u);
}

// Each case spoils the raw file of a good pair in one way; the picture must then be the PNG's
// own, decoded, with one log line naming it.
TEST_F(RawPixelsTest, ARawFileThatDoesNotFitItsPngIsPassedOver) {
    struct Case {
        const char* what;
        void (*spoil)(const fixtures::TempDir&, const std::string& png);
    };
    const Case cases[] = {
        {"PNG redrawn after the raw file",
         [](const fixtures::TempDir& dir, const std::string&) {
             dir.writePng("p.png", 50, 40, [](int x, int y) {
                 return Rgba{uint8_t(x), 1, uint8_t(y), 255};
             });
         }},
        {"raw file cut short",
         [](const fixtures::TempDir&, const std::string& png) {
             std::filesystem::resize_file(RawPixels::rawPathFor(png), 1000);
         }},
        {"raw header damaged",
         [](const fixtures::TempDir& dir, const std::string& png) {
             std::string raw = fixtures::readBytes(RawPixels::rawPathFor(png));
             raw[0] = 'X';
             dir.write("p.png.rgba", raw);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetLog();
        std::string png = writeWithRaw("p.png", 50, 40);
        c.spoil(dir, png);
        FileLocator files{dir.path()};
        ImageCache cache{files};
        Image* image = cache.image("p.png");
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->pixels().isMapped());
        std::string why;
        Strong<Image> decoded = ImageCache::decodePngQuietly(fixtures::readBytes(png), "d", why);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(image->pixels() == decoded->pixels());
        EXPECT_EQ(countLogLines("p.png"), 1u);
    }
}

TEST_F(RawPixelsTest, WritingReplacesTheFileSoAMappedOneStaysIntact) {
    std::string png = writeWithRaw("keep.png", 80, 80);
    Image* mapped = images.image("keep.png");
    ASSERT_NE(mapped, nullptr);
    const std::vector<uint8_t> before(mapped->pixels().begin(), mapped->pixels().end());
    // The tool runs again over a redrawn picture of the same size while the program runs.
    png = dir.writePng("keep.png", 80, 80, [](int, int) { return Rgba{9, 9, 9, 255}; });
    RawPixels::Stamp stamp;
    std::string why;
    ASSERT_TRUE(RawPixels::stampOf(png, stamp, why));
    Strong<Image> redrawn = ImageCache::decodePngQuietly(fixtures::readBytes(png), "r", why);
    ASSERT_TRUE(redrawn);
    ASSERT_TRUE(RawPixels::write(RawPixels::rawPathFor(png), *redrawn, stamp, why)) << why;
    images.releaseIdlePages();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), mapped->pixels().begin()));
    EXPECT_FALSE(std::filesystem::exists(RawPixels::rawPathFor(png) + ".part"));
}

}  // namespace
}  // namespace engine
