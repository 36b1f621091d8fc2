#pragma once
// Display texts by key from the string table "language.plist" of the language chosen at
// start-up: the language folder comes first in the resource lookup, so its copy of the table
// is the one found. Besides texts the table names a few files (the key "main_font").

#include <string>
#include <string_view>

namespace shell {

class Language {
  public:
    // The text of `key`, or "" when the key is missing, its value is not a text, or there is
    // no table. A copy, so it stays valid as long as the caller keeps it.
    static std::string getStringByKey(std::string_view key);
};

}  // namespace shell
