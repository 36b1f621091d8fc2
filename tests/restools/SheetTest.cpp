// Packing, the sheet property list read back by the platform's reader, and the atlas text
// read back by the loader's rules.
#include <gtest/gtest.h>

#include <random>

#include "engine/resources/PropertyList.h"
#include "tools/restools/Picture.h"
#include "tools/restools/Sheet.h"
#include "tools/restools/SheetReader.h"

namespace restools {
namespace {

// The comparisons are strict, so rectangles that share only an edge do not overlap: one covering x
// 0 to 4 and another starting at x = 4 give false.
bool overlap(const FrameRect& a, const FrameRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Packer, FramesNeverOverlapAndStayInsideTheSheet) {
    // A fixed seed and plain remainders, instead of a standard distribution, give the same sizes
    // with every standard library, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<FrameRect> sizes;
        int n = 1 + int(rng() % 120);
        for (int i = 0; i < n; ++i)
            sizes.push_back({"f" + std::to_string(i) + ".png", 0, 0, 1 + int(rng() % 300),
                             1 + int(rng() % 300)});
        PackOptions o;
        PackedSheet sheet = packFrames(sizes, o);
        // The loop below indexes sizes by the position in sheet.frames, so a differing count must
        // stop the test here.
        ASSERT_EQ(sheet.frames.size(), sizes.size());
        for (size_t i = 0; i < sheet.frames.size(); ++i) {
            const FrameRect& f = sheet.frames[i];
            // Frames come back in the order they were given, whatever order the packer places them
            // in. Callers rely on this to pair frames with their pictures by index.
            EXPECT_EQ(f.name, sizes[i].name);
            EXPECT_EQ(f.w, sizes[i].w);
            EXPECT_EQ(f.h, sizes[i].h);
            EXPECT_GE(f.x, o.margin);
            EXPECT_GE(f.y, o.margin);
            EXPECT_LE(f.x + f.w + o.margin, sheet.width);
            EXPECT_LE(f.y + f.h + o.margin, sheet.height);
            for (size_t j = 0; j < i; ++j) {
                // Grown by the spacing, two frames still do not touch: edge extrusion has room.
                FrameRect g = sheet.frames[j];
                // The frame grows by the spacing on all four sides, which is why the width and
                // height gain it twice.
                g.x -= o.spacing, g.y -= o.spacing, g.w += 2 * o.spacing, g.h += 2 * o.spacing;
                // One pixel is taken off each side again, so the gap demanded is the spacing minus
                // one. With a spacing of 2, a frame over x 10 to 14 grows to 8 to 16 and is tested
                // as 9 to 15.
                EXPECT_FALSE(overlap(f, {"", g.x + 1, g.y + 1, g.w - 2, g.h - 2}))
                    << f.name << " / " << g.name;
                // The plain check is still needed: with a spacing of 0 or 1 the rectangle tested
                // above is no larger than the frame itself.
                EXPECT_FALSE(overlap(f, sheet.frames[j]))
                    << f.name << " / " << sheet.frames[j].name;
            }
        }
    }
}

TEST(Packer, RefusesWhatCannotFitAndHandlesAnEmptySheet) {
    EXPECT_THROW(packFrames({{"wide.png", 0, 0, 5000, 10}}), RecipeError);
    PackedSheet empty = packFrames({});
    EXPECT_TRUE(empty.frames.empty());
    // A sheet without frames still has a positive width rather than being refused like the
    // oversized frame.
    EXPECT_GT(empty.width, 0);
}

TEST(Packer, ExtrudesEdgesIntoTheSpacing) {
    Surface red = makeSurface(4, 4);
    cairo_t* cr = cairo_create(red.get());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    PackedSheet packed = packFrames({{"r.png", 0, 0, 4, 4}});
    Surface sheet = makeSurface(packed.width, packed.height);
    // The pictures are passed in the same order as packed.frames and only as raw pointers, so red
    // has to stay alive through this call.
    composeSheet(sheet.get(), packed.frames, {red.get()});
    const FrameRect& f = packed.frames[0];
    // Rows are stepped by the stride, since cairo may pad them beyond four bytes per pixel. Each
    // pixel is a native 32-bit word with alpha on top, so opaque red reads 0xffff0000.
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(sheet.get()) +
                                            y * cairo_image_surface_get_stride(sheet.get()) +
                                            4 * x);
    };
    // Both points lie diagonally outside the frame, so they are red only if the corners are
    // extruded as well as the sides.
    EXPECT_EQ(pixel(f.x - 1, f.y - 1), 0xffff0000u);
    EXPECT_EQ(pixel(f.x + f.w, f.y + f.h), 0xffff0000u);
}

