#pragma once
// Text put into the XML the tools write by hand (property lists, tiled maps): the characters
// that would end a tag, an entity or a double-quoted attribute, as entities.

#include <string>
#include <string_view>

namespace tools {

inline std::string xmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace tools
