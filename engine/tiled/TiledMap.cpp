/*
 * Turns map XML into layers of 32-bit cell ids, checking sizes and data on the way. The path runs
 * from load() through parse() to readLayerData(), which picks the CSV or base64 reader and, for
 * packed data, inflates the bytes before joining them into ids. Readers return an empty optional
 * on a fault and put the reason in a shared string, which parse() adds to one log line before
 * returning null. Cell counts are checked against width x height before a layer is made, so a
 * finished layer can be indexed by row and column directly.
 */
#include "engine/tiled/TiledMap.h"

#include <zlib.h>
#include <pugixml.hpp>

#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"

namespace engine {
namespace {

// Carries the first reason a map is refused.
struct Refusal {
    std::string why;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A positive size attribute within the map limit.
std::optional<int> sideAttribute(const pugi::xml_node& node, const char* name, std::string& why) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        why = std::string("no ") + name;
        return std::nullopt;
    }
    std::string_view text = attribute.value();
    long value = 0;
    // At most nine digits keeps the value below 1,000,000,000, which fits a 32-bit long, so the
    // loop below cannot overflow. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) {
        why = std::string("a bad ") + name + " \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            why = std::string("a bad ") + name + " \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // The upper limit also bounds memory: 1024 x 1024 cells of four bytes are 4 MiB for one layer.
    if (value < 1 || value > TiledMap::kMaxSide) {
        why = std::string(name) + " " + std::to_string(value) + " outside 1 ... " +
              std::to_string(TiledMap::kMaxSide);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Reads decimal ids separated by commas, with whitespace allowed around each. Line breaks are
// plain whitespace, so rows still need a comma between them. A comma must be followed by another
// number, which means "1,2," is refused.
std::optional<std::vector<uint32_t>> readCsv(std::string_view text, size_t expected,
                                             std::string& why) {
    std::vector<uint32_t> cells;
    cells.reserve(expected);
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    skipSpace();
    if (i == text.size()) {
        why = "an empty CSV layer";
        return std::nullopt;
    }
    while (true) {
        skipSpace();
        // Held in 64 bits so that the test below sees the excess before it can wrap: the value is
        // at most 0xFFFFFFFF before each step, and ten times that still fits.
        uint64_t value = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + uint64_t(text[i] - '0');
            if (value > 0xFFFFFFFFull) {
                why = "a CSV id above 32 bits";
                return std::nullopt;
            }
            ++i;
            ++digits;
        }
        if (digits == 0) {
            why = "a malformed CSV cell";
            return std::nullopt;
        }
        // Tested before storing, so an overlong layer stops at the first extra cell and the vector
        // never outgrows its reservation.
        if (cells.size() == expected) {
            why = "more CSV cells than width x height";
            return std::nullopt;
        }
        cells.push_back(static_cast<uint32_t>(value));
        skipSpace();
        if (i == text.size()) break;
        if (text[i] != ',') {
            why = "a malformed CSV cell";
            return std::nullopt;
        }
        ++i;
    }
    if (cells.size() != expected) {
        why = std::to_string(cells.size()) + " CSV cells where width x height is " +
              std::to_string(expected);
        return std::nullopt;
    }
    return cells;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes base64, ignoring whitespace; stops early with a fault once `limit` bytes are passed.
std::optional<std::string> decodeBase64(std::string_view text, size_t limit, std::string& why) {
    std::string out;
    // Gathers six bits per digit. Four digits make 24 bits, written out as three bytes from the
    // top: "TWFu" has the digits 19, 22, 5 and 46 and gives "Man".
    uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int digit = base64Digit(c);
        // Once a "=" has been seen no further digit may follow, so padding can stand at the end
        // only.
        if (digit < 0 || padding > 0) {
            why = "malformed base64 data";
            return std::nullopt;
        }
        bits = (bits << 6) | uint32_t(digit);
        if (++count == 4) {
            out.push_back(char(bits >> 16));
            out.push_back(char(bits >> 8));
            out.push_back(char(bits));
            bits = 0;
            count = 0;
            // Checked after each full group, so the one or two bytes of a final short group can
            // still pass the limit. The caller with raw data compares the exact size afterwards.
            if (out.size() > limit) {
                why = "more layer data than width x height";
                return std::nullopt;
            }
        }
    }
    // One leftover digit carries six bits, too few for a byte. Padding may be left out altogether,
    // but if present it must complete the group: two digits with "==" or three with "=".
    if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) {
        why = "malformed base64 data";
        return std::nullopt;
    }
    // Two digits hold 12 bits, of which the lowest four are filler: "TQ==" gives 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 77, the letter "M".
    if (count == 2) out.push_back(char(bits >> 4));
    if (count == 3) {
        // Three digits hold 18 bits: two bytes and two filler bits, which the second shift drops.
        out.push_back(char(bits >> 10));
        out.push_back(char(bits >> 2));
    }
    return out;
}

// Inflates into exactly `expected` bytes; more or fewer is a fault.
std::optional<std::string> inflateBounded(const std::string& packed, bool gzip, size_t expected,
                                          std::string& why) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer; without it, it
    // expects the zlib wrapper.
    if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        why = "cannot start decompression";
        return std::nullopt;
    }
    // The output has its full, fixed size from the start, so a small stream that expands
    // enormously cannot make it grow.
    std::string out(expected, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_FINISH);
    // Taken before the probe below, which reuses avail_out for its own single byte.
    size_t produced = expected - stream.avail_out;
    // A full buffer does not prove an excess, because the end of the stream may not have been
    // processed yet. With room for one more byte, inflate either fills it, which means too much
    // data, or reports the end of the stream.
    if (status != Z_STREAM_END && stream.avail_out == 0) {
        // The buffer is full but the stream goes on: see whether it holds more bytes.
        unsigned char probe;
        stream.next_out = &probe;
        stream.avail_out = 1;
        status = inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0) {
            inflateEnd(&stream);
            why = "decompressed layer data above width x height";
            return std::nullopt;
        }
    }
    // Releases zlib's state before the remaining checks, so their early returns have nothing to
    // free. The return inside the probe does this for itself.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        why = "damaged compressed layer data";
        return std::nullopt;
    }
    // The stream ended properly but too soon. Bytes are divided by four for the message, as in 392
    // bytes giving 98 cells where 400 bytes, or 100 cells, were due.
    if (produced != expected) {
        why = std::to_string(produced / 4) + " cells where width x height is " +
              std::to_string(expected / 4);
        return std::nullopt;
    }
    return out;
}

