/*
 * Implements the board rules: piece shapes become board cells, a drop fills them, full lines are
 * found and hit, and the result is scored. The methods that place a piece go through maskOf, which
 * gives a shape's cells in one fixed reading order, and canPlaceAt, which decides whether they
 * land on free cells. BKGrid::drop ties the steps together and returns them as a BKDrop, whose
 * points and interval suit BKTicker, which pays points out over time. drawPiece stands apart and
 * turns two random numbers into a piece type.
 */
#include "games/block/rules/BKGrid.h"

#include "data/BlockTables.h"

namespace block {

std::ostream& operator<<(std::ostream& os, const BKCell& cell) {
    return os << "(" << cell.column << "," << cell.row << ")";
}

std::ostream& operator<<(std::ostream& os, const BKDrop& drop) {
    os << "drop{placed:";
    for (const auto& c : drop.placed) os << c;
    os << " cleared:";
    for (const auto& c : drop.cleared) os << c;
    return os << " lines:" << drop.lines << " hits:" << drop.numberedHits
              << " points:" << drop.points << "}";
}

bool isPieceType(int type) {
    return type >= 0 && type < kBlockTypeCount;
}

namespace {

// The mask cells of every defined type, read from the catalogue once: the fit test asks for
// them for every placement it tries.
const std::vector<BKCell>& maskOf(int type) {
    // Built on the first call and kept for the program's life. Rows are the outer loop, so the
    // cells come in reading order; cellsAt, anchorOf and drop depend on that order staying the
    // same.
    static const auto masks = [] {
        std::array<std::vector<BKCell>, kBlockTypeCount> all;
        for (int t = 0; t < kBlockTypeCount; ++t)
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c)
                    if (kBlockType[t][r * 5 + c] != 0) all[size_t(t)].push_back({c, r});
        return all;
    }();
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<BKCell> none;
    return isPieceType(type) ? masks[size_t(type)] : none;
}

}  // namespace

std::vector<BKCell> maskCells(int type) {
    return maskOf(type);
}

int pieceCellCount(int type) {
    return static_cast<int>(maskOf(type).size());
}

bool BKGrid::inside(int column, int row) {
    return column >= 0 && column < kBoardSize && row >= 0 && row < kBoardSize;
}

bool BKGrid::isOccupied(int column, int row) const {
    // The range test has to come first: index() does no checking, and column 0, row 9 would give
    // 9, the cell (1,0).
    return inside(column, row) && occupied_[index(column, row)];
}

int BKGrid::number(int column, int row) const {
    return inside(column, row) ? number_[index(column, row)] : 0;
}

void BKGrid::setBlock(int column, int row, int number) {
    if (!inside(column, row)) return;
    occupied_[index(column, row)] = true;
    // A negative number is stored as 0, a plain block, so hit can test for exactly 0.
    number_[index(column, row)] = number < 0 ? 0 : number;
}

void BKGrid::clearCell(int column, int row) {
    if (!inside(column, row)) return;
    occupied_[index(column, row)] = false;
    number_[index(column, row)] = 0;
}

int BKGrid::occupiedCount() const {
    int n = 0;
    for (bool o : occupied_) n += o ? 1 : 0;
    return n;
}

bool BKGrid::canPlaceAt(int type, int column, int row) const {
    const auto& cells = maskOf(type);
    if (cells.empty()) return false;
    for (const auto& m : cells) {
        // Mask rows count downwards and board rows upwards, hence the minus. With the anchor at
        // (2,6), mask cell column 1, row 2 lands on (3,4).
        const int c = column + m.column, r = row - m.row;
        if (!inside(c, r) || occupied_[index(c, r)]) return false;
    }
    return true;
}

std::vector<BKCell> BKGrid::cellsAt(int type, int column, int row) const {
    std::vector<BKCell> cells;
    if (!canPlaceAt(type, column, row)) return cells;
    for (const auto& m : maskOf(type)) cells.push_back({column + m.column, row - m.row});
    return cells;
}

std::optional<BKCell> BKGrid::anchorOf(int type, const std::vector<BKCell>& cells) const {
    const auto& mask = maskOf(type);
    if (mask.empty() || cells.size() != mask.size()) return std::nullopt;
    // Undoes the mapping of canPlaceAt for the first cell: board cell (3,4) under mask cell column
    // 1, row 2 gives back the anchor (2,6).
    const BKCell anchor{cells[0].column - mask[0].column, cells[0].row + mask[0].row};
    // One cell fixes the anchor but says nothing of the others, so the whole placement is rebuilt
    // and compared, order included. cellsAt returns an empty list when the piece does not fit,
    // which cannot equal the non-empty input.
    if (cellsAt(type, anchor.column, anchor.row) != cells) return std::nullopt;
    return anchor;
}

bool BKGrid::fits(int type) const {
    // Mask columns reach 4 to the right and mask rows 4 down, so these offsets cover every
    // placement that could land on the board.
    for (int column = -4; column < kBoardSize; ++column)
        for (int row = 0; row < kBoardSize + 4; ++row)
            if (canPlaceAt(type, column, row)) return true;
    return false;
}

