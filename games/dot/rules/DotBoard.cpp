/*
 * Plays out a turn on a grid whose row 0 is the bottom. The code and the id of a piece travel
 * together through two parallel grids, while ice belongs to the cell and stays when pieces fall.
 * The id lists hold no positions, so a fall needs no list update, but a change of kind or a
 * removal does. clear() leaves empty cells behind, settle() then closes them, and hasPair() tells
 * whether reshuffle() is due. Each step appends its events in the order they happen, and they pile
 * up until clearEvents().
 */
#include "games/dot/rules/DotBoard.h"

#include <algorithm>

namespace dot {

namespace {

// Neighbours in the order the game looks at them: up, down, right, left.
constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Tries of random rearrangement before a pair is placed on purpose.
constexpr int kShuffleTries = 64;

}  // namespace

// Starts from a fresh board, which also drops the report callback, old events and the id counter;
// a report set before this call is lost, so setReport belongs after it.
bool DotBoard::setUp(const DotLevelSpec& spec, DotRandom random) {
    *this = DotBoard{};
    random_ = std::move(random);
    rows_ = std::clamp(spec.rows, 0, kDotSide);
    cols_ = std::clamp(spec.cols, 0, kDotSide);
    // At least one type keeps typeArray_[typeCount_ - 1] in range. With types 1, 2, 3, 6 the count
    // is 4 and random set-up dots draw from the first 3.
    typeCount_ = std::clamp(spec.typeCount, 1, 6);
    typeArray_ = spec.typeArray();
    anchorLimit_ = spec.sink;
    // A random dot of the set-up is never an anchor.
    const int colours = typeCount_ - (typeArray_[typeCount_ - 1] == 6 && typeCount_ > 1 ? 1 : 0);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            // 0 asks for a random colour and 1 to 5 name one. A value that no branch takes leaves
            // the cell empty.
            const int v = spec.layout[r][c];
            if (v >= 0 && v <= 5) {
                place(r, c, v != 0 ? v : typeArray_[random_() % static_cast<unsigned>(colours)]);
            } else if (v == kLayoutBlank) {
                cells_[r][c] = kCellBlank;
            } else if (v == kLayoutAnchor || v == kLayoutFire || v == kLayoutBlock) {
                place(r, c, v);
            }
            // Tested after the cell is filled, because only a cell with a piece other than a block
            // gets ice.
            if (spec.ice[r][c] == 1 && cells_[r][c] != kCellBlank && cells_[r][c] != kCellBlock &&
                cells_[r][c] != kCellEmpty)
                ice_[r][c] = 3;
        }
    }
    if (hasPair()) return true;
    return reshuffle();
}

// The grids have one row and column more than kDotSide, and cells past rows_ and cols_ are never
// written, so a probe just over the edge reads 0 as well.
int DotBoard::code(int row, int col) const {
    return row >= 0 && col >= 0 && row <= kDotSide && col <= kDotSide ? cells_[row][col] : 0;
}

int DotBoard::pieceId(int row, int col) const {
    return row >= 0 && col >= 0 && row <= kDotSide && col <= kDotSide ? ids_[row][col] : 0;
}

int DotBoard::ice(int row, int col) const {
    return row >= 0 && col >= 0 && row <= kDotSide && col <= kDotSide ? ice_[row][col] : 0;
}

// Scans the whole board. The test for a positive code keeps id 0, which empty and blank cells
// carry, from matching.
DotCell DotBoard::find(int id) const {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (ids_[r][c] == id && cells_[r][c] > 0) return {r, c};
    return {-1, -1};
}

// Expects an empty cell: an id already there would stay in its list. It writes no event, so
// refill() adds its own and the set-up stays silent.
int DotBoard::place(int row, int col, int type) {
    const int id = nextId_++;
    cells_[row][col] = type;
    ids_[row][col] = id;
    if (isColour(type)) dotList_.push_back(id);
    if (type == kCellFire) fireList_.push_back(id);
    if (type == kCellBlock) blockList_.push_back(id);
    if (type == kCellAnchor) ++anchorCount_;
    return id;
}

