#pragma once
// The dot-linking board: cell codes, the piece in each cell, ice, the touchable dots, fires and
// blocks, and the settling of a turn (clearing, ice hits, gravity, refill, anchors leaving,
// fire spreading, the pair test and the reshuffle). No drawing: every change is also written
// to an event list that the play screen animates.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "games/dot/rules/DotLevelSpec.h"

namespace dot {

// The level's random source, one 32-bit value per call (the refill draws one per cell).
using DotRandom = std::function<std::uint32_t()>;

// Cell codes.
inline constexpr int kCellEmpty = 0;
inline constexpr int kCellBlank = -1;
inline constexpr int kCellAnchor = 6;
inline constexpr int kCellFire = 8;
inline constexpr int kCellBlock = 9;

inline bool isColour(int code) {
    return code >= 1 && code <= 5;
}
// Colour dots, anchors and fires fall; blocks hold.
inline bool falls(int code) {
    return code >= 1 && code <= 8;
}

struct DotCell {
    int row = 0;
    int col = 0;
    bool operator==(const DotCell&) const = default;
};

struct DotEvent {
    enum class Kind {
        Removed,     // piece `id` left (row, col)
        Fell,        // piece `id` moved from (fromRow, col) down to (row, col)
        Spawned,     // new piece `id` of `type` falls into (row, col) from above the board
        IceCracked,  // the ice of (row, col) took a hit and holds `type` more
        IceBroken,   // the ice of (row, col) is gone
        AnchorLeft,  // anchor `id` left the board from (row, col)
        FireSpread,  // piece `id` at (row, col) turned into fire
        Reshuffled,  // the colour dots took new cells
    };
    Kind kind;
    int id = 0;
    int row = 0;
    int col = 0;
    int fromRow = 0;
    int type = 0;
};

class DotBoard {
  public:
    // Called with (amount, kind) for every report to the targets: cleared pieces of a colour
    // or anchors, a broken ice (1, 7), a departed anchor (1, 6).
    using Report = std::function<void(int amount, int kind)>;

    DotBoard() = default;

    // Builds the board of `spec`; random dots and the reshuffle draw from `random`. Returns
    // false when no pair can be made on it (the set-up's reshuffle gave up).
    bool setUp(const DotLevelSpec& spec, DotRandom random);
    void setReport(Report report) { report_ = std::move(report); }
    void setRandom(DotRandom random) { random_ = std::move(random); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Cell code of (row, col); 0 outside the board.
    int code(int row, int col) const;
    int pieceId(int row, int col) const;
    // Hits left on the ice of a cell (3 new, 0 none).
    int ice(int row, int col) const;
    bool inside(int row, int col) const {
        return row >= 0 && col >= 0 && row < rows_ && col < cols_;
    }
    // Where piece `id` stands, or (-1, -1).
    DotCell find(int id) const;

    // The touchable colour dots in list order, the fires in the order they came.
    const std::vector<int>& dotList() const { return dotList_; }
    const std::vector<int>& fireList() const { return fireList_; }
    int anchorCount() const { return anchorCount_; }
    int anchorLimit() const { return anchorLimit_; }
    void setAnchorLimit(int limit) { anchorLimit_ = limit; }

    // Orthogonal neighbours of one colour.
    bool linkable(DotCell a, DotCell b) const;
    // Every colour dot of `type`, in list order.
    std::vector<DotCell> dotsOfType(int type) const;

    struct Cleared {
        int pieces = 0;  // everything removed
        int fires = 0;   // joined fires among them
        int blocks = 0;  // joined blocks among them
    };
    // Removes `cells` and every fire and block next to one of them; reports the pieces
    // without the joined fires and blocks under `kind`; hits the ice of every emptied cell.
    Cleared clear(const std::vector<DotCell>& cells, int kind);

    // Gravity and refill, then anchors leaving one after the other (each followed by gravity
    // and refill again). Returns the number of anchors that left.
    int settle();
    // One colour dot next to a fire (first fire with one, up, down, right, left) turns to fire.
    bool spreadFire();

    bool hasPair() const;
    // Whether some arrangement of the colour dots gives a pair.
    bool pairPossible() const;
    // Rearranges the colour dots until a pair exists (bounded); false when none can exist.
    bool reshuffle();

    const std::vector<DotEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

  private:
    int place(int row, int col, int type);
    void remove(DotCell cell);
    void hitIce(DotCell cell);
    void gravity();
    void refill();
    bool anchorLeaves();
    void shuffleOnce();
    void eraseFrom(std::vector<int>& list, int id);

    int rows_ = 0;
    int cols_ = 0;
    int typeCount_ = 0;
    std::array<int, 6> typeArray_{};
    int anchorLimit_ = 0;
    int anchorCount_ = 0;
    int nextId_ = 1;
    std::array<std::array<int, kDotSide + 1>, kDotSide + 1> cells_{};
    std::array<std::array<int, kDotSide + 1>, kDotSide + 1> ids_{};
    std::array<std::array<int, kDotSide + 1>, kDotSide + 1> ice_{};
    std::vector<int> dotList_;
    std::vector<int> fireList_;
    std::vector<int> blockList_;
    std::vector<DotEvent> events_;
    DotRandom random_;
    Report report_;
};

}  // namespace dot
