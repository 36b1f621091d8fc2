/*
 * Decides whether a point on a node is visible by walking up its ancestors; one active clip that
 * misses the point is enough to hide it.
 */
#include "engine/input/Clipping.h"

#include "engine/core/Node.h"

namespace engine {

bool isPointShown(const Node* node, Vec2 worldPoint) {
    if (!node) return false;
    for (const Node* n = node->parent(); n; n = n->parent()) {
        if (auto* clip = dynamic_cast<const ClipsSubtree*>(n)) {
            if (clip->isClipping() && !clip->worldClipRect().contains(worldPoint)) return false;
        }
    }
    return true;
}

}  // namespace engine