// An id that is not in the list changes nothing, which lets remove() try all three lists without
// asking what the piece was.
void DotBoard::eraseFrom(std::vector<int>& list, int id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

bool DotBoard::linkable(DotCell a, DotCell b) const {
    const int distance = std::abs(a.row - b.row) + std::abs(a.col - b.col);
    return distance == 1 && inside(a.row, a.col) && inside(b.row, b.col) &&
           isColour(code(a.row, a.col)) && code(a.row, a.col) == code(b.row, b.col);
}

std::vector<DotCell> DotBoard::dotsOfType(int type) const {
    std::vector<DotCell> cells;
    for (int id : dotList_) {
        const DotCell cell = find(id);
        if (cell.row >= 0 && code(cell.row, cell.col) == type) cells.push_back(cell);
    }
    return cells;
}

// Cells that are outside, empty, blank or repeated are dropped first. Neighbours are searched from
// the given cells only, so a joined fire does not pull in the next fire. Three linked dots with
// one fire touching two of them give pieces 4, fires 1 and a report of 3.
DotBoard::Cleared DotBoard::clear(const std::vector<DotCell>& cells, int kind) {
    std::vector<DotCell> list;
    for (const DotCell& cell : cells)
        if (inside(cell.row, cell.col) && code(cell.row, cell.col) > 0 &&
            std::find(list.begin(), list.end(), cell) == list.end())
            list.push_back(cell);
    // Fires first and then blocks next to any cleared piece join it.
    std::vector<DotCell> fires;
    std::vector<DotCell> blocks;
    for (const DotCell& cell : list) {
        for (const auto& step : kSteps) {
            const DotCell next{cell.row + step[0], cell.col + step[1]};
            if (!inside(next.row, next.col)) continue;
            const int v = code(next.row, next.col);
            auto& joined = v == kCellFire ? fires : blocks;
            if ((v == kCellFire || v == kCellBlock) &&
                std::find(list.begin(), list.end(), next) == list.end() &&
                std::find(joined.begin(), joined.end(), next) == joined.end())
                joined.push_back(next);
        }
    }
    Cleared cleared;
    cleared.fires = static_cast<int>(fires.size());
    cleared.blocks = static_cast<int>(blocks.size());
    list.insert(list.end(), fires.begin(), fires.end());
    list.insert(list.end(), blocks.begin(), blocks.end());
    cleared.pieces = static_cast<int>(list.size());
    if (cleared.pieces == 0) return cleared;
    // The report goes out before anything is removed, so the callback still sees the full board,
    // and it comes ahead of the ice reports.
    if (report_) report_(cleared.pieces - cleared.fires - cleared.blocks, kind);
    for (const DotCell& cell : list) {
        // Ice first, so its event stands before the Removed event of the same cell. A cell is in
        // the list once and takes one hit per clear.
        hitIce(cell);
        remove(cell);
    }
    return cleared;
}

void DotBoard::remove(DotCell cell) {
    // Code and id are read before the cell is wiped, since the event needs both.
    const int v = cells_[cell.row][cell.col];
    const int id = ids_[cell.row][cell.col];
    eraseFrom(dotList_, id);
    eraseFrom(fireList_, id);
    eraseFrom(blockList_, id);
    if (v == kCellAnchor) --anchorCount_;
    cells_[cell.row][cell.col] = kCellEmpty;
    ids_[cell.row][cell.col] = 0;
    events_.push_back({DotEvent::Kind::Removed, id, cell.row, cell.col, cell.row, v});
}

// Fresh ice of 3 cracks to 2, then to 1, and the third hit breaks it. Only the break is reported
// to the targets.
void DotBoard::hitIce(DotCell cell) {
    int& strength = ice_[cell.row][cell.col];
    if (strength < 1) return;
    --strength;
    if (strength > 0) {
        events_.push_back({DotEvent::Kind::IceCracked, 0, cell.row, cell.col, cell.row, strength});
        return;
    }
    events_.push_back({DotEvent::Kind::IceBroken, 0, cell.row, cell.col, cell.row, 0});
    if (report_) report_(1, kKindIce);
}

// Pulls pieces down into empty cells, one move per Fell event, so a dot that drops three rows one
// at a time leaves three events.
void DotBoard::gravity() {
    if (rows_ < 2) return;
    // The scan runs upwards, so a piece pulled into row 1 may have an empty row 0 already passed.
    // Starting again lets it fall on.
    bool restart = true;
    while (restart) {
        restart = false;
        for (int r = 0; r <= rows_ - 2 && !restart; ++r) {
            for (int c = 0; c < cols_ && !restart; ++c) {
                if (cells_[r][c] != kCellEmpty) continue;
                const int above = cells_[r + 1][c];
                // An empty cell above has nothing to give yet, and a block holds itself and what
                // stands on it.
                if (above == kCellEmpty || above == kCellBlock) continue;
                int source = r + 1;
                if (above == kCellBlank) {
                    // Across the blanks in one move, from the first cell that is not a blank.
                    source = r + 2;
                    while (source <= rows_ - 2 && cells_[source][c] == kCellBlank) ++source;
                    // The range test comes first: with 6 rows, an empty row 4 under a blank row 5
                    // gives source 6, above the board, and nothing falls.
                    if (source > rows_ - 1 || !falls(cells_[source][c])) continue;
                } else if (!falls(above)) {
                    continue;
                }
                cells_[r][c] = cells_[source][c];
                ids_[r][c] = ids_[source][c];
                cells_[source][c] = kCellEmpty;
                ids_[source][c] = 0;
                events_.push_back({DotEvent::Kind::Fell, ids_[r][c], r, c, source, cells_[r][c]});
                // A one-cell drop starts the scan again; a drop across blanks goes on.
                restart = source == r + 1;
            }
        }
    }
}

// Fills from the top row down and draws one random value per filled cell, so the same source on
// the same board gives the same pieces.
void DotBoard::refill() {
    const bool anchorType = typeArray_[typeCount_ - 1] == 6;
    for (int r = rows_ - 1; r >= 0; --r) {
        for (int c = 0; c < cols_; ++c) {
            if (cells_[r][c] != kCellEmpty) continue;
            bool underBlock = false;
            // A block anywhere higher in the column shuts out new pieces, and the cell stays empty
            // until that block is gone.
            for (int above = r; above < rows_; ++above)
                underBlock = underBlock || cells_[above][c] == kCellBlock;
            if (underBlock) continue;
            const std::uint32_t k = random_ ? random_() : 0;
            int type;
            if (anchorLimit_ > 0) {
                // The last entry of typeArray_ can be drawn only in the top row and below the
                // limit. place() raises anchorCount_ at once, so the next cell sees the new count.
                const bool mayAnchor = anchorCount_ < anchorLimit_ && r == rows_ - 1;
                const int span = mayAnchor ? typeCount_ : std::max(typeCount_ - 1, 1);
                type = typeArray_[k % static_cast<unsigned>(span)];
            } else {
                // With no anchor limit, an anchor entry is left out of the draw. Types 1, 2, 3, 6
                // give span 3, so k = 7 picks index 1, colour 2.
                const int span =
                    typeCount_ == 6 || (anchorType && typeCount_ > 1) ? typeCount_ - 1 : typeCount_;
                type = typeArray_[k % static_cast<unsigned>(span)];
            }
            if (type < 1 || type > 6) type = typeArray_[0];
            const int id = place(r, c, type);
            // The start row is rows_, one above the top row.
            events_.push_back({DotEvent::Kind::Spawned, id, r, c, rows_, type});
        }
    }
}

// Takes out one anchor per call, since the column must settle before the next is looked for. Up to
// two blanks at the bottom are skipped: with rows 0 and 1 blank, an anchor leaves from row 2.
bool DotBoard::anchorLeaves() {
    for (int c = 0; c < cols_; ++c) {
        int r = 0;
        while (r < 2 && r < rows_ && cells_[r][c] == kCellBlank) ++r;
        if (r >= rows_ || cells_[r][c] != kCellAnchor) continue;
        const int id = ids_[r][c];
        --anchorCount_;
        cells_[r][c] = kCellEmpty;
        ids_[r][c] = 0;
        events_.push_back({DotEvent::Kind::AnchorLeft, id, r, c, r, kCellAnchor});
        if (report_) report_(1, kKindAnchor);
        return true;
    }
    return false;
}

// Gravity has to run before the refill; the other way round, new pieces would fill the gaps and
// the old ones would never come down.
int DotBoard::settle() {
    gravity();
    refill();
    int left = 0;
    while (anchorLeaves()) {
        ++left;
        gravity();
        refill();
    }
    return left;
}

// The burnt dot keeps its id and only changes code and list, so a drawn piece can be followed
// through the change.
bool DotBoard::spreadFire() {
    for (int id : fireList_) {
        const DotCell fire = find(id);
        if (fire.row < 0) continue;
        for (const auto& step : kSteps) {
            const int r = fire.row + step[0];
            const int c = fire.col + step[1];
            if (!inside(r, c) || !isColour(cells_[r][c])) continue;
            const int burnt = ids_[r][c];
            cells_[r][c] = kCellFire;
            eraseFrom(dotList_, burnt);
            // This may move the storage of the list being looped over, so the function must return
            // without another turn of the loop.
            fireList_.push_back(burnt);
            events_.push_back({DotEvent::Kind::FireSpread, burnt, r, c, r, kCellFire});
            return true;
        }
    }
    return false;
}

// Looking up and right is enough, as each pair is seen from its lower or left cell.
bool DotBoard::hasPair() const {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            const int v = cells_[r][c];
            if (!isColour(v)) continue;
            if ((r + 1 < rows_ && cells_[r + 1][c] == v) ||
                (c + 1 < cols_ && cells_[r][c + 1] == v))
                return true;
        }
    }
    return false;
}

