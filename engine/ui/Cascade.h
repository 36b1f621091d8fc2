#pragma once
// Inside a button the menu's opacity and colour reach every node of a picture, the labels
// and icons on it included, though a plain sprite keeps its own from its children. The
// node tree offers the switch to node kinds only; this reaches it for any node.

#include "engine/core/Node.h"

namespace engine::detail {

struct CascadeSwitch : Node {
    static void set(Node* node, bool opacity, bool color) {
        if (!node) return;
        (node->*(&CascadeSwitch::setCascadesOpacity))(opacity);
        (node->*(&CascadeSwitch::setCascadesColor))(color);
    }
    static void passOn(Node* node) { set(node, true, true); }
};

}  // namespace engine::detail
