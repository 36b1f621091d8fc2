/*
 * Builds the cell lists from the 4 by 4 type grids once, on first use, and returns views into that
 * static storage, so callers hold no copies.
 */
#include "games/hex/rules/HexShape.h"

#include <array>
#include <vector>

namespace hex {

std::span<const HexCell> shapeOf(int type) {
    static const std::array<std::vector<HexCell>, kHexTypeCount> shapes = [] {
        std::array<std::vector<HexCell>, kHexTypeCount> all;
        for (int t = 0; t < kHexTypeCount; ++t)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    if (kHexType[t][r][c] == 1) all[t].push_back({r, c});
        return all;
    }();
    if (!isPieceType(type)) return {};
    return shapes[type];
}

}  // namespace hex
