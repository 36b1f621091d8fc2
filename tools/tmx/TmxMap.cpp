/*
 * Reads and writes orthogonal tiled maps as XML with CSV layers, each layer held in memory as one
 * list of ids, row after row. Saving checks the map, builds the whole text and then writes it;
 * loading reads the whole file and parses it. Failures come back as a fault text beside a false or
 * empty result. The two directions treat flip bits differently: saving refuses them, reading
 * strips them.
 */
#include "tools/tmx/TmxMap.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "tools/XmlText.h"

namespace tmx {

namespace {

// The limit for one side, not for the total: a layer may hold up to 1024 * 1024 = 1048576 cells.
constexpr int kMaxCells = 1024;
// The top four bits of an id, which carry flags and not the tile's number.
constexpr std::uint32_t kFlipBits = 0xF0000000u;

bool insideSize(int value) {
    return value > 0 && value <= kMaxCells;
}

}  // namespace

// The new layer starts empty at the map's present size, so set width and height first; a negative
// size counts as 0. The reference is invalid once another layer is added. Names are not compared
// here, that is left to tmxFault.
TmxLayer& TmxMap::addLayer(std::string name) {
    layers.push_back(
        {std::move(name), std::vector<std::uint32_t>(static_cast<size_t>(std::max(width, 0)) *
                                                         static_cast<size_t>(std::max(height, 0)),
                                                     0)});
    return layers.back();
}

// Gives the first match, or null. The pointer goes into `layers`, so adding a layer can invalidate
// it.
const TmxLayer* TmxMap::layer(const std::string& name) const {
    for (const TmxLayer& l : layers) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

// Outside the map the answer is 0, the same as for an empty cell. With width 16, x 3 and y 2 read
// place 35. The second bound covers a layer whose list does not match the map's size, as when the
// size changed after the layer was added.
std::uint32_t TmxMap::id(const TmxLayer& l, int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t at = static_cast<size_t>(y) * width + x;
    return at < l.ids.size() ? l.ids[at] : 0;
}

// Const because only the given layer changes; the map just lends its size. Cells outside are
// ignored without a sign.
void TmxMap::setId(TmxLayer& l, int x, int y, std::uint32_t value) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t at = static_cast<size_t>(y) * width + x;
    if (at < l.ids.size()) l.ids[at] = value;
}

// Returns the first fault found, or an empty text when there is none.
std::string tmxFault(const TmxMap& map) {
    if (!insideSize(map.width) || !insideSize(map.height)) {
        return "map size " + std::to_string(map.width) + "x" + std::to_string(map.height) +
               " is outside 1..1024";
    }
    if (map.tileWidth <= 0 || map.tileHeight <= 0) return "tile size must be positive";
    std::set<std::string> names;
    // Both sides are known to be 1 to 1024 here, so the product is positive and small.
    const size_t cells = static_cast<size_t>(map.width) * map.height;
    for (const TmxLayer& l : map.layers) {
        if (l.name.empty()) return "a layer has no name";
        if (!names.insert(l.name).second) return "layer name " + l.name + " is used twice";
        if (l.ids.size() != cells) {
            return "layer " + l.name + " holds " + std::to_string(l.ids.size()) + " ids, not " +
                   std::to_string(cells);
        }
        for (std::uint32_t id : l.ids) {
            if (id & kFlipBits) return "layer " + l.name + " holds an id with flip bits";
        }
    }
    return {};
}

// Each layer must hold width * height ids, because the loop below reads them without a bound
// check. saveTmx makes sure of this through tmxFault.
std::string writeTmx(const TmxMap& map) {
    // Starts at 1 so that a map without tiles still declares a tileset of one. As ids count from
    // 1, the highest id is also the tile count needed.
    std::uint32_t maxId = 1;
    for (const TmxLayer& l : map.layers) {
        for (std::uint32_t id : l.ids) maxId = std::max(maxId, id);
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << map.width << "\" height=\"" << map.height << "\" tilewidth=\"" << map.tileWidth
        << "\" tileheight=\"" << map.tileHeight << "\" infinite=\"0\" nextlayerid=\""
        << map.layers.size() + 1 << "\" nextobjectid=\"1\">\n"
        << " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"" << map.tileWidth
        << "\" tileheight=\"" << map.tileHeight << "\" tilecount=\"" << maxId << "\" columns=\""
        << maxId << "\"/>\n";
    // Layer ids run from 1 to the number of layers, which is why nextlayerid above is that number
    // plus one.
    int layerId = 1;
    for (const TmxLayer& l : map.layers) {
        // Names are ours, but a writer that can be handed any text escapes it.
        out << " <layer id=\"" << layerId++ << "\" name=\"" << tools::xmlEscape(l.name)
            << "\" width=\"" << map.width << "\" height=\"" << map.height << "\">\n"
            << "  <data encoding=\"csv\">\n";
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                out << l.ids[static_cast<size_t>(y) * map.width + x];
                // Every id but the very last is followed by a comma, also at a row's end: a 2 by 2
                // layer reads "1,0," and then "0,1".
                if (x + 1 < map.width || y + 1 < map.height) out << ',';
            }
            out << '\n';
        }
        out << "</data>\n </layer>\n";
    }
    out << "</map>\n";
    return out.str();
}

