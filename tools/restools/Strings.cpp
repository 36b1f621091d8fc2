/*
 * Turns string table text into entries, writes and rereads key and text pairs as a plist, and
 * lists the integer conversions in a format text. Table parsing stops at the first error with a
 * RecipeError that names a line, whereas the plist reader returns an empty map for XML it cannot
 * load and formatConversions merely collects what it rejects. The functions share no state.
 */
#include "tools/restools/Strings.h"

#include <pugixml.hpp>

#include <cctype>
#include <set>
#include <sstream>

#include "tools/XmlText.h"
#include "tools/restools/Expr.h"
#include "tools/restools/Sheet.h"

namespace restools {
namespace {

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash before any character but "n" yields that character, so two backslashes give
        // one; a lone backslash at the end of the text is kept.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char e = s[++i];
            out += e == 'n' ? '\n' : e;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

std::vector<StringEntry> parseStringTable(std::string_view text, const std::string& where) {
    std::vector<StringEntry> entries;
    std::set<std::string> seen;
    std::stringstream ss{std::string(text)};
    std::string line;
    int number = 0;
    // Checks the block that has just ended, so it runs before a new entry is pushed and once more
    // after the last line. An empty table passes.
    auto finish = [&]() {
        if (entries.empty()) return;
        const StringEntry& e = entries.back();
        if (e.en.empty() || e.zh.empty())
            throw RecipeError(e.where + ": key '" + e.key + "' needs both an 'en' and a 'zh' text");
    };
    while (std::getline(ss, line)) {
        ++number;
        std::string at = where + ":" + std::to_string(number);
        line = trimRight(line);
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        if (line.front() == '[') {
            // A lone "[" fails here, so the line has at least two characters and size() - 2 below
            // cannot wrap.
            if (line.back() != ']') throw RecipeError(at + ": expected '[key]'");
            finish();
            std::string key = line.substr(1, line.size() - 2);
            if (key.empty() || key.find_first_of(" \t") != std::string::npos)
                throw RecipeError(at + ": bad key '" + key + "'");
            if (!seen.insert(key).second) throw RecipeError(at + ": key '" + key + "' given twice");
            entries.push_back({key, "", "", at});
            continue;
        }
        if (entries.empty()) throw RecipeError(at + ": text before the first key");
        // "en Level %d" splits into "en" and "Level %d". With no space the whole line becomes the
        // language, so a bare "en" ends as an empty text error.
        std::string lang = line.substr(0, line.find(' '));
        std::string value = line.size() > lang.size() ? unescape(line.substr(lang.size() + 1)) : "";
        // A throw operand leaves the conditional an lvalue, so slot refers to the entry's own
        // field.
        std::string& slot = lang == "en"   ? entries.back().en
                            : lang == "zh" ? entries.back().zh
                                           : throw RecipeError(at + ": expected 'en' or 'zh'");
        // Empty values are refused below, so a filled slot can only mean an earlier line for this
        // language.
        if (!slot.empty()) throw RecipeError(at + ": '" + lang + "' given twice");
        if (value.empty()) throw RecipeError(at + ": empty text");
        slot = value;
    }
    finish();
    return entries;
}

std::string stringPlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries)
        o << "  <key>" << tools::xmlEscape(key) << "</key>\n  <string>" << tools::xmlEscape(value)
          << "</string>\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

std::map<std::string, std::string> readStringPlist(std::string_view xml) {
    std::map<std::string, std::string> out;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return out;
    pugi::xml_node dict = doc.child("plist").child("dict");
    std::string key;
    // A later string replaces an earlier one under the same key, and a later non-string value
    // removes it.
    for (pugi::xml_node n : dict.children()) {
        std::string tag = n.name();
        if (tag == "key")
            key = n.text().get();
        else if (tag == "string")
            out[key] = n.text().get();
        else if (!key.empty())
            out.erase(key);
    }
    return out;
}

std::vector<std::string> formatConversions(std::string_view text, std::vector<std::string>* bad) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            i = j;
            continue;
        }
        // Flags, width and precision are all optional: in "%02d" the 0 is taken as a flag and the
        // 2 as the width.
        while (j < text.size() && std::string_view("-+ #0").find(text[j]) != std::string_view::npos)
            ++j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j < text.size() && text[j] == '.') {
            ++j;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        }
        // Length modifiers are not accepted, so "%ld" is reported as "%l".
        if (j < text.size() && (text[j] == 'd' || text[j] == 'i')) {
            found.emplace_back(text.substr(i, j - i + 1));
            i = j;
        } else if (bad) {
            // The end is clamped for a "%" that closes the text: "50%" reports "%". i stays put,
            // so in "% %d" the piece "% %" is reported and "%d" is still found.
            bad->emplace_back(text.substr(i, std::min<size_t>(j + 1, text.size()) - i));
        }
    }
    return found;
}

}  // namespace restools
