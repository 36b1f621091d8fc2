#pragma once
// The play of one tile level: the board, the tray, the picks in their order, the score, and
// the three items. Every call completes its logic at once and says what moved, so a screen
// only animates the result: where a picked tile lands, which three clear, what they scored,
// and whether the level is won or lost.

#include <iosfwd>
#include <optional>
#include <vector>

#include "games/tile/rules/TileBoard.h"
#include "games/tile/rules/TileScore.h"
#include "games/tile/rules/TileTray.h"

namespace tile {

enum class TileOutcome { Playing, Won, Lost };

// A tile the screen flies into the tray (or along it) and the slot it goes to.
struct TileFlight {
    int id = 0;
    int slot = 0;
    bool operator==(const TileFlight&) const = default;
};

// What a pick or a hint changed.
struct TileMove {
    bool accepted = false;
    std::vector<TileFlight> fromBoard;  // tiles that left the board, with their target slots
    std::vector<TileFlight> inTray;     // tray tiles that made room, with their new slots
    std::vector<int> cleared;           // the three tiles that cleared, if any
    std::optional<TileClear> clear;     // what the clear scored
    bool playClearSound = false;        // a hint clears silently
    TileOutcome outcome = TileOutcome::Playing;
    bool operator==(const TileMove&) const = default;
};

// What pressing an item button does.
enum class TileItemUse {
    Ignored,      // nothing happens and nothing is spent
    OfferReward,  // the count is used up: the reward offer opens instead
    Used,         // one item was spent
};

struct TileUndo {
    TileItemUse use = TileItemUse::Ignored;
    int id = -1;  // the tile that went back to its cell
};

struct TileHint {
    TileItemUse use = TileItemUse::Ignored;
    TileMove move;
};

struct TileShuffle {
    TileItemUse use = TileItemUse::Ignored;
};

class TilePlay {
  public:
    TilePlay() = default;
    explicit TilePlay(TileBoard board);

    const TileBoard& board() const { return board_; }
    const TileTray& tray() const { return tray_; }
    // Tray tiles in the order they were picked; an undo takes the last.
    const std::vector<int>& pickHistory() const { return history_; }
    const TileScore& score() const { return score_; }
    TileOutcome outcome() const { return outcome_; }
    bool isOver() const { return outcome_ != TileOutcome::Playing; }

    // The video reward: an eighth slot for the rest of this level.
    void grantEighthSlot() { tray_.setCapacity(TileTray::kSlots + 1); }

    // Picks a tile a touch has taken. A tile no longer free or no longer on the board (another
    // touch, a hint or a shuffle moved it meanwhile) and any pick once the level is over are
    // refused.
    TileMove pick(int id);

    // The items, each spending one of the count the caller keeps (the stored counts). Once the
    // level is won or lost they do nothing.
    // Hint: three tiles of one kind go to the tray and clear, taken from the end of the board
    // list whether free, covered or face down.
    TileHint useHint(int& hintCount);
    // Undo: the most recently picked tile still in the tray goes back to its cell, face up.
    // A second undo is refused until `finishUndo` (the end of the tile's flight back).
    TileUndo useUndo(int& undoCount);
    void finishUndo() { undoRunning_ = false; }
    bool isUndoRunning() const { return undoRunning_; }
    // Shuffle: the board's tiles trade places; the tray is untouched.
    TileShuffle useShuffle(int& resetCount, const TileRandom& random);

    // One second of the game clock.
    void tick() { score_.tick(); }

    bool operator==(const TilePlay&) const = default;

  private:
    void leaveBoard(int id);
    void clearTriple(TileMove& move, bool byHint);

    TileBoard board_;
    TileTray tray_;
    std::vector<int> history_;
    TileScore score_;
    TileOutcome outcome_ = TileOutcome::Playing;
    bool undoRunning_ = false;
};

std::ostream& operator<<(std::ostream& out, TileOutcome outcome);
std::ostream& operator<<(std::ostream& out, const TileMove& move);
std::ostream& operator<<(std::ostream& out, const TilePlay& play);

}  // namespace tile
