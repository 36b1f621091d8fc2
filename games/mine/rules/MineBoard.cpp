/*
 * Holds the rules of the mine sweeping board and reports each move as a MineOutcome. A tap or long
 * press first passes begin, which starts the clock or refuses a finished board, then changes cells
 * through setState, and ends in finish, which tidies the change list and tests for a win. Cells
 * lie row by row in one vector, with row 0 at the bottom of the board. The flag count is the
 * number of flags still to place, so it moves against each flag set or taken back.
 */
#include "games/mine/rules/MineBoard.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

#include "data/MineTables.h"

namespace mine {

namespace {

constexpr const char* kFlagSound = "mine_flag.mp3";
constexpr const char* kDigSound = "mine_dig.mp3";
constexpr const char* kBombSound = "mine_bomb.mp3";

// Pads with zeros to three digits, 7 to "007", but does not shorten longer numbers; the callers
// limit the range.
std::string threeDigits(std::int32_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3d", n);
    return text;
}

}  // namespace

bool MineCellState::isSelectRight() const {
    return isBomb ? selectType == kCellFlag : selectType != kCellNormal;
}

// The mine limit uses rows_ and cols_, which are declared, and so initialised, before it. A 9 x 9
// board asked for 100 mines gets 80.
MineBoard::MineBoard(std::int32_t rows, std::int32_t cols, std::int32_t mines)
    : rows_(std::max(rows, 1)),
      cols_(std::max(cols, 1)),
      mines_(std::clamp(mines, 0, rows_ * cols_ - 1)),
      cells_(static_cast<std::size_t>(rows_ * cols_)),
      flagCount_(mines_) {}

MineBoard MineBoard::fromRows(const std::vector<std::string>& topFirst) {
    const auto rows = static_cast<std::int32_t>(topFirst.size());
    std::int32_t cols = 0;
    std::int32_t mines = 0;
    for (const auto& line : topFirst) {
        // The widest line sets the columns; cells beyond the end of a shorter line stay free.
        cols = std::max(cols, static_cast<std::int32_t>(line.size()));
        mines += static_cast<std::int32_t>(std::count(line.begin(), line.end(), '*'));
    }
    MineBoard board(rows, cols, mines);
    for (std::int32_t r = 0; r < rows; ++r) {
        const auto& line = topFirst[static_cast<std::size_t>(rows - 1 - r)];
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(line.size()); ++c)
            board.cells_[static_cast<std::size_t>(board.index(r, c))].isBomb =
                line[static_cast<std::size_t>(c)] == '*';
    }
    // A fixture with every cell a mine was clamped; the counts follow the cells.
    board.mines_ = mines;
    board.flagCount_ = mines;
    return board;
}

void MineBoard::placeBombs(MineRandom& random, std::uint32_t seconds) {
    const std::int32_t count = rows_ * cols_;
    // Column-major numbering: position k is row k mod rows, column k div rows.
    auto at = [this](std::int32_t k) -> MineCellState& {
        // With 9 rows, position 10 is row 1, column 1. The numbering decides which cells a given
        // run of random numbers swaps, so changing it changes the boards.
        return cells_[static_cast<std::size_t>(index(k % rows_, k / rows_))];
    };
    // Every cell is written, so mines from an earlier placement are cleared too.
    for (std::int32_t k = 0; k < count; ++k) at(k).isBomb = k < mines_;
    random.seed(seconds);
    for (std::int32_t i = count - 1; i >= 1; --i) {
        // j falls in 0 .. i, so a position may also swap with itself. Swaps only move mines, and
        // their number stays the same.
        const auto j = static_cast<std::int32_t>(random.next() % static_cast<std::uint32_t>(i + 1));
        std::swap(at(i).isBomb, at(j).isBomb);
    }
}

bool MineBoard::contains(std::int32_t row, std::int32_t col) const {
    return row >= 0 && row < rows_ && col >= 0 && col < cols_;
}

std::int32_t MineBoard::bombsAround(std::int32_t row, std::int32_t col) const {
    std::int32_t n = 0;
    for (const auto& offset : nearPos) {
        const std::int32_t r = row + offset[0];
        const std::int32_t c = col + offset[1];
        // The bounds test must come first, because an index alone does not show a column off the
        // board: on 9 columns, row 1, column -1 gives index 8, the far end of row 0.
        if (contains(r, c) && cell(r, c).isBomb) ++n;
    }
    return n;
}

bool MineBoard::isComplete() const {
    return std::all_of(cells_.begin(), cells_.end(), [](const MineCellState& cell) {
        // isSelectRight accepts the question look on a free cell, yet such a cell is still
        // unopened, so it is ruled out separately.
        return cell.selectType != kCellNormal && cell.selectType != kCellQuestion &&
               cell.isSelectRight();
    });
}

