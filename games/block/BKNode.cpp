/*
 * Builds a piece as an invisible carrier sprite with one visible child for each cell of its type's
 * mask; the children remember their mask position, and fading acts on them alone.
 */
#include "games/block/BKNode.h"

#include "games/block/rules/BKGrid.h"

namespace block {

BKNode* BKNode::createNode(int type) {
    return engine::createWith<BKNode>(
        [type](BKNode& node) { return node.init() && node.initWithBlockType(type); });
}

bool BKNode::initWithBlockType(int type) {
    if (!initWithFrameName("bk_node.png")) return false;
    setOpacity(0);  // only the cells show
    blockType = type;
    isMovable = true;
    const float width = contentSize().width;
    for (const BKCell& m : maskCells(type)) {
        BKSprite* cell = BKSprite::createSprite(BKSprite::kTroughCell);
        if (!cell) return false;
        const engine::Size size = cell->contentSize();
        const float c = static_cast<float>(m.column);
        const float r = static_cast<float>(m.row);
        // With 60-unit cells on a 300-unit carrier, column 0, row 0 lands at (30, 270) and column
        // 4, row 4 at (270, 30).
        cell->setPosition(size.width * (c - 5) + width + size.width / 2,
                          size.height * (5 - r) - size.height / 2);
        cell->maskColumn = m.column;
        cell->maskRow = m.row;
        addChild(cell);
        cellSprites.append(cell);
    }
    return true;
}

void BKNode::blockCanTouch(int opacity) {
    // Clamped before narrowing, as 256 would wrap to 0 and hide the piece.
    const auto value = static_cast<uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity);
    for (BKSprite* cell : cellSprites) cell->setOpacity(value);
}

}  // namespace block
