#pragma once
// The one string-table source (resources/strings/language.txt) and the property lists made
// from it. Source format, a block per key:
//     [tile_level]
//     en Level %d
//     zh 第%d关
// "\n" in a text is a line break; lines starting with "#" are comments.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace restools {

struct StringEntry {
    std::string key;
    std::string en;
    std::string zh;
    std::string where;
};

// Throws RecipeError on a duplicate key, a missing language or a stray line.
std::vector<StringEntry> parseStringTable(std::string_view text, const std::string& where);
// An XML property list: one dictionary from key to string, in the order given.
std::string stringPlist(const std::vector<std::pair<std::string, std::string>>& entries);
// Reads such a dictionary back (pugixml); non-string values are left out.
std::map<std::string, std::string> readStringPlist(std::string_view xml);

// The printf conversions a format holds ("%d", "%.2d", "%02d"...), "%%" excluded, in order.
// `bad` collects any "%" sequence that is not an integer conversion or "%%".
std::vector<std::string> formatConversions(std::string_view text,
                                           std::vector<std::string>* bad = nullptr);

}  // namespace restools
