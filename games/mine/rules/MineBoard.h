#pragma once
// The mine sweeping board: cells, mines, flags, flag mode, the clock count and the game's
// state, with the tap, long press and flag-mode rules. The screen turns touches into these
// calls and the outcomes into pictures, sounds and overlays.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "games/mine/rules/MineRandom.h"

namespace mine {

enum CellSelectType : std::int32_t {
    kCellNormal = 0,
    kCellOpen = 1,
    kCellNumber = 2,
    kCellFlag = 3,
    kCellWrongFlag = 4,
    kCellBomb = 5,
    kCellBombClicked = 6,
    kCellQuestion = 7,
};

enum GameState : std::int32_t {
    kGameReady = 0,
    kGamePlaying = 1,
    kGameWon = 3,
    kGameLost = 4,
};

struct MineCellState {
    CellSelectType selectType = kCellNormal;
    bool isBomb = false;
    // Mines around, shown while the state is kCellNumber.
    std::int32_t number = 0;

    // A mine is right when flagged, any other cell when no longer untouched.
    bool isSelectRight() const;
    bool operator==(const MineCellState&) const = default;
};

// What one tap or long press did, for the screen to show.
struct MineOutcome {
    // False when the touch was ignored outright (board over, or a tap on an open or flagged
    // cell with flag mode off): no sound, no face, no counter update.
    bool handled = false;
    // The board went from ready to playing: the screen starts its one-second clock.
    bool clockStarted = false;
    // Sound file to play, empty for none.
    std::string sound;
    // Face kind to show after the click face: 1 waiting, 3 lost; 0 for no face change. A win
    // shows the win face on top (see won).
    std::int32_t face = 0;
    // A flag was just placed on this cell: the screen raises and pops it; -1 for none.
    std::int32_t poppedCell = -1;
    bool won = false;
    bool lost = false;
    // Cells whose state changed, in index order.
    std::vector<std::int32_t> changed;

    bool operator==(const MineOutcome&) const = default;
};

class MineBoard {
  public:
    // A board of rows x cols without mines. The count is kept below the number of cells
    // (and at least 0) so a placement always has a free cell to keep; rows and cols at least 1.
    MineBoard(std::int32_t rows, std::int32_t cols, std::int32_t mines);

    // A fixture board: one string per row, TOP row first, '*' a mine, anything else free.
    static MineBoard fromRows(const std::vector<std::string>& topFirst);

    // Column-major positions 0 .. mines - 1 get the mines, then a Fisher-Yates shuffle from
    // the last position down, seeded with the time in whole seconds.
    void placeBombs(MineRandom& random, std::uint32_t seconds);

    MineOutcome tap(std::int32_t index);
    MineOutcome longPress(std::int32_t index);
    // Flag mode on turns every untouched cell into the question look, off turns them back.
    // Returns the cells that changed.
    std::vector<std::int32_t> toggleFlagMode();
    // One second of the clock; counts only while playing.
    void tickSecond();

    // Mines among the on-board neighbours of a cell.
    std::int32_t bombsAround(std::int32_t row, std::int32_t col) const;
    // No cell untouched and every mine flagged.
    bool isComplete() const;

    // "%.3d" of the flags left, kept within 0 .. mines.
    std::string counterText() const;
    // "%.3d" of the seconds, at most 999 (the count itself goes on).
    std::string timeText() const;

    std::int32_t rows() const { return rows_; }
    std::int32_t cols() const { return cols_; }
    std::int32_t mines() const { return mines_; }
    std::int32_t flagCount() const { return flagCount_; }
    std::int32_t timeCount() const { return timeCount_; }
    bool isFlagMode() const { return isFlagMode_; }
    GameState gameState() const { return gameState_; }
    std::int32_t index(std::int32_t row, std::int32_t col) const { return row * cols_ + col; }
    bool contains(std::int32_t row, std::int32_t col) const;
    const MineCellState& cell(std::int32_t index) const { return cells_.at(index); }
    const MineCellState& cell(std::int32_t row, std::int32_t col) const {
        return cells_.at(index(row, col));
    }
    const std::vector<MineCellState>& cells() const { return cells_; }

    bool operator==(const MineBoard&) const = default;

  private:
    // Starts the clock on a ready board; false when the board is over.
    bool begin(MineOutcome& outcome);
    void explore(std::int32_t row, std::int32_t col, std::vector<std::int32_t>& changed);
    void lose(std::int32_t index, MineOutcome& outcome);
    void finish(MineOutcome& outcome);
    void setState(std::int32_t index, CellSelectType type, std::vector<std::int32_t>& changed);

    std::int32_t rows_;
    std::int32_t cols_;
    std::int32_t mines_;
    std::vector<MineCellState> cells_;
    std::int32_t flagCount_;
    std::int32_t timeCount_ = 0;
    bool isFlagMode_ = false;
    GameState gameState_ = kGameReady;
};

std::ostream& operator<<(std::ostream& out, const MineCellState& cell);
std::ostream& operator<<(std::ostream& out, const MineOutcome& outcome);
// The board top row first: '#' untouched, '.' open, digit, 'F' flag, 'X' wrong flag, '*' mine
// shown, '@' the tapped mine, '?' question look; untouched/flagged/question mines as 'm'/'f'/'q'.
std::ostream& operator<<(std::ostream& out, const MineBoard& board);

}  // namespace mine
