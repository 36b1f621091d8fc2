/*
 * Sets up layers with a default size and colour layers that draw as one untextured quad. The
 * create functions of a colour layer run initWithColor through createWith, which gives null if
 * that set-up fails.
 */
#include "engine/core/Layer.h"

#include "engine/core/Canvas.h"
#include "engine/core/ScreenRunner.h"

namespace engine {

Layer::Layer() {
    setPlacedByCorner(true);
    setAnchor({0.5f, 0.5f});
    // The sized initWithColor replaces this default, as it runs after construction.
    setContentSize(ScreenRunner::instance().visibleSize());
}

Layer* Layer::create() {
    return engine::create<Layer>();
}

ColorLayer* ColorLayer::create(Color color, uint8_t opacity) {
    return createWith<ColorLayer>([&](ColorLayer& l) { return l.initWithColor(color, opacity); });
}

ColorLayer* ColorLayer::create(Color color, uint8_t opacity, float width, float height) {
    return createWith<ColorLayer>(
        [&](ColorLayer& l) { return l.initWithColor(color, opacity, width, height); });
}

bool ColorLayer::initWithColor(Color color, uint8_t opacity) {
    setColor(color);
    setOpacity(opacity);
    // Not the virtual set-up: a derived kind calls this from its own `init`.
    return Node::init();
}

bool ColorLayer::initWithColor(Color color, uint8_t opacity, float width, float height) {
    setContentSize({width, height});
    return initWithColor(color, opacity);
}

void ColorLayer::draw(Canvas& canvas, const Transform& nodeToWorld) {
    const Size s = contentSize();
    // Transforming the four corners keeps a rotated layer a true quad, where a bounding box would
    // grow.
    canvas.drawQuad(nullptr, nodeToWorld.corners({0, 0, s.width, s.height}), {}, displayedColor(),
                    displayedOpacity());
}

}  // namespace engine
