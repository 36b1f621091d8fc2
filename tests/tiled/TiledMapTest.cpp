/*
 * Checks how TiledMap reads map XML, finds layers, reads and writes cells, and refuses faulty
 * input. The free functions form a pipeline that builds map documents in memory: cell ids become
 * CSV text, or bytes that may be deflated before they turn into base64. layer() wraps that data in
 * an element and map() wraps the layers in a document, which goes to TiledMap::parse or, by way of
 * a file and a FileLocator, to TiledMap::load. Faults are checked through captured log lines as
 * well as results, so the log has to be emptied before each count.
 */
#include "engine/tiled/TiledMap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "tests/resources/Fixtures.h"

namespace engine {
namespace {

// The ids of a 3 x 2 layer, row by row from the top; 5 carries the horizontal-flip flag.
const std::vector<uint32_t> kCells = {1, 2, 0, 0x80000005u, 9, 1};

// Writes each id as four bytes, lowest first, whatever the byte order of the host. The flagged id
// 0x80000005 becomes 05 00 00 80, and the six ids of kCells give 24 bytes.
std::string littleEndian(const std::vector<uint32_t>& cells) {
    std::string bytes;
    for (uint32_t id : cells) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((id >> shift) & 0xFF));
    }
    return bytes;
}

std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Testing i + 2 against the size, rather than i against size - 2, keeps the unsigned
    // arithmetic from wrapping when there are fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts matter where char is signed: a byte such as 0x80 would otherwise be
        // sign-extended and spoil the bits above it.
        uint32_t v =
            (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += digits[(v >> s) & 63];
    }
    // One byte left over gives two digits and two padding signs. The seven-cell data has 28 bytes,
    // nine full groups and one byte more, so it ends this way.
    if (i + 1 == bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes left over give three digits and one padding sign, as with 20 bytes: six full
        // groups and two more.
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        for (int s = 18; s >= 6; s -= 6) out += digits[(v >> s) & 63];
        out += "=";
    }
    return out;
}

// Compresses everything in one deflate call, with a gzip or a zlib wrapper around the same kind of
// data.
std::string deflateBytes(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // A window value of 15 asks for a zlib wrapper; adding 16, which makes 31, asks for gzip
    // instead. The zeroed stream makes zlib use its default allocators.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer must hold the whole result, because a single Z_FINISH call returns Z_STREAM_END
    // only if nothing is left to write. The extra 64 bytes leave room for the gzip header and
    // trailer, which are longer than those of zlib.
    std::string out(compressBound(bytes.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Breaks the line after every width cells but puts no comma after the last one. kCells at width 3
// gives "1,2,0," and "2147483653,9,1" on lines of their own, so the reader has to accept line
// breaks around numbers.
std::string csv(const std::vector<uint32_t>& cells, int width) {
    std::string out = "\n";
    for (size_t i = 0; i < cells.size(); ++i) {
        out += std::to_string(cells[i]);
        if (i + 1 < cells.size()) out += ",";
        if ((i + 1) % width == 0) out += "\n";
    }
    return out;
}

// The strings go into the XML unescaped, so name and data must not hold markup characters. An
// empty encoding or compression leaves its attribute out altogether.
std::string layer(const std::string& name, const std::string& data, const std::string& encoding,
                  const std::string& compression = "",
                  const std::string& size = "width=\"3\" height=\"2\"") {
    std::string attributes = encoding.empty() ? "" : " encoding=\"" + encoding + "\"";
    if (!compression.empty()) attributes += " compression=\"" + compression + "\"";
    return "<layer id=\"1\" name=\"" + name + "\" " + size + "><data" + attributes + ">" + data +
           "</data></layer>";
}

// The size is passed as raw attribute text so that a test can give a bad value or leave an
// attribute out. It has to be kept in step with the size given to layer().
std::string map(const std::string& layers, const std::string& size = "width=\"3\" height=\"2\"") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" "
           "orientation=\"orthogonal\" renderorder=\"right-down\" " +
           size +
           " tilewidth=\"64\" tileheight=\"32\" infinite=\"0\">"
           "<tileset firstgid=\"1\" name=\"digits\" tilewidth=\"64\" tileheight=\"32\" "
           "tilecount=\"9\" columns=\"9\"/>" +
           layers + "</map>";
}

class TiledMapTest : public ::testing::Test {
  protected:
    // Faulty maps are logged on purpose here, so the lines are captured for counting and kept off
    // stderr until TearDown.
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
    }
    void TearDown() override { setLogToStderr(true); }
};

TEST_F(TiledMapTest, EveryEncodingReadsTheSameCells) {
    const std::string raw = littleEndian(kCells);
    struct Case {
        const char* label;
        std::string layerXml;
    };
    const Case cases[] = {
        {"csv", layer("Layer", csv(kCells, 3), "csv")},
        {"base64", layer("Layer", "\n   " + base64(raw) + "\n  ", "base64")},
        {"zlib", layer("Layer", base64(deflateBytes(raw, false)), "base64", "zlib")},
        {"gzip", layer("Layer", base64(deflateBytes(raw, true)), "base64", "gzip")},
    };
    for (const Case& c : cases) {
        Strong<TiledMap> m = TiledMap::parse(map(c.layerXml), c.label);
        ASSERT_TRUE(m) << c.label;
        EXPECT_EQ(m->mapSize(), Size(3, 2));
        EXPECT_EQ(m->tileSize(), Size(64, 32));
        TileLayer* l = m->layer("Layer");
        ASSERT_NE(l, nullptr) << c.label;
        EXPECT_EQ(l->layerSize(), Size(3, 2));
        // x from the left, y from the top; the flag bits are cleared.
        const uint32_t expected[2][3] = {{1, 2, 0}, {5, 9, 1}};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) EXPECT_EQ(l->tileAt(x, y), expected[y][x]) << c.label;
        }
    }
    // An accepted map must not log anything, not even about the flag bits that were cleared.
    EXPECT_EQ(capturedLog().size(), 0u);
}