void MineBoard::setState(std::int32_t i, CellSelectType type, std::vector<std::int32_t>& changed) {
    auto& cell = cells_[static_cast<std::size_t>(i)];
    // A cell already in that state is not reported, so the list names real changes only.
    if (cell.selectType == type) return;
    cell.selectType = type;
    changed.push_back(i);
}

bool MineBoard::begin(MineOutcome& outcome) {
    if (gameState_ == kGameWon || gameState_ == kGameLost) return false;
    if (gameState_ == kGameReady) {
        gameState_ = kGamePlaying;
        outcome.clockStarted = true;
    }
    return true;
}

void MineBoard::finish(MineOutcome& outcome) {
    // A cell can change twice in one move, and unique drops only neighbouring duplicates, so the
    // list is sorted first: 2 4 7 4 becomes 2 4 7.
    std::sort(outcome.changed.begin(), outcome.changed.end());
    outcome.changed.erase(std::unique(outcome.changed.begin(), outcome.changed.end()),
                          outcome.changed.end());
    // A lost board is no longer playing here, so it cannot also be won.
    if (gameState_ == kGamePlaying && isComplete()) {
        gameState_ = kGameWon;
        outcome.won = true;
    }
}

MineOutcome MineBoard::tap(std::int32_t i) {
    MineOutcome outcome;
    if (i < 0 || i >= rows_ * cols_) return outcome;
    const auto& cell = cells_[static_cast<std::size_t>(i)];
    // A copy, because setState writes to the same cell that the reference shows.
    const CellSelectType type = cell.selectType;
    // With flag mode off, open and flagged cells ignore the tap before anything happens.
    if (gameState_ != kGameWon && gameState_ != kGameLost && !isFlagMode_ &&
        (type == kCellOpen || type == kCellNumber || type == kCellFlag)) {
        if (gameState_ == kGameReady) {
            gameState_ = kGamePlaying;
            outcome.clockStarted = true;
        }
        return outcome;
    }
    if (!begin(outcome)) return outcome;
    outcome.handled = true;
    if (isFlagMode_) {
        outcome.sound = kFlagSound;
        outcome.face = 1;
        // In flag mode an unflagged, unopened cell wears the question look, so taking a flag off
        // returns to that and not to kCellNormal. Tapping an opened cell, or flagging with no
        // flags left, still gives the sound and the face but changes nothing.
        if (type == kCellFlag) {
            setState(i, kCellQuestion, outcome.changed);
            ++flagCount_;
        } else if (flagCount_ >= 1 && type == kCellQuestion) {
            setState(i, kCellFlag, outcome.changed);
            outcome.poppedCell = i;
            --flagCount_;
        }
    } else if (cell.isBomb) {
        outcome.face = 3;
        lose(i, outcome);
    } else {
        outcome.sound = kDigSound;
        outcome.face = 1;
        // The index splits back into row and column: 20 on 9 columns is row 2, column 2.
        explore(i / cols_, i % cols_, outcome.changed);
    }
    finish(outcome);
    return outcome;
}

MineOutcome MineBoard::longPress(std::int32_t i) {
    MineOutcome outcome;
    if (i < 0 || i >= rows_ * cols_) return outcome;
    if (!begin(outcome)) return outcome;
    outcome.handled = true;
    outcome.face = 1;
    // In flag mode a long press starts the clock and sets the face, but leaves the cells alone.
    if (!isFlagMode_) {
        const CellSelectType type = cells_[static_cast<std::size_t>(i)].selectType;
        if (type == kCellFlag) {
            outcome.sound = kFlagSound;
            setState(i, kCellNormal, outcome.changed);
            ++flagCount_;
        } else if (type == kCellNormal && flagCount_ >= 1) {
            outcome.sound = kFlagSound;
            setState(i, kCellFlag, outcome.changed);
            outcome.poppedCell = i;
            --flagCount_;
        }
    }
    // Placing the last flag can complete the board, so a long press can win as well.
    finish(outcome);
    return outcome;
}

// Flags and opened cells keep their state. The game state is neither tested nor changed, so
// switching on a ready board does not start the clock.
std::vector<std::int32_t> MineBoard::toggleFlagMode() {
    isFlagMode_ = !isFlagMode_;
    const CellSelectType from = isFlagMode_ ? kCellNormal : kCellQuestion;
    const CellSelectType to = isFlagMode_ ? kCellQuestion : kCellNormal;
    std::vector<std::int32_t> changed;
    for (std::int32_t i = 0; i < rows_ * cols_; ++i)
        if (cells_[static_cast<std::size_t>(i)].selectType == from) setState(i, to, changed);
    return changed;
}

void MineBoard::tickSecond() {
    if (gameState_ == kGamePlaying) ++timeCount_;
}