// Needs two colour cells side by side and two dots of one colour. Five dots of five colours fail
// however they lie. Colours index the counts directly, so slot 0 stays 0.
bool DotBoard::pairPossible() const {
    std::array<int, 6> perColour{};
    bool neighbours = false;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (!isColour(cells_[r][c])) continue;
            ++perColour[cells_[r][c]];
            if ((r + 1 < rows_ && isColour(cells_[r + 1][c])) ||
                (c + 1 < cols_ && isColour(cells_[r][c + 1])))
                neighbours = true;
        }
    }
    return neighbours && *std::max_element(perColour.begin(), perColour.end()) >= 2;
}

// Deals the colour dots out again over the same cells; anchors, fires, blocks and ice stay. It
// needs a random source, which reshuffle() checks. An empty list skips the loop, so there is no
// modulo by zero.
void DotBoard::shuffleOnce() {
    const auto n = static_cast<std::uint32_t>(dotList_.size());
    for (std::uint32_t i = 0; i < n; ++i) std::swap(dotList_[i], dotList_[random_() % n]);
    // Each colour cell in row order takes the next dot of the list.
    std::vector<std::pair<int, int>> pieces;  // id, type
    // All pieces are collected before a cell is written, because find() and the codes must still
    // show the old places.
    for (int id : dotList_) {
        const DotCell cell = find(id);
        pieces.emplace_back(id, cells_[cell.row][cell.col]);
    }
    size_t next = 0;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (!isColour(cells_[r][c]) || next >= pieces.size()) continue;
            ids_[r][c] = pieces[next].first;
            // Colour 3 becomes -103 and the last loop turns it back to 3; a blank, -1, lies above
            // the -100 limit and is left alone.
            cells_[r][c] = -100 - pieces[next].second;  // placed, kept apart from unplaced ones
            ++next;
        }
    }
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (cells_[r][c] <= -100) cells_[r][c] = -100 - cells_[r][c];
}