std::vector<BKCell> BKGrid::lineTest(int column, int row) const {
    std::vector<BKCell> points;
    if (!inside(column, row)) return points;
    bool full = true;
    for (int r = 0; r < kBoardSize; ++r) full = full && occupied_[index(column, r)];
    if (full)
        for (int r = 0; r < kBoardSize; ++r) points.push_back({column, r});
    full = true;
    for (int c = 0; c < kBoardSize; ++c) full = full && occupied_[index(c, row)];
    if (full)
        for (int c = 0; c < kBoardSize; ++c) points.push_back({c, row});
    // Integer division finds the box's lowest column and row: column 7 gives 6, row 4 gives 3.
    const int c0 = column / 3 * 3, r0 = row / 3 * 3;
    full = true;
    for (int c = c0; c < c0 + 3; ++c)
        for (int r = r0; r < r0 + 3; ++r) full = full && occupied_[index(c, r)];
    if (full)
        for (int c = c0; c < c0 + 3; ++c)
            for (int r = r0; r < r0 + 3; ++r) points.push_back({c, r});
    return points;
}

bool BKGrid::hit(int column, int row) {
    if (!inside(column, row)) return false;
    const int i = index(column, row);
    if (number_[i] == 0) {
        occupied_[i] = false;  // a second hit on an emptied cell changes nothing
        return false;
    }
    // A block at 1 drops to 0 here but stays occupied as a plain block; it takes one more hit to
    // empty it.
    --number_[i];
    return true;
}

std::optional<BKDrop> BKGrid::drop(int type, int column, int row) {
    // Testing the whole shape before the first write keeps a refused drop from leaving half a
    // piece behind.
    if (!canPlaceAt(type, column, row)) return std::nullopt;
    BKDrop result;
    for (const auto& m : maskOf(type)) {
        const BKCell cell{column + m.column, row - m.row};
        setBlock(cell.column, cell.row);
        result.placed.push_back(cell);
        // A line becomes full on the last of its cells to land, so it enters the list once per
        // drop. A cell where two full lines cross is listed once for each.
        for (const auto& p : lineTest(cell.column, cell.row)) result.cleared.push_back(p);
    }
    // The hits wait until the whole piece is down; emptying cells earlier could break a line that
    // a later cell completes. A cell listed twice takes two hits.
    for (const auto& p : result.cleared)
        if (hit(p.column, p.row)) ++result.numberedHits;
    // Each full column, row or box adds nine entries, repeats included, so 18 entries mean 2
    // lines.
    result.lines = static_cast<int>(result.cleared.size()) / kBoardSize;
    result.points = dropPoints(result.lines, static_cast<int>(result.placed.size()));
    result.tickInterval = result.lines > 0 ? 0.01 : 0.1;
    return result;
}

std::ostream& operator<<(std::ostream& os, const BKGrid& board) {
    os << "\n";
    // Row 0 is the bottom of the board, so the top row is printed first.
    for (int row = kBoardSize - 1; row >= 0; --row) {
        for (int column = 0; column < kBoardSize; ++column) {
            if (!board.isOccupied(column, row))
                os << '.';
            else if (board.number(column, row) > 0)
                os << board.number(column, row);
            else
                os << '#';
        }
        os << "\n";
    }
    return os;
}

int dropPoints(int lines, int pieceCells) {
    // One line gives 20 points, two give 52; without a line a four-cell piece gives 4.
    return lines > 0 ? 32 * lines - 12 : pieceCells;
}

int drawPiece(const Random& random, BKCutoffs cutoffs) {
    // The cutoffs are inclusive: with 499, 749 and 899 the bands take 500, 250, 150 and 100 of the
    // 1000 values.
    const uint32_t r = random() % 1000;
    int index;
    if (r <= static_cast<uint32_t>(cutoffs.a))
        index = static_cast<int>(random() % 13);
    else if (r <= static_cast<uint32_t>(cutoffs.b))
        index = 13 + static_cast<int>(random() % 10);
    else if (r <= static_cast<uint32_t>(cutoffs.c))
        index = 24 + static_cast<int>(random() % 13);
    else
        index = 37 + static_cast<int>(random() & 3);
    return kBlock[index];
}

void BKTicker::add(int points, double interval) {
    // Points still owed from an earlier drop stay in the sum, but they are now paid at the new
    // interval and after a fresh delay.
    owed_ += points > 0 ? points : 0;
    interval_ = interval;
    untilNext_ = kDelay;
}

int BKTicker::advance(double seconds) {
    int due = 0;
    double left = seconds;
    // The small tolerance keeps rounding in the repeated subtraction from pushing a point to the
    // next call. After add(4, 0.1), advance(0.65) pays one point at 0.5 s and one at 0.6 s.
    while (owed_ > 0 && left + 1e-9 >= untilNext_) {
        left -= untilNext_;
        untilNext_ = interval_;
        --owed_;
        ++due;
    }
    // Time left over counts towards the next point: in that example about 0.05 s of the next 0.1 s
    // has passed. With nothing owed it is dropped, as add sets the wait anew.
    if (owed_ > 0) untilNext_ -= left;
    return due;
}

int BKTicker::flush() {
    const int due = owed_;
    owed_ = 0;
    return due;
}

}  // namespace block
