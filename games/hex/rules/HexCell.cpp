/*
 * Lists board cells and the lines through them, and prints cells and axes as text. Both listings
 * walk the index grid and keep what isBoardCell accepts, so the board's outline comes from the
 * table alone. The order of the results is part of the contract, as clearing follows it.
 */
#include "games/hex/rules/HexCell.h"

namespace hex {

std::ostream& operator<<(std::ostream& out, HexCell cell) {
    return out << "(" << cell.row << "," << cell.column << ")";
}

std::ostream& operator<<(std::ostream& out, HexAxis axis) {
    switch (axis) {
        case HexAxis::Column:
            return out << "column";
        case HexAxis::Diagonal:
            return out << "diagonal";
        case HexAxis::Row:
            return out << "row";
    }
    return out << "axis?";
}

const std::vector<HexCell>& allBoardCells() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<HexCell> cells = [] {
        std::vector<HexCell> all;
        for (int i = 0; i < kHexGridSize; ++i)
            for (int j = 0; j < kHexGridSize; ++j)
                if (isBoardCell({i, j})) all.push_back({i, j});
        return all;
    }();
    return cells;
}

std::vector<HexCell> lineThrough(HexCell cell, HexAxis axis) {
    std::vector<HexCell> line;
    if (!isBoardCell(cell)) return line;
    switch (axis) {
        case HexAxis::Column:
            for (int i = 0; i < kHexGridSize; ++i)
                if (isBoardCell({i, cell.column})) line.push_back({i, cell.column});
            break;
        case HexAxis::Row:
            for (int j = 0; j < kHexGridSize; ++j)
                if (isBoardCell({cell.row, j})) line.push_back({cell.row, j});
            break;
        case HexAxis::Diagonal:
            // From (4,4) the steps try (3,3), (5,5), (2,2), (6,6) and so on. Coordinates may leave
            // the grid, even below zero; isBoardCell checks the range before it reads the table,
            // so such steps add nothing.
            for (int d = 1; d < kHexGridSize; ++d) {
                const HexCell before{cell.row - d, cell.column - d};
                const HexCell after{cell.row + d, cell.column + d};
                if (isBoardCell(before)) line.push_back(before);
                if (isBoardCell(after)) line.push_back(after);
            }
            line.push_back(cell);
            break;
    }
    return line;
}

}  // namespace hex