// Shuffles at least once when it has a random source, even if a pair is already there. When no
// pair is possible it leaves the board and the events untouched.
bool DotBoard::reshuffle() {
    if (!pairPossible()) return false;
    for (int tries = 0; tries < kShuffleTries && random_; ++tries) {
        shuffleOnce();
        if (hasPair()) break;
    }
    if (!hasPair()) {
        // Put two dots of one colour side by side on the first pair of neighbouring cells.
        DotCell a{-1, -1};
        DotCell b{-1, -1};
        for (int r = 0; r < rows_ && a.row < 0; ++r)
            for (int c = 0; c < cols_ && a.row < 0; ++c) {
                if (!isColour(cells_[r][c])) continue;
                if (r + 1 < rows_ && isColour(cells_[r + 1][c]))
                    a = {r, c}, b = {r + 1, c};
                else if (c + 1 < cols_ && isColour(cells_[r][c + 1]))
                    a = {r, c}, b = {r, c + 1};
            }
        // The cell a is valid here: pairPossible() found neighbouring colour cells, and shuffling
        // moves dots only among those cells.
        const int want = cells_[a.row][a.col];
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                if (!(DotCell{r, c} == a) && isColour(cells_[r][c]) && cells_[r][c] == want) {
                    // Code and id are swapped together so that each id keeps its colour.
                    std::swap(cells_[r][c], cells_[b.row][b.col]);
                    std::swap(ids_[r][c], ids_[b.row][b.col]);
                    r = rows_;
                    break;
                }
        if (!hasPair()) {
            // The first colour has one dot only: use a colour that has two.
            std::array<int, 6> perColour{};
            for (int r = 0; r < rows_; ++r)
                for (int c = 0; c < cols_; ++c)
                    if (isColour(cells_[r][c])) ++perColour[cells_[r][c]];
            // On a tie the lowest colour wins. pairPossible() made sure that the largest count is
            // at least 2.
            const int colour = static_cast<int>(
                std::max_element(perColour.begin(), perColour.end()) - perColour.begin());
            std::vector<DotCell> ofColour;
            for (int r = 0; r < rows_; ++r)
                for (int c = 0; c < cols_; ++c)
                    if (cells_[r][c] == colour) ofColour.push_back({r, c});
            for (DotCell target : {a, b}) {
                if (cells_[target.row][target.col] == colour) continue;
                for (DotCell& from : ofColour) {
                    // A dot already on a or b stays, or filling the second cell would empty the
                    // first.
                    if (from == a || from == b) continue;
                    std::swap(cells_[from.row][from.col], cells_[target.row][target.col]);
                    std::swap(ids_[from.row][from.col], ids_[target.row][target.col]);
                    from = target;
                    break;
                }
            }
        }
    }
    // The event names no dots, so its reader has to take the new places from the board.
    events_.push_back({DotEvent::Kind::Reshuffled, 0, 0, 0, 0, 0});
    return hasPair();
}

}  // namespace dot
