/*
 * Runs the turn cycle on the board. A move goes from Waiting to Walking; arrive then clears a
 * line, sends the next balls flying or ends the game; land puts those balls down and goes back to
 * Waiting. Play methods called in the wrong phase change nothing. The grid holds a walking ball at
 * its goal as soon as move returns, whereas flying balls reach it only in land. Lines are tested
 * before removeCleared takes balls away, since addRun reads their colours from the grid.
 */
#include "games/lines/rules/VelmoTurn.h"

#include <algorithm>
#include <utility>

namespace lines {

VelmoRules classicRules(int gameLevel) {
    switch (gameLevel) {
        case 1:
            return {5, 5};
        case 3:
            return {7, 6};
        default:
            return {7, 5};
    }
}

// The given values are taken as a pair or not at all: colours 5 with minLength 9 at gameLevel 3
// gives 7 and 6, not 5 and 6.
VelmoRules classicRulesFrom(int colours, int minLength, int gameLevel) {
    const VelmoRules difficulty = classicRules(gameLevel);
    if (colours != 5 && colours != 7) return difficulty;
    if (minLength != 5 && minLength != 6) return difficulty;
    return {colours, minLength};
}

std::ostream& operator<<(std::ostream& out, VelmoPhase phase) {
    switch (phase) {
        case VelmoPhase::Waiting:
            return out << "Waiting";
        case VelmoPhase::Walking:
            return out << "Walking";
        case VelmoPhase::Flying:
            return out << "Flying";
        case VelmoPhase::Over:
            return out << "Over";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, VelmoMove move) {
    switch (move) {
        case VelmoMove::Moved:
            return out << "Moved";
        case VelmoMove::NoPath:
            return out << "NoPath";
        case VelmoMove::Ignored:
            return out << "Ignored";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, const VelmoArrival& arrival) {
    switch (arrival.kind) {
        case VelmoArrival::Kind::Ignored:
            return out << "Ignored";
        case VelmoArrival::Kind::Cleared:
            return out << "Cleared " << arrival.clearing;
        case VelmoArrival::Kind::Flying:
            return out << "Flying";
        case VelmoArrival::Kind::NoRoom:
            return out << "NoRoom";
    }
    return out << "?";
}

VelmoTurn::VelmoTurn(VelmoRules rules, VelmoRandom random)
    : rules_(rules), random_(std::move(random)) {
    // drawColour divides by colours, so 0 must not get through, and VelmoGrid::set would store a
    // colour above 7 as empty.
    rules_.colours = std::clamp(rules_.colours, 1, kMaxColours);
    rules_.minLength = std::max(rules_.minLength, 2);
}

void VelmoTurn::newGame() {
    newGame(VelmoGrid{});
}

void VelmoTurn::newGame(const VelmoGrid& presets) {
    grid_ = presets;
    selection_.reset();
    path_.clear();
    drawTrough();
    if (grid_.ballCount() > 0) {
        phase_ = VelmoPhase::Waiting;
    } else {
        chooseLanding();
    }
}

void VelmoTurn::resume(const VelmoGrid& grid, const VelmoTrough& trough) {
    grid_ = grid;
    trough_ = trough;
    // Slots emptied by restoreTrough, or holding a colour outside these rules, are drawn anew, so
    // that land has a real ball for each slot.
    for (int& colour : trough_) {
        if (colour < 1 || colour > rules_.colours) colour = drawColour();
    }
    selection_.reset();
    path_.clear();
    waitOrRefill();
}

void VelmoTurn::waitOrRefill() {
    phase_ = VelmoPhase::Waiting;
    // A board left without a ball has nothing to move: the next balls come at once.
    if (grid_.ballCount() == 0) chooseLanding();
}

// The remainder runs from 0 to colours - 1, so with 5 colours a draw of 12 gives 2 and thus colour
// 3.
int VelmoTurn::drawColour() {
    return static_cast<int>(random_() % static_cast<uint32_t>(rules_.colours)) + 1;
}

void VelmoTurn::drawTrough() {
    for (int& colour : trough_) colour = drawColour();
}

// A false result leaves the phase as it was; arrive turns it into the end of the game.
bool VelmoTurn::chooseLanding() {
    std::vector<VelmoCell> free = grid_.emptyCells();
    if (static_cast<int>(free.size()) < kRoomNeeded) return false;
    for (VelmoCell& cell : landing_) {
        const size_t index = random_() % free.size();
        cell = free[index];
        // Taking the cell out of the list keeps the landing cells distinct.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
    }
    phase_ = VelmoPhase::Flying;
    return true;
}

bool VelmoTurn::select(VelmoCell cell) {
    if (phase_ != VelmoPhase::Waiting || grid_.isEmpty(cell)) return false;
    selection_ = cell;
    return true;
}

VelmoMove VelmoTurn::move(VelmoCell goal) {
    if (phase_ != VelmoPhase::Waiting || !selection_ || grid_.isEmpty(*selection_) ||
        !goal.onBoard() || !grid_.isEmpty(goal)) {
        return VelmoMove::Ignored;
    }
    // The search must see the ball still at its start. On NoPath the board, phase and selection
    // stay as they were, so another goal can be tried.
    auto path = searchPath(grid_, *selection_, goal);
    if (!path) return VelmoMove::NoPath;
    path_ = std::move(*path);
    grid_.set(goal, grid_.colourAt(*selection_));
    grid_.clear(*selection_);
    selection_ = goal;
    phase_ = VelmoPhase::Walking;
    return VelmoMove::Moved;
}

bool VelmoTurn::cancelMove() {
    if (phase_ != VelmoPhase::Walking) return false;
    const VelmoCell start = path_.back().cell();
    const VelmoCell goal = path_.front().cell();
    grid_.set(start, grid_.colourAt(goal));
    grid_.clear(goal);
    selection_ = start;
    phase_ = VelmoPhase::Waiting;
    return true;
}

VelmoArrival VelmoTurn::arrive() {
    VelmoArrival arrival;
    if (phase_ != VelmoPhase::Walking) return arrival;
    const VelmoCell goal = path_.front().cell();
    selection_.reset();
    testAt(goal, arrival.clearing);
    if (!arrival.clearing.empty()) {
        removeCleared(arrival.clearing);
        arrival.kind = VelmoArrival::Kind::Cleared;
        // A move that clears brings no new balls unless it emptied the board.
        waitOrRefill();
    } else if (chooseLanding()) {
        arrival.kind = VelmoArrival::Kind::Flying;
    } else {
        arrival.kind = VelmoArrival::Kind::NoRoom;
        phase_ = VelmoPhase::Over;
    }
    return arrival;
}

// Balls land one by one, each tested before the next, but removal waits for the last. With a
// minimum of 5, a first ball that completes five (10 points) and a third that extends that line to
// six (24) clear six balls for 34.
VelmoClearing VelmoTurn::land() {
    VelmoClearing clearing;
    if (phase_ != VelmoPhase::Flying) return clearing;
    for (int k = 0; k < kNextBalls; ++k) {
        grid_.set(landing_[k], trough_[k]);
        trough_[k] = kEmpty;
        testAt(landing_[k], clearing);
    }
    removeCleared(clearing);
    drawTrough();
    waitOrRefill();
    return clearing;
}

// Plays out a pending walk and then the flights that follow in one call, joining their clearings;
// in Waiting it changes nothing.
VelmoSettled VelmoTurn::settle() {
    VelmoSettled settled;
    if (phase_ == VelmoPhase::Walking) {
        VelmoArrival arrival = arrive();
        settled.clearing = std::move(arrival.clearing);
    }
    // A landing that leaves the board empty brings the next balls at once; a few rounds at
    // most, as each landing puts three balls on the board.
    for (int round = 0; round < 4 && phase_ == VelmoPhase::Flying; ++round) {
        const VelmoClearing landed = land();
        settled.clearing.balls.insert(settled.clearing.balls.end(), landed.balls.begin(),
                                      landed.balls.end());
        settled.clearing.total += landed.total;
    }
    settled.over = phase_ == VelmoPhase::Over;
    return settled;
}

// No value means the trade was refused; an empty clearing means the balls changed places but made
// no line. The two colours differ, so the runs found by the two tests share no ball.
std::optional<VelmoClearing> VelmoTurn::trade(VelmoCell first, VelmoCell second) {
    const int a = grid_.colourAt(first);
    const int b = grid_.colourAt(second);
    if (phase_ != VelmoPhase::Waiting || a == kEmpty || b == kEmpty || a == b) return std::nullopt;
    grid_.set(first, b);
    grid_.set(second, a);
    VelmoClearing clearing;
    testAt(first, clearing);
    testAt(second, clearing);
    removeCleared(clearing);
    waitOrRefill();
    return clearing;
}

// Returns the removed colour, or kEmpty when refused. No line is tested, since taking a ball away
// cannot complete one. The minimum ball count is checked in pressHammer, not here.
int VelmoTurn::hammer(VelmoCell cell) {
    const int colour = grid_.colourAt(cell);
    if (phase_ != VelmoPhase::Waiting || colour == kEmpty) return kEmpty;
    grid_.clear(cell);
    if (selection_ == cell) selection_.reset();
    return colour;
}

void VelmoTurn::testAt(VelmoCell centre, VelmoClearing& clearing) const {
    if (auto run = findRun(grid_, centre, rules_.minLength)) addRun(clearing, grid_, *run);
}

void VelmoTurn::removeCleared(const VelmoClearing& clearing) {
    for (const VelmoClearedBall& ball : clearing.balls) {
        grid_.clear(ball.cell);
        // A selection never points at a cell whose ball has gone.
        if (selection_ == ball.cell) selection_.reset();
    }
}

}  // namespace lines
