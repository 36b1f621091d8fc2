/*
 * Chooses a board's scale from its column and row counts, then turns a cell into a screen position
 * and drawing order.
 */
#include "games/tile/rules/TileLayout.h"

namespace tile {

std::optional<TileMetrics> tileMetrics(int cols, int rows) {
    TileMetrics m;
    switch (cols) {
        case 16:
            m = {0.8f, 15, 0};
            break;
        case 18:
            m = {0.7f, 14, 0};
            break;
        case 20:
            m = {0.65f, 13, 0};
            break;
        case 22:
            m = {0.6f, 12, 0};
            break;
        default:
            return std::nullopt;
    }
    switch (rows) {
        case 16:
            m.heightFactor = 6;
            break;
        case 18:
            m.heightFactor = 8;
            break;
        case 20:
            m.heightFactor = 10;
            // Twenty rows shrink a 16-column board from 0.8 to 0.7; 18 columns already has these
            // values.
            if (cols < 20) {
                m.scale = 0.7f;
                m.step = 14;
            }
            break;
        default:
            m.heightFactor = 10;
            break;
    }
    return m;
}

TilePlacement placeTile(const TileMetrics& m, int cols, int rows, const TileCell& cell,
                        bool stacked, const TileView& view) {
    const float s = m.scale;
    const float x0 =
        (view.width - 0.44f * s * view.tileWidth * cols + s * view.tileWidth - m.step) / 2;
    const float y0 = (view.height - 0.5f * s * m.heightFactor * view.tileHeight) / 2;
    TilePlacement p;
    p.boardBaseY = y0;
    p.x = x0 + 0.44f * s * view.tileWidth * cell.col;
    // Rows count down from the top while y grows upward, so row rows - 1 lands at y0.
    p.y = y0 + 0.44f * s * view.tileHeight * (rows - 1 - cell.row);
    if (stacked) p.y += m.step * (cell.layer - 1);
    // Going up a layer adds at least 3, while cells one step apart differ by at most 2 in col +
    // row, so a covering tile there draws on top.
    p.z = cell.layer * cell.layer + cell.col + cell.row;
    return p;
}

}  // namespace tile
