#pragma once
// The turn cycle of the ball lines board: select a ball, walk it along a free path, clear the
// lines it completes or else drop the three next balls, and end the game when no room is left.
// The screen animates each step and calls the next one when its animation is done.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "games/lines/rules/VelmoGrid.h"
#include "games/lines/rules/VelmoLines.h"
#include "games/lines/rules/VelmoPath.h"

namespace lines {

// Colours in play and the shortest line that clears.
struct VelmoRules {
    int colours = 7;
    int minLength = 5;
    bool operator==(const VelmoRules&) const = default;
};
// Classic difficulty 1 easy (5 colours), 2 medium (7), 3 hard (7, lines of six); any other
// value plays as medium.
VelmoRules classicRules(int gameLevel);
// The classic rules as the model keeps them (colours and shortest line); stored values that no
// difficulty uses (a damaged settings file) give way to the rules of `gameLevel`.
VelmoRules classicRulesFrom(int colours, int minLength, int gameLevel);
inline constexpr VelmoRules kLevelModeRules{7, 5};

// An arc4random-style source: any 32-bit value.
using VelmoRandom = std::function<uint32_t()>;
using VelmoTrough = std::array<int, 3>;  // kEmpty for a slot without a ball
inline constexpr int kNextBalls = 3;
// Fewer empty cells than this when new balls are needed ends the game.
inline constexpr int kRoomNeeded = 4;

enum class VelmoPhase {
    Waiting,  // for the player
    Walking,  // a ball walks along its path: arrive() or cancelMove()
    Flying,   // the next balls fly to their landing cells: land()
    Over,     // no room was left
};
std::ostream& operator<<(std::ostream& out, VelmoPhase phase);

enum class VelmoMove { Moved, NoPath, Ignored };
std::ostream& operator<<(std::ostream& out, VelmoMove move);

// What finishing a turn at once did: the balls cleared on the way (the walk's line or the
// landing's lines) and whether the game ended for want of room.
struct VelmoSettled {
    VelmoClearing clearing;
    bool over = false;
    bool operator==(const VelmoSettled&) const = default;
};

struct VelmoArrival {
    enum class Kind { Ignored, Cleared, Flying, NoRoom };  // Ignored: no ball was walking
    Kind kind = Kind::Ignored;
    VelmoClearing clearing;  // for Cleared
    bool operator==(const VelmoArrival&) const = default;
};
std::ostream& operator<<(std::ostream& out, const VelmoArrival& arrival);

class VelmoTurn {
  public:
    VelmoTurn(VelmoRules rules, VelmoRandom random);

    // An empty board, three next balls drawn and their landing chosen: phase Flying.
    void newGame();
    // A level start: the preset balls are put on an empty board and the next balls drawn. With
    // any preset ball the next balls wait in the trough (phase Waiting); without, they fly.
    void newGame(const VelmoGrid& presets);
    // A kept game: phase Waiting. Trough slots without a ball of a colour in play are drawn
    // anew, so a damaged kept trough never lands empty balls. A board without a ball (its last
    // line cleared them all) has nothing to move: the next balls fly in (phase Flying).
    void resume(const VelmoGrid& grid, const VelmoTrough& trough);

    // Selects the ball on `cell` (again if it is already selected). False when not waiting or
    // the cell holds no ball.
    bool select(VelmoCell cell);
    // No ball is selected any more (the hammer is chosen).
    void deselect() { selection_.reset(); }
    // Moves the selected ball to the empty `goal` when a free path exists: the board holds it at
    // its goal at once, the selection follows it and the phase becomes Walking. Ignored when not
    // waiting, nothing is selected or the goal is not an empty cell.
    VelmoMove move(VelmoCell goal);
    // A touch during the walk: the ball goes back to its start, still selected. False when no
    // ball walks.
    bool cancelMove();
    // The walk ended: the selection is cleared and the destination tested for lines. Cleared:
    // its balls have left the board (phase Waiting, or Flying when none is left to move). Otherwise
    // the next balls' landing is chosen (Flying) or, with too little room, the game is over (Over).
    VelmoArrival arrive();
    // The next balls land in slot order, each tested for lines as it lands; then three new next
    // balls are drawn. Phase Waiting (Flying again when the landing cleared the board).
    VelmoClearing land();
    // Finishes a walk and a flight at once, as if their animations had run to the end: the
    // walk arrives and, where it clears nothing, the next balls land. Leaving the screen in
    // the middle of a turn thus keeps that turn's landing (no free move).
    VelmoSettled settle();

    // Swaps the colours of two balls of different colours and tests both cells (the first one
    // first); a swap whose lines take every ball brings the next balls (phase Flying). Nothing when
    // not waiting, either cell holds no ball or the colours are equal.
    std::optional<VelmoClearing> trade(VelmoCell first, VelmoCell second);
    // Takes the ball on `cell` off the board, without line test or new balls; its colour, or
    // kEmpty when not waiting or the cell is empty.
    int hammer(VelmoCell cell);

    const VelmoRules& rules() const { return rules_; }
    const VelmoGrid& grid() const { return grid_; }
    const VelmoTrough& trough() const { return trough_; }
    VelmoPhase phase() const { return phase_; }
    std::optional<VelmoCell> selection() const { return selection_; }
    // Where trough ball k lands (meaningful while Flying).
    const std::array<VelmoCell, kNextBalls>& landing() const { return landing_; }
    // The path of the last move, goal first and start last.
    const std::vector<AStarNode>& path() const { return path_; }

  private:
    void drawTrough();
    // Waiting for the player, unless no ball is left to move: then the next balls fly in.
    void waitOrRefill();
    int drawColour();
    bool chooseLanding();
    // Collects the runs through `centre` into `clearing` (the balls stay until removeCleared).
    void testAt(VelmoCell centre, VelmoClearing& clearing) const;
    void removeCleared(const VelmoClearing& clearing);

    VelmoRules rules_;
    VelmoRandom random_;
    VelmoGrid grid_;
    VelmoTrough trough_{kEmpty, kEmpty, kEmpty};
    VelmoPhase phase_ = VelmoPhase::Waiting;
    std::optional<VelmoCell> selection_;
    std::array<VelmoCell, kNextBalls> landing_{};
    std::vector<AStarNode> path_;
};

}  // namespace lines
