#pragma once
// Layers: nodes placed by their bottom-left corner whose content size defaults to the
// visible size; they scale and rotate about their anchor (the centre by default).

#include "engine/core/Node.h"

namespace engine {

class Layer : public Node {
  public:
    Layer();
    static Layer* create();
};

// A layer filled with its colour at its opacity.
class ColorLayer : public Layer {
  public:
    static ColorLayer* create(Color color, uint8_t opacity);
    static ColorLayer* create(Color color, uint8_t opacity, float width, float height);

    bool initWithColor(Color color, uint8_t opacity);
    bool initWithColor(Color color, uint8_t opacity, float width, float height);

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
};

}  // namespace engine
