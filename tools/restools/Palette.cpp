/*
 * Turns colour text into channel values from 0 to 1, either straight from hex digits or through
 * names loaded from a palette file. Parsing tries hex first and then a palette name, and errors
 * are reported against the recipe line being read.
 */
#include "tools/restools/Palette.h"

#include <cstdlib>

namespace restools {

bool parseHexColour(const std::string& text, Rgba& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Checked up front because strtol would silently stop at a bad digit.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto byte = [&](size_t at) {
        return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0;
    };
    // Written only after all checks pass; "#ff8000" gives 1, about 0.502, 0 and alpha 1.
    out = Rgba{byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0};
    return true;
}

Palette Palette::load(const std::filesystem::path& file) {
    Palette p;
    for (const Line& line : readRecipeFile(file)) {
        if (line.word(0) != "colour" || line.size() != 3)
            line.fail("expected 'colour NAME #rrggbb'");
        Rgba c;
        if (!parseHexColour(line.word(2), c)) line.fail("bad colour '" + line.word(2) + "'");
        if (p.has(line.word(1))) line.fail("colour '" + line.word(1) + "' defined twice");
        p.add(line.word(1), c);
    }
    return p;
}

Rgba Palette::parse(const std::string& text, const Line& line) const {
    Rgba c;
    if (parseHexColour(text, c)) return c;
    if (text.empty() || text[0] != '@') line.fail("bad colour '" + text + "'");
    std::string name = text.substr(1);
    double alpha = 1;
    if (size_t slash = name.find('/'); slash != std::string::npos) {
        alpha = parseNumber(name.substr(slash + 1), line);
        name = name.substr(0, slash);
    }
    auto it = colours_.find(name);
    if (it == colours_.end()) line.fail("colour '" + name + "' is not in the palette");
    c = it->second;
    // Scales the stored alpha instead of replacing it: 0.8 with "/0.5" gives 0.4.
    c.a *= alpha;
    return c;
}

}  // namespace restools
