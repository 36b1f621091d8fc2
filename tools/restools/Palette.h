#pragma once
// The shared palette (resources/palette.txt): every picture names its colours from it, so the
// whole collection keeps one flat look and a colour is changed in one place.

#include <filesystem>
#include <map>
#include <string>

#include "tools/restools/Recipe.h"

namespace restools {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha
    bool operator==(const Rgba&) const = default;
};

class Palette {
  public:
    // Lines: `colour NAME #rrggbb` (or #rrggbbaa).
    static Palette load(const std::filesystem::path& file);
    void add(const std::string& name, Rgba colour) { colours_[name] = colour; }
    // "@name", "@name/0.5" (alpha multiplied), "#rrggbb", "#rrggbbaa".
    Rgba parse(const std::string& text, const Line& line) const;
    bool has(const std::string& name) const { return colours_.count(name) != 0; }

  private:
    std::map<std::string, Rgba> colours_;
};

// "#rrggbb" or "#rrggbbaa"; false when malformed.
bool parseHexColour(const std::string& text, Rgba& out);

}  // namespace restools
