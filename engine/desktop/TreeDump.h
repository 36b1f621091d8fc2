#pragma once
// Reading the running screen from outside: nodes in drawing order, the node a script's
// selector names, and the JSON dump of a scripted run:
//   {"screen", "frame", "visible": [w, h], "nodes": [...], "host": [...], "sounds": [...]}

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/desktop/CallLogs.h"
#include "engine/desktop/Script.h"

namespace engine {

class Node;
class Screen;

// Visits `root` and its subtree in drawing order: children with a negative z, the node,
// then the other children.
void forEachInDrawingOrder(Node* root, const std::function<void(Node*)>& visit);

// The first node in drawing order that is shown (with its ancestors) and matches.
Node* findShownNode(Node* root, const NodeSelector& selector);

// Whether a button picture is a way back or home ("backItem.png", "hex_back_item.png",
// "sd_back1.png", "line_home_n.png", "card_home.png"; not "background.png").
bool isBackFrameName(std::string_view frame);
// Whether a button's caption says it: "Back", "Home", "返回", "首页", "主页".
bool isBackCaption(std::string_view text);
// The button Escape presses: the last drawn shown and enabled menu item, in an enabled menu,
// whose picture (its own, or a sprite it shows) or caption is a way back or home; null when
// the screen has none.
Node* findBackButton(Node* root);

struct DumpInput {
    const Screen* screen = nullptr;
    uint64_t frame = 0;
    Size visible;
    const std::vector<HostCallRecord>* host = nullptr;
    const std::vector<SoundRecord>* sounds = nullptr;
};
std::string dumpJson(const DumpInput& input);

// A JSON string literal (UTF-8 kept, control characters escaped).
std::string jsonString(std::string_view text);
// A number in JSON (non-finite values become null).
std::string jsonNumber(double value);

}  // namespace engine
