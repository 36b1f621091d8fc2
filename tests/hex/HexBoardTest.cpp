// The board, its lines, the shapes and the fit test.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "games/hex/rules/HexGrid.h"
#include "games/hex/rules/HexShape.h"

namespace hex {
namespace {

// Builds a nearly full board: cells not listed in freeCells are filled with value 0. That value
// still counts as occupied, since the fit cases below expect no type at all to fit when the list
// is empty.
HexGrid filledExcept(const std::vector<HexCell>& freeCells) {
    HexGrid grid;
    for (HexCell cell : allBoardCells())
        if (std::find(freeCells.begin(), freeCells.end(), cell) == freeCells.end())
            grid.fill(cell, 0);
    return grid;
}

TEST(HexBoard, HasSixtyOneCellsInRowsOfFiveToNine) {
    ASSERT_EQ(allBoardCells().size(), 61u);
    std::vector<int> rowSizes(9, 0);
    for (HexCell cell : allBoardCells()) {
        // Rows and columns both run from 0 to 8, and the hexagon is the band where they differ by
        // at most 4. Row 0 therefore holds columns 0 to 4, row 4 all nine, and row 8 columns 4 to
        // 8.
        EXPECT_LE(std::abs(cell.row - cell.column), 4) << cell;
        ++rowSizes[cell.row];
    }
    EXPECT_EQ(rowSizes, (std::vector<int>{5, 6, 7, 8, 9, 8, 7, 6, 5}));
    EXPECT_FALSE(isBoardCell({0, 5}));
    EXPECT_FALSE(isBoardCell({8, 3}));
    // Row and column differ by only 1 here, so the band rule alone would accept it; the range of
    // the row has to be checked as well.
    EXPECT_FALSE(isBoardCell({-1, 0}));
    EXPECT_TRUE(isBoardCell({8, 8}));
}

TEST(HexBoard, EachAxisHasNineLinesOfFiveToNineCells) {
    for (HexAxis axis : kHexAxes) {
        // Lines are compared as sets because the order of a diagonal depends on the cell it was
        // asked through. Cells of one line then collapse into one entry, leaving nine per axis,
        // whose sizes add up to the 61 cells.
        std::set<std::set<HexCell>> lines;
        for (HexCell cell : allBoardCells()) {
            const std::vector<HexCell> line = lineThrough(cell, axis);
            EXPECT_NE(std::find(line.begin(), line.end(), cell), line.end()) << cell;
            lines.insert(std::set<HexCell>(line.begin(), line.end()));
        }
        std::multiset<size_t> sizes;
        for (const auto& line : lines) sizes.insert(line.size());
        EXPECT_EQ(sizes, (std::multiset<size_t>{5, 5, 6, 6, 7, 7, 8, 8, 9})) << axis;
    }
    EXPECT_TRUE(lineThrough({0, 5}, HexAxis::Row).empty());
}

// Rows and columns come in ascending order whichever cell is asked. A diagonal works outward from
// the given cell, alternating the lower and the higher neighbour, and lists the cell itself last.
// Through (2, 5), the lower side ends at (0, 3), so (4, 7) is followed directly by (5, 8).
TEST(HexBoard, LinesListTheirCellsInClearingOrder) {
    struct Case {
        HexCell through;
        HexAxis axis;
        std::vector<HexCell> cells;
    };
    const Case cases[] = {
        {{6, 3}, HexAxis::Column, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        {{7, 5}, HexAxis::Row, {{7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}}},
        {{4, 4},
         HexAxis::Diagonal,
         {{3, 3}, {5, 5}, {2, 2}, {6, 6}, {1, 1}, {7, 7}, {0, 0}, {8, 8}, {4, 4}}},
        {{2, 5}, HexAxis::Diagonal, {{1, 4}, {3, 6}, {0, 3}, {4, 7}, {5, 8}, {2, 5}}},
        {{0, 0},
         HexAxis::Diagonal,
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineThrough(c.through, c.axis), c.cells) << c.axis << " through " << c.through;
}

TEST(HexShapes, AreConnectedPiecesOfFourOrOneAndTheRestOfTheTableIsEmpty) {
    for (int type = 0; type < kHexTypeCount; ++type) {
        const auto shape = shapeOf(type);
        // An assertion that stops the test, because shape[0] is read next and an empty shape has
        // no first element.
        ASSERT_EQ(shape.size(), type == 24 ? 1u : 4u) << "type " << type;
        // Grow from the first hexagon over the six neighbours; every hexagon must be reached.
        std::set<HexCell> reached{shape[0]};
        // Passes repeat until one adds nothing, since a hexagon may touch only one that is reached
        // later in the same pass.
        for (bool grew = true; grew;) {
            grew = false;
            for (HexCell cell : shape) {
                if (reached.count(cell)) continue;
                for (HexCell from : reached) {
                    // Rows are skewed: the row above touches at column offsets -1 and 0, the row
                    // below at 0 and +1. So (3, 3) and (4, 4) are neighbours, while (3, 4) and (4,
                    // 3) are not.
                    const int dr = cell.row - from.row;
                    const int dc = cell.column - from.column;
                    const bool adjacent = (dr == 0 && std::abs(dc) == 1) ||
                                          (dr == -1 && (dc == -1 || dc == 0)) ||
                                          (dr == 1 && (dc == 0 || dc == 1));
                    if (adjacent) {
                        reached.insert(cell);
                        grew = true;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(reached.size(), shape.size()) << "type " << type << " is not connected";
    }
    // Reads the raw table, as shapeOf refuses these types and could not show whether their entries
    // are blank.
    for (int type = kHexTypeCount; type < 50; ++type)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(kHexType[type][r][c], 0);
    EXPECT_TRUE(shapeOf(-1).empty());
    EXPECT_TRUE(shapeOf(25).empty());
}

TEST(HexShapes, StraightPiecesRunAlongTheThreeAxes) {
    // 6 along a diagonal, 7 along a column, 8 along a row.
    const std::pair<int, HexAxis> straight[] = {
        {6, HexAxis::Diagonal}, {7, HexAxis::Column}, {8, HexAxis::Row}};
    for (auto [type, axis] : straight) {
        const auto shape = shapeOf(type);
        // Offsets lie between 0 and 3, so anchoring at (4, 4) keeps rows and columns within 4 to
        // 7, where every cell is on the board.
        const std::vector<HexCell> line =
            lineThrough({4 + shape[0].row, 4 + shape[0].column}, axis);
        for (HexCell offset : shape) {
            const HexCell cell{4 + offset.row, 4 + offset.column};
            EXPECT_NE(std::find(line.begin(), line.end(), cell), line.end()) << type;
        }
    }
}

TEST(HexFit, CountsOnAnEmptyBoard) {
    std::map<int, int> expected;
    // 40 is the default for each type, so the exceptions must be assigned after this loop.
    for (int type = 0; type < kHexTypeCount; ++type) expected[type] = 40;
    expected[24] = 61;
    expected[2] = expected[3] = expected[13] = 44;
    // A straight piece of four fits n - 3 times in a line of n cells. Over the nine lines of an
    // axis that gives 2+2+3+3+4+4+5+5+6 = 34.
    expected[6] = expected[7] = expected[8] = 34;
    const HexGrid empty;
    for (auto [type, count] : expected) {
        EXPECT_EQ(empty.fitCount(type), count) << "type " << type;
        EXPECT_TRUE(empty.fits(type)) << "type " << type;
    }
    EXPECT_FALSE(empty.fits(-1));
    EXPECT_FALSE(empty.fits(25));
    EXPECT_EQ(empty.fitCount(25), 0);
}

TEST(HexFit, WhichTypesFitOnANearlyFullBoard) {
    struct Case {
        const char* name;
        std::vector<HexCell> freeCells;
        std::set<int> fitting;
    };
    const Case cases[] = {
        {"only row 0 free", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, {8, 24}},
        {"one cell free", {{4, 4}}, {24}},
        {"only a column's top four free", {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, {7, 24}},
        {"a diagonal's four free", {{3, 3}, {4, 4}, {5, 5}, {6, 6}}, {6, 24}},
        {"a block of four free", {{3, 3}, {3, 4}, {4, 3}, {4, 4}}, {2, 24}},
        {"nothing free", {}, {}},
    };
    for (const Case& c : cases) {
        const HexGrid grid = filledExcept(c.freeCells);
        // Collects every type that fits, so the comparison also catches a type that fits when it
        // should not. The single hexagon, type 24, belongs to each case with a free cell.
        std::set<int> fitting;
        for (int type = 0; type < kHexTypeCount; ++type)
            if (grid.fits(type)) fitting.insert(type);
        EXPECT_EQ(fitting, c.fitting) << c.name;
    }
}

TEST(HexFit, PlacementCellsAndTheAnchorOfMatchedCells) {
    HexGrid grid;
    // Type 7 covers column offset 3 in rows 0 to 3.
    const auto cells = grid.cellsFor(7, {0, -1});
    ASSERT_TRUE(cells);
    EXPECT_EQ(*cells, (std::vector<HexCell>{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
    // The way back: the first cell (0, 2) minus the shape's first offset (0, 3) gives (0, -1).
    EXPECT_EQ(HexGrid::anchorOf(7, *cells), (HexCell{0, -1}));

    EXPECT_FALSE(grid.cellsFor(7, {0, 2}));  // (0, 5) is not a board cell
    EXPECT_FALSE(grid.cellsFor(7, {6, 5}));  // row 9 is off the grid
    grid.fill({2, 2}, 3);
    EXPECT_FALSE(grid.cellsFor(7, {0, -1}));  // one cell filled

    // Cells that are not the shape in its own order are no move.
    EXPECT_FALSE(HexGrid::anchorOf(7, std::vector<HexCell>{{1, 2}, {0, 2}, {2, 2}, {3, 2}}));
    EXPECT_FALSE(HexGrid::anchorOf(7, std::vector<HexCell>{{0, 2}, {1, 2}, {2, 2}}));
    // The count is right and the first cell still yields anchor (0, -1), but the second should
    // then be (1, 2), so checking the first cell alone is not enough.
    EXPECT_FALSE(HexGrid::anchorOf(7, std::vector<HexCell>{{0, 2}, {0, 2}, {0, 2}, {0, 2}}));
    // An invalid type has an empty shape, which an empty list would match in size; it must still
    // give no anchor.
    EXPECT_FALSE(HexGrid::anchorOf(-1, std::vector<HexCell>{}));
}

}  // namespace
}  // namespace hex
