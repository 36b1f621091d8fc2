#pragma once
// Inside a button the menu's opacity and colour reach every node of a picture, the labels
// and icons on it included, though a plain sprite keeps its own from its children.

#include "engine/core/Node.h"

namespace engine::detail {

struct CascadeSwitch {
    static void set(Node* node, bool opacity, bool color) {
        if (!node) return;
        node->setCascadesOpacity(opacity);
        node->setCascadesColor(color);
    }
    static void passOn(Node* node) { set(node, true, true); }
};

}  // namespace engine::detail
