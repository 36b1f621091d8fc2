/*
 * Turns plist XML back into a SheetInfo by walking the parsed tree. Lookups go through valueOf, at
 * the top level and again inside a frame's dictionary, and a missing or mistyped value returns
 * early. Callers need to test ok first, because an early return can leave the texture and some
 * frames filled in.
 */
#include "tools/restools/SheetReader.h"

#include <pugixml.hpp>

namespace restools {
namespace {

// The value node that follows <key>name</key> in a plist dictionary.
pugi::xml_node valueOf(pugi::xml_node dict, std::string_view name) {
    // pugixml's default parsing drops comments and whitespace-only text, so the sibling after a
    // key is its value.
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling())
        if (std::string_view(n.name()) == "key" && n.text().get() == name) return n.next_sibling();
    // A null node has an empty name, so the callers' tag checks reject it.
    return {};
}

}  // namespace

SheetInfo readSheetPlist(std::string_view xml) {
    SheetInfo info;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return info;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node texture = valueOf(root, "texture");
    pugi::xml_node frames = valueOf(root, "frames");
    if (std::string_view(texture.name()) != "string" || std::string_view(frames.name()) != "dict")
        return info;
    info.texture = texture.text().get();
    for (pugi::xml_node n = frames.first_child(); n; n = n.next_sibling()) {
        if (std::string_view(n.name()) != "key") continue;
        pugi::xml_node d = n.next_sibling();
        if (std::string_view(d.name()) != "dict") return info;
        FrameRect f{n.text().get()};
        int* fields[] = {&f.x, &f.y, &f.w, &f.h};
        const char* names[] = {"x", "y", "w", "h"};
        for (int i = 0; i < 4; ++i) {
            pugi::xml_node v = valueOf(d, names[i]);
            if (std::string_view(v.name()) != "integer") return info;
            *fields[i] = v.text().as_int();
        }
        info.frames.push_back(f);
    }
    info.ok = true;
    return info;
}

}  // namespace restools