// Takes the cell count and returns exactly that many ids, whichever form the data has. CSV is
// finished by its own reader; the base64 forms meet again in a byte string that is joined into ids
// at the end.
std::optional<std::vector<uint32_t>> readLayerData(const pugi::xml_node& data, size_t expected,
                                                   std::string& why) {
    std::string_view encoding = data.attribute("encoding").value();
    std::string_view compression = data.attribute("compression").value();
    std::string text = data.text().get();
    if (encoding == "csv") {
        if (!compression.empty()) {
            why = "compressed CSV";
            return std::nullopt;
        }
        return readCsv(text, expected, why);
    }
    if (encoding != "base64") {
        why = encoding.empty() ? "layer data without an encoding"
                               : "the unsupported encoding \"" + std::string(encoding) + "\"";
        return std::nullopt;
    }
    // Each id takes four bytes, so a 10 x 10 layer must come to 400 bytes.
    const size_t expectedBytes = expected * 4;
    std::string bytes;
    if (compression.empty()) {
        auto decoded = decodeBase64(text, expectedBytes, why);
        if (!decoded) return std::nullopt;
        // Uncompressed data has no later stage to catch a short layer, so the exact size is
        // settled here; the joining loop relies on it.
        if (decoded->size() != expectedBytes) {
            why = std::to_string(decoded->size()) +
                  " bytes of layer data where width x height needs " +
                  std::to_string(expectedBytes);
            return std::nullopt;
        }
        bytes = std::move(*decoded);
    } else if (compression == "zlib" || compression == "gzip") {
        // A compressed stream can be far smaller than its output but never larger than the
        // base64 text, which the file size already bounds.
        auto decoded = decodeBase64(text, text.size(), why);
        if (!decoded) return std::nullopt;
        auto inflated = inflateBounded(*decoded, compression == "gzip", expectedBytes, why);
        if (!inflated) return std::nullopt;
        bytes = std::move(*inflated);
    } else {
        why = "the unsupported compression \"" + std::string(compression) + "\"";
        return std::nullopt;
    }
    std::vector<uint32_t> cells(expected);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Joining the bytes by shifts gives the same id on any host byte order: 05 00 00 80 becomes
    // 0x80000005, which tileAt() reports as 5.
    for (size_t i = 0; i < expected; ++i, p += 4) {
        // Little-endian, as the map format stores ids.
        cells[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                   (uint32_t(p[3]) << 24);
    }
    return cells;
}

}  // namespace

