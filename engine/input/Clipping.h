#pragma once
// Nodes that clip their subtree's drawing (scroll views) also clip where their subtree can
// be touched: a control inside one is hit only where it shows.

#include "engine/base/Geometry.h"

namespace engine {

class Node;

class ClipsSubtree {
  public:
    virtual ~ClipsSubtree() = default;
    // The clipping rectangle in world space.
    virtual Rect worldClipRect() const = 0;
    // Clipping may be switched off; the node then clips neither drawing nor touches.
    virtual bool isClipping() const { return true; }
};

// Whether `worldPoint` lies inside the clip of every clipping ancestor of `node` (the node
// itself excluded). True for a node without clipping ancestors.
bool isPointShown(const Node* node, Vec2 worldPoint);

}  // namespace engine
