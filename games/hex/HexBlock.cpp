#include "games/hex/HexBlock.h"

#include "games/hex/HexSprite.h"
#include "games/hex/rules/HexShape.h"

namespace hex {

HexBlock* HexBlock::createBlock(int type) {
    return engine::createWith<HexBlock>(
        [type](HexBlock& block) { return block.init() && block.initWithBlockType(type); });
}

bool HexBlock::initWithBlockType(int type) {
    if (!initWithFrameName("hex_node.png")) return false;
    blockType = type;
    canPlace = true;
    const float nw = contentSize().width;
    const float shift = isPieceType(type) ? kHexTroughShift[type] : 0.0f;
    for (HexCell offset : shapeOf(type)) {
        HexSprite* hexagon = HexSprite::createSprite(HexSprite::kHexagon, type);
        if (!hexagon) continue;
        const engine::Size hex = hexagon->contentSize();
        // Both coordinates are measured from the piece's width: the shape sits on the
        // board's geometry, each row half a spacing left of the one above.
        const float a = hex.width / 2 + 8;
        const float base = (nw - 2 * a) / 2 + shift * a;
        const float r = static_cast<float>(offset.row);
        const float c = static_cast<float>(offset.column);
        hexagon->setScale(kHexagonScale);
        hexagon->setPosition(base + a * (c - r / 2),
                             nw - hex.height / 4 + 14 - r * (hex.height / 4 + 28));
        addChild(hexagon);
    }
    // Only the hexagons show; the picture is the pick area.
    setOpacity(0);
    return true;
}

}  // namespace hex