bool saveTmx(const TmxMap& map, const std::string& path, std::string& fault) {
    // Checked before the file is opened, since opening cuts an existing file to nothing. It also
    // clears any old fault text.
    fault = tmxFault(map);
    if (!fault.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        fault = "cannot write " + path;
        return false;
    }
    file << writeTmx(map);
    // Buffered text may reach the disk only on closing, so the stream is tested after this and not
    // before.
    file.close();
    if (!file) {
        fault = "cannot write " + path;
        return false;
    }
    return true;
}

namespace {

// Takes any run of commas and white space as one separator, so "1,,2" holds two ids and a trailing
// comma does no harm. True only when exactly `expected` ids were read.
bool parseCsv(std::string_view text, size_t expected, std::vector<std::uint32_t>& ids) {
    ids.clear();
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' ||
                                    text[at] == '\t' || text[at] == ',')) {
            ++at;
        }
        if (at >= text.size()) break;
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        // Letters, a minus sign and numbers above 32 bits all end here.
        if (ec != std::errc()) return false;
        // Tested before the push, so the list never grows past the map's cells however long the
        // text is.
        if (ids.size() == expected) return false;  // more ids than cells
        // An id of 0x80000005 is kept as 5.
        ids.push_back(value & ~kFlipBits);
        // Reading goes on where the number stopped: in "12x" the 12 is taken and the x fails on
        // the next round.
        at = static_cast<size_t>(end - text.data());
    }
    return ids.size() == expected;
}

}  // namespace

std::optional<TmxMap> readTmx(const std::string& text, std::string& fault) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        fault = "not an XML document";
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("map");
    if (!root) {
        fault = "no map element";
        return std::nullopt;
    }
    // A missing attribute reads as an empty text and is refused too.
    if (std::string(root.attribute("orientation").as_string()) != "orthogonal") {
        fault = "the map is not orthogonal";
        return std::nullopt;
    }
    TmxMap map;
    map.width = root.attribute("width").as_int();
    map.height = root.attribute("height").as_int();
    map.tileWidth = root.attribute("tilewidth").as_int();
    map.tileHeight = root.attribute("tileheight").as_int();
    // A missing or unreadable size reads as 0 and stops here, before it is used to count cells.
    if (!insideSize(map.width) || !insideSize(map.height)) {
        fault = "map size outside 1..1024";
        return std::nullopt;
    }
    const size_t cells = static_cast<size_t>(map.width) * map.height;
    // Visits only layers directly under the map element, in document order. Layers inside groups
    // and other kinds of layer are passed over without a fault.
    for (pugi::xml_node node : root.children("layer")) {
        TmxLayer l;
        l.name = node.attribute("name").as_string();
        if (node.attribute("width").as_int() != map.width ||
            node.attribute("height").as_int() != map.height) {
            fault = "layer " + l.name + " is not the map's size";
            return std::nullopt;
        }
        const pugi::xml_node data = node.child("data");
        if (std::string(data.attribute("encoding").as_string()) != "csv") {
            fault = "layer " + l.name + " is not CSV-encoded";
            return std::nullopt;
        }
        // A data element without text gives no ids and so fails the count.
        if (!parseCsv(data.child_value(), cells, l.ids)) {
            fault = "layer " + l.name + " does not hold " + std::to_string(cells) + " ids";
            return std::nullopt;
        }
        map.layers.push_back(std::move(l));
    }
    return map;
}

// Sets `fault` only on failure, so test the result and not the text.
std::optional<TmxMap> loadTmx(const std::string& path, std::string& fault) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fault = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which readTmx reports as not being an XML document.
    text << file.rdbuf();
    return readTmx(text.str(), fault);
}

std::ostream& operator<<(std::ostream& out, const TmxMap& map) {
    out << map.width << "x" << map.height << " map";
    for (const TmxLayer& l : map.layers) out << " [" << l.name << "]";
    return out;
}

}  // namespace tmx