TEST_F(TiledMapTest, LayersByNameAndCellWrites) {
    Strong<TiledMap> m = TiledMap::parse(
        map(layer("Problem", csv(kCells, 3), "csv") + "<objectgroup name=\"ignored\"/>" +
            layer("Answer", csv({9, 8, 7, 6, 5, 4}, 3), "csv")),
        "sd1.tmx");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->layers().size(), 2u);
    EXPECT_EQ(m->layer("Answer")->tileAt(0, 0), 9u);
    EXPECT_EQ(m->layer("Missing"), nullptr);

    TileLayer* problem = m->layer("Problem");
    problem->setTileAt(2, 1, 0);
    problem->setTileAt(0, 0, 4);
    EXPECT_EQ(problem->tileAt(2, 1), 0u);
    EXPECT_EQ(problem->tileAt(0, 0), 4u);
    EXPECT_EQ(problem->tileAt(1, 0), 2u) << "other cells untouched";

    // Each pair lies one step outside the 3 x 2 layer: left, right, above and below.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(problem->tileAt(x, y), 0u) << "reading outside gives 0";
        resetLog();
        problem->setTileAt(x, y, 7);
        EXPECT_EQ(countLogLines("outside"), 1u) << "writing outside is ignored with a log line";
    }
}

TEST_F(TiledMapTest, FaultsRefuseTheWholeMap) {
    const std::string raw = littleEndian(kCells);
    std::string longer = littleEndian({1, 2, 3, 4, 5, 6, 7});
    const std::string good = layer("Good", csv(kCells, 3), "csv");
    struct Case {
        const char* label;
        std::string xml;
    };
    // Each entry is refused as a whole. The first bad CSV entry follows a good layer, so layers
    // already read must not survive a later fault. The sizes miss the expected 24 bytes on either
    // side: 20 or 8 bytes are too few, 28 too many. The zstd entry holds plain cells of the right
    // length, so only its compression name can cause the refusal.
    const Case cases[] = {
        {"malformed-xml", map(good).substr(0, 200)},
        {"not-a-map", "<tileset/>"},
        {"csv-short", map(good + layer("Bad", "1,2,3,4,5", "csv"))},
        {"csv-long", map(layer("Bad", "1,2,3,4,5,6,7", "csv"))},
        {"csv-junk", map(layer("Bad", "1,2,x,4,5,6", "csv"))},
        {"csv-empty-cell", map(layer("Bad", "1,2,,4,5,6", "csv"))},
        {"csv-above-32-bits", map(layer("Bad", "1,2,3,4,5,4294967296", "csv"))},
        {"base64-short", map(layer("Bad", base64(raw.substr(0, 20)), "base64"))},
        {"base64-long", map(layer("Bad", base64(longer), "base64"))},
        {"base64-junk", map(layer("Bad", "AAAA*AAA", "base64"))},
        {"zlib-larger", map(layer("Bad", base64(deflateBytes(longer, false)), "base64", "zlib"))},
        {"gzip-larger", map(layer("Bad", base64(deflateBytes(longer, true)), "base64", "gzip"))},
        {"zlib-smaller",
         map(layer("Bad", base64(deflateBytes(raw.substr(0, 8), false)), "base64", "zlib"))},
        {"zlib-damaged", map(layer("Bad", base64("not a zlib stream at all"), "base64", "zlib"))},
        {"gzip-as-zlib", map(layer("Bad", base64(deflateBytes(raw, true)), "base64", "zlib"))},
        {"zstd", map(layer("Bad", base64(raw), "base64", "zstd"))},
        {"xml-tiles", map("<layer name=\"Bad\" width=\"3\" height=\"2\"><data><tile "
                          "gid=\"1\"/></data></layer>")},
        {"no-data", map("<layer name=\"Bad\" width=\"3\" height=\"2\"/>")},
        {"width-0", map(good, "width=\"0\" height=\"2\"")},
        {"height-1025", map(good, "width=\"3\" height=\"1025\"")},
        {"width-missing", map(good, "height=\"2\"")},
        {"width-negative", map(good, "width=\"-3\" height=\"2\"")},
        {"layer-width-2000", map(layer("Bad", "1", "csv", "", "width=\"2000\" height=\"1\""))},
        {"isometric", "<map orientation=\"isometric\" width=\"3\" height=\"2\">" + good + "</map>"},
    };
    for (const Case& c : cases) {
        // The label doubles as the map name given to parse, so the count shows that the fault was
        // logged exactly once under that name.
        resetLog();
        EXPECT_FALSE(TiledMap::parse(c.xml, c.label)) << c.label;
        EXPECT_EQ(countLogLines(c.label), 1u) << c.label;
    }
}

