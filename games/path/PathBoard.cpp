/*
 * Builds one cell of the board as a scaled frame with a hidden tint and, for types from 2 up, a
 * coloured disc on top. The type serves as the disc's colour and as its child tag, and the pulse
 * and the ring later find the disc by that tag. The node's own scale also applies to its children,
 * so boardInit works out their sizes in the unscaled frame's space. After set-up the sprite
 * changes only when its owner calls the two animations or showTint.
 */
#include "games/path/PathBoard.h"

#include "engine/core/Actions.h"
#include "games/path/rules/PathProgress.h"

namespace path {

PathBoard* PathBoard::createBoard(int type, int width, int height, int x, int y) {
    PathBoard* board = engine::create<PathBoard>();
    if (!board || !board->initWithFrameName("path_board.png")) return nullptr;
    board->boardInit(type, width, height, x, y);
    return board;
}

namespace {
// Stretches each axis on its own, so the proportions may change. A node without a size keeps its
// scale, which avoids a division by zero.
void sizeTo(engine::Node* node, float width, float height) {
    const engine::Size size = node->contentSize();
    if (size.width > 0 && size.height > 0) node->setScale(width / size.width, height / size.height);
}
}  // namespace

void PathBoard::boardInit(int type, int width, int height, int x, int y) {
    // The frame is drawn scaled to the cell; the content size is the cell's.
    const engine::Size frame = contentSize();
    sizeTo(this, float(width), float(height));
    setPosition(float(x), float(y));
    boardType = type;
    boardWidth = width;
    boardHeight = height;
    // Children are placed in the unscaled frame's space: the cell's middle is its middle.
    const float sx = frame.width > 0 ? frame.width / float(width) : 1;
    // Undoes the node's own scale for the children. With a frame 200 high and a cell of 100 this
    // is 2, so the mask is sized to 92 * 2 = 184 and appears 92 high, 8 less than the cell.
    const float sy = frame.height > 0 ? frame.height / float(height) : 1;
    maskSprite = engine::Sprite::createFromFrameName("path_mask.png");
    if (maskSprite) {
        sizeTo(maskSprite, float(width - 8) * sx, float(height - 8) * sy);
        maskSprite->setPosition(frame.width / 2, frame.height / 2);
        maskSprite->setOpacity(50);
        maskSprite->setVisible(false);
        addChild(maskSprite);
    }
    if (type >= 2) {
        if (engine::Sprite* disc = engine::Sprite::createFromFrameName("path_chess.png")) {
            sizeTo(disc, 0.75f * float(width) * sx, 0.75f * float(height) * sy);
            disc->setPosition(frame.width / 2, frame.height / 2);
            disc->setColor(getBoardColor(type));
            // The tag is the type, which lets selectAction and lineAction look the disc up by
            // colour.
            addChild(disc, 1, type);
        }
    }
}

engine::Color PathBoard::getBoardColor(int color) {
    const PathRgb rgb = pathEndpointColour(color);
    return {uint8_t(rgb.r), uint8_t(rgb.g), uint8_t(rgb.b)};
}

void PathBoard::selectAction(int tag) {
    engine::Node* disc = childByTag(tag);
    // A cell without a disc of this colour ignores the call, so callers may pass the tag without
    // checking first.
    if (!disc) return;
    const float sx = disc->scaleX(), sy = disc->scaleY();
    disc->cancelActions();
    disc->setScale(sx, sy);
    // Over, under, slightly over and back to the starting scale, 0.4 s in all.
    disc->begin(engine::Chain::of(engine::Scale::to(0.08, 1.1f * sx, 1.1f * sy),
                                  engine::Scale::to(0.15, 0.9f * sx, 0.9f * sy),
                                  engine::Scale::to(0.09, 1.05f * sx, 1.05f * sy),
                                  engine::Scale::to(0.08, sx, sy)));
}

void PathBoard::lineAction(int tag) {
    engine::Node* disc = childByTag(tag);
    if (!disc) return;
    engine::Sprite* ring = engine::Sprite::createFromFrameName("path_chess1.png");
    if (!ring) return;
    ring->setScale(disc->scaleX(), disc->scaleY());
    ring->setPosition(disc->position());
    ring->setColor(getBoardColor(tag));
    // Lies above the disc, which was added at 1.
    addChild(ring, 2);
    // Grows to 1.1 cell widths across while it fades.
    const float grow = disc->scaleX() / 0.75f * 1.1f;
    // The fade ends at 0.35 s, before the growth does at 0.4 s, so the ring is already invisible
    // when Detach removes it.
    ring->begin(engine::Chain::of(
        engine::Together::of(engine::Scale::to(0.4, grow), engine::Fade::out(0.35)),
        engine::Detach::of()));
}

void PathBoard::showTint(bool visible, int colour) {
    // The mask picture may be missing; the cell then works without a tint.
    if (!maskSprite) return;
    maskSprite->setVisible(visible);
    maskSprite->setColor(visible ? getBoardColor(colour) : engine::Color{255, 255, 255});
}

}  // namespace path