TEST(SheetPlist, ReadsBackWithThePlatformReader) {
    // The first name holds characters that XML reserves, so it survives only if the writer escapes
    // them and the reader undoes it.
    std::vector<FrameRect> frames = {{"b<&>.png", 3, 4, 5, 6}, {"a.png", 0, 1, 2, 3}};
    std::string xml = sheetPlist("num7.png", frames);
    engine::PlistValue plist = engine::PropertyList::parse(xml, "num7.plist");
    EXPECT_EQ(plist.stringFor("texture"), "num7.png");
    const engine::PlistValue& dict = plist["frames"];
    ASSERT_EQ(dict.dict().size(), 2u);
    for (const FrameRect& f : frames) {
        const engine::PlistValue& v = dict[f.name];
        // The fallback is -1 because 0 is a real coordinate here: a missing x for a.png would
        // otherwise pass as its true value.
        EXPECT_EQ(v.integerFor("x", -1), f.x) << f.name;
        EXPECT_EQ(v.integerFor("y", -1), f.y);
        EXPECT_EQ(v.integerFor("w", -1), f.w);
        EXPECT_EQ(v.integerFor("h", -1), f.h);
    }
    SheetInfo info = readSheetPlist(xml);
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.frames.size(), 2u);
}

TEST(Atlas, ReadsBackByTheLoaderRules) {
    // "land" is written one pixel left because the loader adds one to its x.
    std::vector<FrameRect> frames = {
        {"land", 1, 0, 336, 112}, {"bird0_0", 700, 1000, 34, 24}, {"white", 4095, 2047, 1, 1}};
    std::string text = atlasText(frames);
    // Land at x = 1 is written as 0.0, and the loader's added pixel brings it back to 1.
    EXPECT_NE(text.find("land 336 112 0.0 0.0 "), std::string::npos) << text;
    // Exact equality needs enough digits in the text: 4095 is written as 4095 / 1024, about 3.999,
    // and must come back as the same whole pixel.
    EXPECT_EQ(readAtlasText(text), frames);
}

TEST(Atlas, FollowsTheFormatsEdgeCases) {
    // The loader's own examples: land at 0.5 gets x 513, any other name 512.
    EXPECT_EQ(readAtlasText("land 288 112 0.5 0.25 0.78 0.36\nsky 288 112 0.5 0.25 0.78 0.36"),
              (std::vector<FrameRect>{{"land", 513, 256, 288, 112}, {"sky", 512, 256, 288, 112}}));
    // An empty line ends the list; a CR before the LF is ignored.
    EXPECT_EQ(readAtlasText("a 1 1 0 0 0 0\r\n\r\nb 1 1 0 0 0 0\n").size(), 1u);
    EXPECT_EQ(readAtlasText("a 1 1 0 0 0 0\n\nb 1 1 0 0 0 0\n").size(), 1u);
    // A line without its seven fields is skipped and reported.
    std::vector<std::string> errors;
    // The first line has five fields and is dropped, but reading goes on to b. The error list is
    // optional, as the calls above show.
    EXPECT_EQ(readAtlasText("a 1 1 0 0\nb 2 2 0 0 0 0\n", &errors).size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace restools