TEST_F(TiledMapTest, LargestMapIsAccepted) {
    // 1024 x 1024 cells are the largest size taken, just below the refused height of 1025. They
    // make 4 MiB of bytes, which deflate shrinks well because every cell is the same.
    std::vector<uint32_t> cells(1024 * 1024, 3);
    Strong<TiledMap> m =
        TiledMap::parse(map(layer("Layer", base64(deflateBytes(littleEndian(cells), false)),
                                  "base64", "zlib", "width=\"1024\" height=\"1024\""),
                            "width=\"1024\" height=\"1024\""),
                        "largest");
    ASSERT_TRUE(m);
    // The last cell of the last row shows that the data was unpacked to its very end.
    EXPECT_EQ(m->layer("Layer")->tileAt(1023, 1023), 3u);
}

TEST_F(TiledMapTest, LoadsThroughTheLocatorAndMissingMapsGiveNothing) {
    fixtures::TempDir dir;
    dir.write("sdMaps/sd1.tmx", map(layer("Problem", csv(kCells, 3), "csv")));
    FileLocator locator(dir.path());
    // The file lies in the second folder and the first does not exist, so the search has to go on
    // past a folder without a match.
    locator.setSearchFolders({"tileMaps", "sdMaps"});
    Strong<TiledMap> m = TiledMap::load(locator, "sd1.tmx");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->layer("Problem")->tileAt(1, 0), 2u);
    EXPECT_FALSE(TiledMap::load(locator, "sd2.tmx"));
    EXPECT_EQ(countLogLines("sd2.tmx"), 1u);
}

}  // namespace
}  // namespace engine
