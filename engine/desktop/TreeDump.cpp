/*
 * Walks the node tree in drawing order and builds on that one walk: a search for the first node a
 * selector fits, a search for the last usable back button, and a JSON dump. The searches depend on
 * the order, since what is visited later is drawn later, and the dump numbers its nodes by it. A
 * null root visits nothing, so the searches then give null and the dump an empty node list.
 */
#include "engine/desktop/TreeDump.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"

namespace engine {

namespace {

// Needs children sorted by z, as the first loop stops at the first child that isn't negative. With
// z values -1, 0 and 5 the order is -1, the node, 0, 5.
void visitInOrder(Node* node, const std::function<void(Node*)>& visit) {
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) visitInOrder(children[i], visit);
    visit(node);
    for (; i < children.size(); ++i) visitInOrder(children[i], visit);
}

// Gives nothing for a node that is neither a menu nor an item, which the dump writes as null and
// not as false.
std::optional<bool> enabledState(const Node* node) {
    if (auto* menu = dynamic_cast<const ButtonMenu*>(node)) return menu->isEnabled();
    if (auto* item = dynamic_cast<const MenuItem*>(node)) return item->isEnabled();
    return std::nullopt;
}

// A missing value gives a bare null, an empty one a quoted empty string, so the two stay apart in
// the dump.
std::string optionalString(std::optional<std::string_view> text) {
    return text ? jsonString(*text) : "null";
}

}  // namespace

void forEachInDrawingOrder(Node* root, const std::function<void(Node*)>& visit) {
    if (root) visitInOrder(root, visit);
}

Node* findShownNode(Node* root, const NodeSelector& selector) {
    Node* found = nullptr;
    forEachInDrawingOrder(root, [&](Node* node) {
        // The walk can't be stopped early, so once a node is found the rest are passed over
        // without being tested.
        if (!found && node->isShownWithAncestors() && selector.matches(*node)) found = node;
    });
    return found;
}

