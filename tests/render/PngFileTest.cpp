/*
 * Writes a small picture as a PNG in the temporary folder, reads it back byte for byte, and checks
 * that failures are reported through the return value.
 */
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

TEST(PngFile, RoundTripsStraightPixelsAndReportsFailures) {
    Image image(3, 2);
    // Alpha varies too (51, 119, 187, ...), so colours altered by transparency would show.
    for (size_t i = 0; i < image.pixels().size(); ++i) image.pixels()[i] = uint8_t(i * 17);
    const auto path = std::filesystem::temp_directory_path() / "playshelf_png_roundtrip.png";
    ASSERT_TRUE(writePng(image, path.string()));
    Strong<Image> back = readPng(path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), image.pixels());
    std::filesystem::remove(path);

    EXPECT_FALSE(writePng(image, "/nonexistent-folder/x.png"));
    EXPECT_FALSE(readPng("/nonexistent-folder/x.png"));
    EXPECT_FALSE(writePng(Image(0, 0), path.string()));
}

}  // namespace
}  // namespace engine
