#pragma once
// The sudoku game without drawing: the 81 cells with their digits, pencil marks and the three
// kinds of colouring (cell tint, digit colour, conflict marker), the selection, pen mode, the
// hint, the clock and the win. The colouring is kept cell by cell and changed only by the
// operations that change it, as the player sees it: switching the marking off leaves what is
// shown until the next operation that repaints with the marking on.
//
// The play screen forwards its touches and buttons here and mirrors the cells on its sprites.
// What lives outside the board (the marking switch, coins, sounds, ads, best times and the
// open level in the model and the settings store) is reached through `SDServices`.

#include <array>
#include <cstdint>
#include <string>

#include "games/sudoku/rules/SDMap.h"

namespace sudoku {

enum class SDTint { Plain, Peer, Same };       // white, (220,220,220), (210,250,170)
enum class SDDigitColour { Dark, Blue, Red };  // given or hinted, player's, repeated
enum class SDHintResult { NeedAd, NoSelection, Filled };

inline constexpr int kSDHintCost = 2;

struct SDCellState {
    bool isEditable = true;
    bool hasPlayerValue = false;
    int column = -1;
    int row = -1;
    int answer = 0;
    int value = 0;
    std::uint16_t marks = 0;  // bit d set: pencil mark d (1..9)
    bool markerVisible = false;
    SDTint tint = SDTint::Plain;
    SDDigitColour digitColour = SDDigitColour::Dark;

    bool hasMark(int digit) const { return (marks >> digit) & 1u; }
};

class SDServices {
  public:
    virtual ~SDServices() = default;
    virtual bool marking() const = 0;  // `isSDMark`
    virtual int coins() const = 0;
    virtual void addCoins(int amount) = 0;  // the reward handler's path, also for spending
    virtual void playEffect(const char* file) = 0;
    virtual void requestRewardedAd() = 0;
    // The best time of a level (0: none yet) and the highest open level, written through to
    // the settings store at once.
    virtual int bestTime(int level) const = 0;
    virtual void writeBestTime(int level, int seconds) = 0;
    virtual int openLevel() const = 0;
    virtual void writeOpenLevel(int level) = 0;
};

class SDPlay {
  public:
    SDPlay(const SDMap& map, int level, SDServices& services);

    // --- The player's operations -------------------------------------------------------
    // A touch on the board cell (column, row): selection and highlighting.
    void touchCell(int column, int row);
    // A pad key (1..9); true when it solved the board.
    bool pad(int digit);
    void erase();
    void togglePen();
    // The hint; `solved` is set when the hinted digit completed the board.
    SDHintResult hint(bool* solved = nullptr);
    void store();
    // One second of the clock.
    void tick();
    // Play stops (an overlay) or resumes; the clock and the board input follow.
    void setInputEnabled(bool on) { isInputEnabled = on; }

    // --- State ---------------------------------------------------------------------------
    const SDCellState& cell(int column, int row) const { return cells_[index(column, row)]; }
    // The selected cell's (column, row), or (-1, -1).
    int selectedColumn() const { return selected_ < 0 ? -1 : cells_[selected_].column; }
    int selectedRow() const { return selected_ < 0 ? -1 : cells_[selected_].row; }
    bool hasSelection() const { return selected_ >= 0; }
    // The selection frame is shown over (frameColumn, frameRow) while `frameVisible`.
    bool frameVisible() const { return frame_ >= 0; }
    int frameColumn() const { return frame_ < 0 ? -1 : cells_[frame_].column; }
    int frameRow() const { return frame_ < 0 ? -1 : cells_[frame_].row; }
    bool penMode() const { return isPenMode; }
    bool hintRunning() const { return isHintRunning; }
    bool inputEnabled() const { return isInputEnabled; }
    bool solved() const { return isSolved; }
    int level() const { return level_; }
    int elapsedSeconds() const { return elapsed_; }
    // Every row, column and box holds 1..9 once (the answer layer is not consulted).
    bool isWin() const;

    static bool arePeers(int column, int row, int otherColumn, int otherRow);

  private:
    static int index(int column, int row) { return column * kSDSide + row; }
    void resetCellColor();
    void changeCellColor(int at);
    void findSampleCell(int digit);
    void findError();
    bool gameOver();

    std::array<SDCellState, kSDCells> cells_{};  // column 0 row 0, column 0 row 1, ...
    SDServices& services_;
    int level_ = 0;
    int elapsed_ = 0;
    int selected_ = -1;
    int frame_ = -1;
    bool isPenMode = false;
    bool isHintRunning = false;
    bool isInputEnabled = true;
    bool isSolved = false;
};

// "%.2d:%.2d:%.2d" of hours, minutes and seconds.
std::string sdClockText(int seconds);
void sdClockFields(int seconds, int& hours, int& minutes, int& secs);
// The level after `level`: 0 after the last.
int nextSDLevel(int level);
// A stored level brought into the levels' range (0..199, or 0..200 for the open level, where
// 200 means every level is solved).
int clampSDLevel(int level);
int clampSDOpenLevel(int level);

}  // namespace sudoku
