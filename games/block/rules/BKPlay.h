#pragma once
// The two ways to play the block puzzle as plain state: the normal game, which maps onto the
// stored game (bkBoard, bkTrough, bkScore), and the daily challenge with its progress. A screen
// turns a drag into drop(slot, column, row) and feeds the ticker's points into addPoints.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "games/block/rules/BKGrid.h"

namespace block {

inline constexpr int kTroughSize = 3;
inline constexpr int kEmptySlot = -1;

// The stored form of a normal game: bkBoard indexed row * 9 + column (1 block, 0 empty),
// bkTrough the type in each slot (-1 empty), bkScore.
struct BKStoredGame {
    std::array<int32_t, kCellCount> bkBoard{};
    std::array<int32_t, kTroughSize> bkTrough{kEmptySlot, kEmptySlot, kEmptySlot};
    int32_t bkScore = 0;
    friend bool operator==(const BKStoredGame&, const BKStoredGame&) = default;
};
std::ostream& operator<<(std::ostream& os, const BKStoredGame& stored);

// Board, trough and the end test shared by both modes.
class BKPlay {
  public:
    const BKGrid& board() const { return board_; }
    int slotType(int slot) const;  // -1 for an empty or unknown slot
    // The slot holds a piece that fits somewhere on the board.
    bool isMovable(int slot) const;
    bool troughEmpty() const;
    // The game is over: a piece waits and none of them fits.
    bool isOver() const;
    friend bool operator==(const BKPlay&, const BKPlay&) = default;

  protected:
    BKPlay() = default;
    // Puts the slot's piece at (column, row); empties the slot and refills all three when the
    // trough is then empty. None when the slot is empty or the piece does not fit there.
    std::optional<BKDrop> dropPiece(int slot, int column, int row, const Random& random,
                                    BKCutoffs cutoffs);
    void drawTrough(const Random& random, BKCutoffs cutoffs);

    BKGrid board_;
    std::array<int32_t, kTroughSize> trough_{kEmptySlot, kEmptySlot, kEmptySlot};
};

class BKNormalGame : public BKPlay {
  public:
    // A fresh game: empty board, score 0, three drawn pieces.
    static BKNormalGame newGame(const Random& random);
    // The kept game. Stored values outside their range are read as empty (a board value other
    // than 1, a trough type outside 0..42, a negative score); a trough with no piece left is
    // drawn anew so the game can go on.
    static BKNormalGame resume(const BKStoredGame& stored, const Random& random);

    std::optional<BKDrop> drop(int slot, int column, int row, const Random& random) {
        return dropPiece(slot, column, row, random, kNormalCutoffs);
    }
    int score() const { return score_; }
    void addPoints(int points) { score_ += points; }
    BKStoredGame stored() const;
    friend bool operator==(const BKNormalGame&, const BKNormalGame&) = default;

  private:
    int score_ = 0;
};

inline constexpr int kDailyComplete = 100;  // per cent that completes the day

class BKDailyGame : public BKPlay {
  public:
    // Daily board `level` (read as 0 when outside 0..34) and a drawn trough.
    static BKDailyGame start(int level, const Random& random);

    // A drop; a clearing one raises the progress by 1, and by (90 / total) * hits + 1 more when
    // it hit numbered blocks.
    std::optional<BKDrop> drop(int slot, int column, int row, const Random& random);
    int level() const { return level_; }
    int total() const { return total_; }  // the sum of the board's numbers
    int progress() const { return progress_; }
    bool completes() const { return progress_ >= kDailyComplete; }
    int score() const { return score_; }
    void addPoints(int points) { score_ += points; }
    friend bool operator==(const BKDailyGame&, const BKDailyGame&) = default;

  private:
    int level_ = 0;
    int total_ = 0;
    int progress_ = 0;
    int score_ = 0;
};

// Progress a clearing drop adds on a board whose numbers sum to total.
int dailyProgressGain(int lines, int numberedHits, int total);

// The date of the day's board and whether its challenge is done.
struct BKDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;
    friend bool operator==(const BKDate&, const BKDate&) = default;
};
struct BKDayState {
    BKDate date;
    int currLevel = 0;
    // The date check's change mark: set while it finds another date, cleared once it has drawn
    // the new board (the stored default is true, as on the first run).
    bool isChangeDate = true;
    bool isDailyComplete = false;
    friend bool operator==(const BKDayState&, const BKDayState&) = default;
};
std::ostream& operator<<(std::ostream& os, const BKDayState& state);

// The title screen's date check: clears the change mark, then sets it for each of the year, month
// and day that differs from the stored date and stores that field. When it is set, draws a board
// (once more when the draw repeats the current one), clears the mark and the completion mark. A
// stored board number outside 0..34 is read as board 0 first.
void dateCheck(BKDayState& state, BKDate today, const Random& random);
// The date label: "%d月%.2d日" for language code 2, else "Mar 05" and the like.
std::string dateLabel(int month, int day, int languageCode);

}  // namespace block
