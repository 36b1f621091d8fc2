/*
 * Writes a small tile map as TMX text and reads it back, in memory and through a file, and checks
 * which maps each direction refuses. The writing cases spoil a fresh sample() map, and most of the
 * reading cases edit the text written from it, so each shows the effect of one change. Refusals
 * are reported through a fault text beside the failed result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/tmx/TmxMap.h"

namespace tmx {
namespace {

// Layer1 is sparse, while Answer numbers its cells 1 to 6 row by row, so a swapped row or column
// would show. Cell (1, 1) holds 1 + 1 + 3 * 1 = 5.
TmxMap sample() {
    TmxMap map;
    map.width = 3;
    map.height = 2;
    TmxLayer& a = map.addLayer("Layer1");
    map.setId(a, 0, 0, 1);
    map.setId(a, 2, 1, 1);
    // The first layer is filled before this call, so no reference to a layer is used after another
    // one has been added.
    TmxLayer& b = map.addLayer("Answer");
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) map.setId(b, x, y, static_cast<std::uint32_t>(1 + x + 3 * y));
    }
    return map;
}

TEST(TmxMap, WritesCsvLayersThatReadBackTheSame) {
    const TmxMap map = sample();
    const std::string text = writeTmx(map);
    EXPECT_NE(text.find("orientation=\"orthogonal\""), std::string::npos);
    EXPECT_NE(text.find("<tileset firstgid=\"1\""), std::string::npos);
    EXPECT_NE(text.find("<layer id=\"2\" name=\"Answer\" width=\"3\" height=\"2\">"),
              std::string::npos);
    EXPECT_NE(text.find("<data encoding=\"csv\">\n1,2,3,\n4,5,6\n</data>"), std::string::npos)
        << text;
    EXPECT_EQ(writeTmx(map), text) << "the same map gives the same bytes";

    std::string fault;
    const auto back = readTmx(text, fault);
    ASSERT_TRUE(back) << fault;
    EXPECT_EQ(*back, map);
    EXPECT_EQ(back->id(*back->layer("Layer1"), 2, 1), 1u);
    // Column 3 is one past the last of three, and the answer is 0 rather than some other cell's
    // id.
    EXPECT_EQ(back->id(*back->layer("Layer1"), 3, 1), 0u) << "outside reads 0";
    EXPECT_EQ(back->layer("Layer2"), nullptr);
}

TEST(TmxMap, RefusesToWriteUnsoundMaps) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(TmxMap&);
    };
    // A layer of 3 x 2 cells must hold six ids, so dropping one is a fault. Layers are looked up
    // by name, which an empty or repeated name would defeat.
    const Case cases[] = {
        {"no size", [](TmxMap& m) { m.width = 0; }},
        {"too large", [](TmxMap& m) { m.height = 1025; }},
        {"name used twice", [](TmxMap& m) { m.layers[1].name = "Layer1"; }},
        {"unnamed layer", [](TmxMap& m) { m.layers[0].name.clear(); }},
        {"short layer", [](TmxMap& m) { m.layers[0].ids.pop_back(); }},
        {"flip bits", [](TmxMap& m) { m.layers[0].ids[0] = 0x80000001u; }},
    };
    for (const Case& c : cases) {
        TmxMap map = sample();
        c.spoil(map);
        EXPECT_FALSE(tmxFault(map).empty()) << c.what;
        std::string fault;
        EXPECT_FALSE(saveTmx(map, "/nonexistent-dir/x.tmx", fault)) << c.what;
    }
    std::string fault;
    EXPECT_FALSE(saveTmx(sample(), "/nonexistent-dir/x.tmx", fault));
    EXPECT_NE(fault.find("cannot write"), std::string::npos);
}

TEST(TmxMap, SavesAndLoadsAFile) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "playshelf_tmx_test.tmx").string();
    std::string fault;
    ASSERT_TRUE(saveTmx(sample(), path, fault)) << fault;
    const auto back = loadTmx(path, fault);
    ASSERT_TRUE(back) << fault;
    EXPECT_EQ(*back, sample());
    std::filesystem::remove(path);
    EXPECT_FALSE(loadTmx(path, fault));
}

TEST(TmxMap, ReadingRefusesMalformedMaps) {
    const std::string good = writeTmx(sample());
    // Changes the first occurrence of from, which must be present in the written text: otherwise
    // find returns npos and replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // The search text of the last case runs on into tilewidth, which ties it to the map element,
    // since the layers carry the same width and height.
    const Case cases[] = {
        {"not XML", "<map"},
        {"no map", "<?xml version=\"1.0\"?><other/>"},
        {"isometric", replaced("orthogonal", "isometric")},
        {"too few ids", replaced("4,5,6", "4,5")},
        {"too many ids", replaced("4,5,6", "4,5,6,7")},
        {"not a number", replaced("4,5,6", "4,x,6")},
        {"compressed", replaced("encoding=\"csv\"", "encoding=\"base64\"")},
        {"layer of another size",
         replaced("name=\"Answer\" width=\"3\"", "name=\"Answer\" width=\"4\"")},
        {"huge",
         replaced("width=\"3\" height=\"2\" tilewidth", "width=\"3\" height=\"2000\" tilewidth")},
    };
    for (const Case& c : cases) {
        std::string fault;
        EXPECT_FALSE(readTmx(c.text, fault)) << c.what;
        EXPECT_FALSE(fault.empty()) << c.what;
    }
    // Flip bits in a file are read as the plain id.
    std::string fault;
    // 2147483653 is 2^31 + 5, so dropping the flip bit leaves 5. Reading is more lenient here than
    // writing, which refuses a map that holds such an id.
    const auto flipped = readTmx(replaced("4,5,6", "4,2147483653,6"), fault);
    ASSERT_TRUE(flipped) << fault;
    EXPECT_EQ(flipped->id(flipped->layers[1], 1, 1), 5u);
}

}  // namespace
}  // namespace tmx