void MineBoard::explore(std::int32_t row, std::int32_t col, std::vector<std::int32_t>& changed) {
    // Only the final board is seen, so a stack stands in for the depth-first recursion (a
    // 30 x 24 open board would otherwise recurse 720 deep).
    std::vector<std::int32_t> pending{index(row, col)};
    while (!pending.empty()) {
        const std::int32_t i = pending.back();
        pending.pop_back();
        auto& cell = cells_[static_cast<std::size_t>(i)];
        // The same cell may be pushed by several neighbours; the later copies end here. Flagged
        // cells stay closed and stop the spread.
        if (cell.selectType == kCellOpen || cell.selectType == kCellNumber ||
            cell.selectType == kCellFlag)
            continue;
        const std::int32_t r = i / cols_;
        const std::int32_t c = i % cols_;
        const std::int32_t n = bombsAround(r, c);
        // A numbered cell does not pass the opening on. Neighbours are pushed only from cells with
        // no mine around, so the spread never reaches a mine; the first cell must be free, which
        // tap has checked.
        if (n > 0) {
            cell.number = n;
            setState(i, kCellNumber, changed);
            continue;
        }
        setState(i, kCellOpen, changed);
        for (const auto& offset : nearPos)
            if (contains(r + offset[0], c + offset[1]))
                pending.push_back(index(r + offset[0], c + offset[1]));
    }
}

// Turns over every mine, flagged or not, and marks flags on free cells as wrong. It runs only with
// flag mode off, when no cell has the question look.
void MineBoard::lose(std::int32_t tapped, MineOutcome& outcome) {
    outcome.sound = kBombSound;
    for (std::int32_t i = 0; i < rows_ * cols_; ++i) {
        const auto& cell = cells_[static_cast<std::size_t>(i)];
        if (cell.isBomb && (cell.selectType == kCellNormal || cell.selectType == kCellFlag))
            setState(i, kCellBomb, outcome.changed);
        else if (!cell.isBomb && cell.selectType == kCellFlag)
            setState(i, kCellWrongFlag, outcome.changed);
    }
    // The loop has already turned the tapped mine into kCellBomb; this replaces it, and the index
    // it adds a second time is dropped in finish.
    setState(tapped, kCellBombClicked, outcome.changed);
    gameState_ = kGameLost;
    outcome.lost = true;
}

std::string MineBoard::counterText() const {
    // With 10 mines and 3 flags placed the text is "007".
    return threeDigits(std::clamp(flagCount_, 0, mines_));
}

std::string MineBoard::timeText() const {
    return threeDigits(std::min(timeCount_, 999));
}

std::ostream& operator<<(std::ostream& out, const MineCellState& cell) {
    return out << "{state " << static_cast<int>(cell.selectType) << (cell.isBomb ? " mine" : "")
               << (cell.selectType == kCellNumber ? " n" + std::to_string(cell.number) : "") << "}";
}

std::ostream& operator<<(std::ostream& out, const MineOutcome& o) {
    out << "{handled " << o.handled << " clock " << o.clockStarted << " sound '" << o.sound
        << "' face " << o.face << " pop " << o.poppedCell << " won " << o.won << " lost " << o.lost
        << " changed [";
    for (std::size_t k = 0; k < o.changed.size(); ++k) out << (k ? " " : "") << o.changed[k];
    return out << "]}";
}

std::ostream& operator<<(std::ostream& out, const MineBoard& board) {
    out << "\n"
        << board.rows() << "x" << board.cols() << " mines " << board.mines() << " flags left "
        << board.flagCount() << " time " << board.timeCount() << " state "
        << static_cast<int>(board.gameState()) << (board.isFlagMode() ? " flag mode" : "") << "\n";
    // Row 0 is the bottom one, so printing runs from the last row down.
    for (std::int32_t r = board.rows() - 1; r >= 0; --r) {
        for (std::int32_t c = 0; c < board.cols(); ++c) {
            const auto& cell = board.cell(r, c);
            char ch = '#';
            switch (cell.selectType) {
                case kCellNormal:
                    ch = cell.isBomb ? 'm' : '#';
                    break;
                case kCellOpen:
                    ch = '.';
                    break;
                case kCellNumber:
                    // One digit is enough, as a cell has at most eight neighbours.
                    ch = static_cast<char>('0' + cell.number);
                    break;
                case kCellFlag:
                    ch = cell.isBomb ? 'f' : 'F';
                    break;
                case kCellWrongFlag:
                    ch = 'X';
                    break;
                case kCellBomb:
                    ch = '*';
                    break;
                case kCellBombClicked:
                    ch = '@';
                    break;
                case kCellQuestion:
                    ch = cell.isBomb ? 'q' : '?';
                    break;
            }
            out << ch;
        }
        out << "\n";
    }
    return out;
}

}  // namespace mine