TileLayer::TileLayer(std::string name, int width, int height, std::vector<uint32_t> cells)
    : name_(std::move(name)), width_(width), height_(height), cells_(std::move(cells)) {
    // Makes the vector match the size whatever the caller passed, filling with 0 or cutting off
    // the rest. The accessors check x and y against the size alone and depend on this.
    cells_.resize(static_cast<size_t>(width_) * height_, 0);
}

uint32_t TileLayer::tileAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Cells are stored row by row: in a layer 10 wide, column 3 of row 2 is index 2 * 10 + 3 = 23.
    return cells_[static_cast<size_t>(y) * width_ + x] & ~kFlagBits;
}

void TileLayer::setTileAt(int x, int y, uint32_t id) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        logf(LogLevel::Warn, "engine",
             "tile layer \"%s\": write at (%d, %d) outside %d x %d ignored", name_.c_str(), x, y,
             width_, height_);
        return;
    }
    // The id is stored as given, flag bits included; tileAt() masks them out on reading.
    cells_[static_cast<size_t>(y) * width_ + x] = id;
}

Strong<TiledMap> TiledMap::parse(std::string_view xml, std::string_view nameForLog) {
    // Every refusal goes through here, so each gives one log line and a null result. The length is
    // passed with the name because a string_view need not end in a zero byte.
    auto refuse = [&](const std::string& why) {
        logf(LogLevel::Warn, "engine", "tiled map \"%.*s\" refused: %s", int(nameForLog.size()),
             nameForLog.data(), why.c_str());
        return Strong<TiledMap>();
    };
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) return refuse(std::string("malformed XML: ") + result.description());
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "map") return refuse("the top element is not <map>");
    std::string_view orientation = root.attribute("orientation").value();
    // A missing orientation is accepted as orthogonal; any other named one is refused.
    if (!orientation.empty() && orientation != "orthogonal") {
        return refuse("the orientation \"" + std::string(orientation) + "\" is not orthogonal");
    }
    if (root.attribute("infinite").as_int(0) != 0) return refuse("an infinite map");

    std::string why;
    auto width = sideAttribute(root, "width", why);
    // The height is read only once the width is good, so the reason still describes the first
    // fault.
    auto height = width ? sideAttribute(root, "height", why) : std::nullopt;
    if (!width || !height) return refuse("map " + why);

    Strong<TiledMap> map = Strong<TiledMap>::adopt(new TiledMap());
    map->width_ = *width;
    map->height_ = *height;
    // A missing tile size becomes 0 and does not refuse the map, unlike a missing width or height
    // in cells.
    map->tileSize_ =
        Size(root.attribute("tilewidth").as_float(0), root.attribute("tileheight").as_float(0));
    // Visits the direct children of the map element that are named "layer", in file order, which
    // is also the order of layers().
    for (pugi::xml_node node : root.children("layer")) {
        std::string name = node.attribute("name").value();
        // A layer without its own size takes the map's. One that gives a size keeps it, so a layer
        // may be larger or smaller than the map.
        int layerWidth = *width;
        int layerHeight = *height;
        if (node.attribute("width")) {
            auto w = sideAttribute(node, "width", why);
            if (!w) return refuse("layer \"" + name + "\" has " + why);
            layerWidth = *w;
        }
        if (node.attribute("height")) {
            auto h = sideAttribute(node, "height", why);
            if (!h) return refuse("layer \"" + name + "\" has " + why);
            layerHeight = *h;
        }
        pugi::xml_node data = node.child("data");
        if (!data) return refuse("layer \"" + name + "\" has no data");
        // The product is formed as size_t from two sides already checked to lie within 1 ... 1024,
        // so it can neither be zero nor overflow.
        auto cells = readLayerData(data, static_cast<size_t>(layerWidth) * layerHeight, why);
        if (!cells) return refuse("layer \"" + name + "\" has " + why);
        map->layers_.push_back(
            std::make_unique<TileLayer>(name, layerWidth, layerHeight, std::move(*cells)));
    }
    return map;
}

Strong<TiledMap> TiledMap::load(FileLocator& locator, std::string_view name) {
    std::string text;
    if (!locator.readFile(name, text)) return nullptr;
    return parse(text, name);
}

Strong<TiledMap> TiledMap::load(std::string_view name) {
    return load(FileLocator::instance(), name);
}

// Searches in file order, so a later layer with a repeated name is reachable through layers()
// alone. The map keeps ownership, and the pointer is good for as long as the map lives.
TileLayer* TiledMap::layer(std::string_view name) const {
    for (const auto& layer : layers_) {
        if (layer->name() == name) return layer.get();
    }
    return nullptr;
}

}  // namespace engine