bool isBackFrameName(std::string_view frame) {
    std::string name;
    // Without a dot, rfind gives npos and the whole name is kept. The cast is needed because
    // tolower is undefined for negative char values.
    for (char c : frame.substr(0, frame.rfind('.'))) name += char(std::tolower((unsigned char)c));
    // Words of the name, split at underscores and digits: "hex_back_item" -> hex, back, item.
    std::vector<std::string> words(1);
    for (char c : name) {
        // A new word starts only if the last one has letters, so runs of separators make no extra
        // words: sd_back1 gives sd, back and an empty last word.
        if (c == '_' || std::isdigit((unsigned char)c)) {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    for (const std::string& word : words) {
        if (word == "back" || word == "home" || word == "homes" || word == "backitem" ||
            word == "homeitem")
            return true;
    }
    return false;
}

bool isBackCaption(std::string_view text) {
    // Compared whole and with case, unlike picture names, so "back" or "Go Back" doesn't count.
    for (std::string_view caption : {"Back", "Home", "返回", "首页", "主页"})
        if (text == caption) return true;
    return false;
}

Node* findBackButton(Node* root) {
    Node* found = nullptr;
    forEachInDrawingOrder(root, [&](Node* node) {
        // The picture may be the item's own or a sprite the item shows; a plain button says
        // it in its caption.
        const auto frame = node->shownFrameName();
        const auto text = node->shownText();
        const bool back = (frame && isBackFrameName(*frame)) || (text && isBackCaption(*text));
        if (!back || !node->isShownWithAncestors()) return;
        MenuItem* item = nullptr;
        // Climbs from the matching node to the nearest item, starting with the node itself, so a
        // sprite inside an item leads to that item.
        for (Node* n = node; n && !item; n = n->parent()) item = dynamic_cast<MenuItem*>(n);
        if (!item || !item->isEnabled()) return;
        auto* menu = dynamic_cast<ButtonMenu*>(item->parent());
        if (!menu || !menu->isEnabled()) return;
        // Overwritten by each later match, which leaves the one drawn last.
        found = item;
    });
    return found;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    // Bytes are read unsigned so that UTF-8 bytes from 0x80 up are copied as they are; as signed
    // chars they would be negative and fall under the control character test.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    // Whole values keep all their digits: 1234567 stays 1234567, where %.6g would write
    // 1.23457e+06. Fractions get six significant digits, so 12.345678 becomes 12.3457.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

std::string dumpJson(const DumpInput& in) {
    std::string out = "{\n  \"screen\": ";
    // The cast is needed because the walk takes a non-const root.
    Node* screen = const_cast<Screen*>(in.screen);
    out += screen ? jsonString(nodeClassName(*screen)) : "null";
    out += ",\n  \"frame\": " + jsonNumber(double(in.frame));
    out += ",\n  \"visible\": [" + jsonNumber(in.visible.width) + ", " +
           jsonNumber(in.visible.height) + "]";
    out += ",\n  \"nodes\": [";
    // Ids are places in drawing order; a parent may come after a child of negative z.
    std::vector<Node*> nodes;
    forEachInDrawingOrder(screen, [&](Node* node) { nodes.push_back(node); });
    std::unordered_map<const Node*, size_t> ids;
    // All ids are set before any node is written, so a child with z -1 can have id 0 and still
    // name its parent as 1.
    for (size_t i = 0; i < nodes.size(); ++i) ids[nodes[i]] = i;
    bool first = true;
    for (size_t id = 0; id < nodes.size(); ++id) {
        Node* node = nodes[id];
        // The screen is the root of the dump, so its parent is written as null without a lookup.
        auto parent = node == screen ? ids.end() : ids.find(node->parent());
        const std::string parentId = parent != ids.end() ? std::to_string(parent->second) : "null";
        const Vec2 anchor = node->worldPosition();
        const Rect box = node->worldBox();
        const auto enabled = enabledState(node);
        out += first ? "\n    {" : ",\n    {";
        first = false;
        out += "\"id\": " + std::to_string(id);
        out += ", \"parent\": " + parentId;
        out += ", \"type\": " + jsonString(nodeClassName(*node));
        out += ", \"name\": " + jsonString(node->name());
        out += ", \"tag\": " + std::to_string(node->tag());
        out += ", \"z\": " + std::to_string(node->zOrder());
        out += ", \"frame\": " + optionalString(node->shownFrameName());
        out += ", \"text\": " + optionalString(node->shownText());
        out += ", \"x\": " + jsonNumber(anchor.x) + ", \"y\": " + jsonNumber(anchor.y);
        out += ", \"box\": [" + jsonNumber(box.minX()) + ", " + jsonNumber(box.minY()) + ", " +
               jsonNumber(box.size.width) + ", " + jsonNumber(box.size.height) + "]";
        out += ", \"visible\": ";
        out += node->isShownWithAncestors() ? "true" : "false";
        out += ", \"opacity\": " + std::to_string(node->displayedOpacity());
        out += ", \"enabled\": ";
        out += enabled ? (*enabled ? "true" : "false") : "null";
        out += "}";
    }
    out += first ? "]" : "\n  ]";

    out += ",\n  \"host\": [";
    first = true;
    // A null log gives an empty list, so the key is present either way.
    if (in.host)
        for (const HostCallRecord& call : *in.host) {
            out += first ? "\n    {" : ",\n    {";
            first = false;
            out += "\"class\": " + jsonString(call.className) +
                   ", \"method\": " + jsonString(call.method) + ", \"args\": [";
            for (size_t i = 0; i < call.args.size(); ++i) {
                if (i) out += ", ";
                if (auto* n = std::get_if<int>(&call.args[i]))
                    out += std::to_string(*n);
                else
                    out += jsonString(std::get<std::string>(call.args[i]));
            }
            out += "]}";
        }
    out += first ? "]" : "\n  ]";

    out += ",\n  \"sounds\": [";
    first = true;
    if (in.sounds)
        for (const SoundRecord& sound : *in.sounds) {
            out += first ? "\n    {" : ",\n    {";
            first = false;
            out += "\"file\": " + jsonString(sound.file) +
                   ", \"volume\": " + jsonNumber(sound.volume) + "}";
        }
    out += first ? "]" : "\n  ]";
    out += "\n}\n";
    return out;
}

}  // namespace engine
