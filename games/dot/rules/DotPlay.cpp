/*
 * Runs one level from start to win or loss, with the board doing the clearing and falling and
 * reporting pieces back through a callback. A turn clears cells, settles the board and then checks
 * for a remaining pair, with fires spreading in between when nothing has held them back. Reports
 * drive target progress and can turn the state to won in the middle of a turn. Moves act only
 * while playing, so a board without a pair must go through resolveNoPair() before play goes on.
 */
#include "games/dot/rules/DotPlay.h"

#include <algorithm>

namespace dot {

DotPlay::DotPlay(const DotPlay& other) {
    *this = other;
}

DotPlay& DotPlay::operator=(const DotPlay& other) {
    if (this == &other) return *this;
    board_ = other.board_;
    targets_ = other.targets_;
    state_ = other.state_;
    movesLeft_ = other.movesLeft_;
    levelMoves_ = other.levelMoves_;
    score_ = other.score_;
    fireSpreadSkipped_ = other.fireSpreadSkipped_;
    bonusTaken_ = other.bonusTaken_;
    // The callback captures this, so the copy needs its own; one taken over from the other board
    // would report into the other game.
    board_.setReport([this](int amount, int kind) { report(amount, kind); });
    return *this;
}

bool DotPlay::start(const DotLevelSpec& spec, DotRandom random) {
    *this = DotPlay{};
    // The assignment above has just installed the callback. It is taken off during setUp() so that
    // filling the board cannot count towards the targets, then put back.
    board_.setReport(nullptr);
    for (const DotTarget& t : spec.targets()) targets_.push_back({t, 0, false});
    levelMoves_ = movesLeft_ = spec.moves;
    const bool playable = board_.setUp(spec, std::move(random));
    board_.setReport([this](int amount, int kind) { report(amount, kind); });
    board_.clearEvents();
    if (!playable) state_ = DotState::Over;
    return playable;
}

void DotPlay::report(int amount, int kind) {
    for (DotTargetProgress& t : targets_) {
        if (t.target.kind != kind) continue;
        t.progress += amount;
        // Progress may run past the count, but done is set once, so the anchor limit is lowered
        // only at that moment.
        if (t.progress >= t.target.count && !t.done) {
            t.done = true;
            // Once the anchors are brought down, at most one more comes.
            if (kind == kKindAnchor && board_.anchorLimit() != 0) board_.setAnchorLimit(1);
        }
    }
    const bool all = std::all_of(targets_.begin(), targets_.end(),
                                 [](const DotTargetProgress& t) { return t.done; });
    // Over is accepted because release() spends the move before the board settles: a target met
    // while the last move's pieces fall still wins.
    if (all && (state_ == DotState::Playing || state_ == DotState::Over)) state_ = DotState::Won;
}

void DotPlay::spendMove() {
    movesLeft_ = std::max(movesLeft_ - 1, 0);
    if (movesLeft_ == 0 && state_ != DotState::Won) state_ = DotState::Over;
}

// The pair test runs again after a spread, since new fire can take away the last pair. A won or
// lost game skips both steps.
void DotPlay::endTurn() {
    if (state_ == DotState::Playing && !board_.hasPair()) state_ = DotState::NoPair;
    if (state_ == DotState::Playing && !fireSpreadSkipped_ && board_.spreadFire() &&
        !board_.hasPair())
        state_ = DotState::NoPair;
}

bool DotPlay::release(const DotPath& path) {
    if (state_ != DotState::Playing) return false;
    // The cells are taken before anything changes, and a refused path leaves the events of the
    // previous turn in place.
    const std::vector<DotCell> cells = path.clearCells(board_);
    if (cells.empty()) return false;
    board_.clearEvents();
    const DotBoard::Cleared cleared = board_.clear(cells, path.type());
    score_ += cleared.pieces;
    spendMove();
    // Clearing a fire holds back the spread for this turn. The assignment also drops the flag left
    // from the turn before, and the settling below can only raise it.
    fireSpreadSkipped_ = cleared.fires > 0;
    if (board_.settle() > 0) fireSpreadSkipped_ = true;
    endTurn();
    return true;
}

// Erasing spends no move and always holds back the fire for the turn, whichever piece was taken.
bool DotPlay::erase(DotCell cell) {
    const int v = board_.code(cell.row, cell.col);
    if (state_ != DotState::Playing || !board_.inside(cell.row, cell.col) ||
        !(isColour(v) || v == kCellAnchor || v == kCellFire))
        return false;
    board_.clearEvents();
    score_ += board_.clear({cell}, v).pieces;
    fireSpreadSkipped_ = true;
    board_.settle();
    endTurn();
    return true;
}

// Clears every dot of the colour at the cell without spending a move; fires are held back by the
// same test as in release().
bool DotPlay::arrow(DotCell cell) {
    const int v = board_.code(cell.row, cell.col);
    if (state_ != DotState::Playing || !board_.inside(cell.row, cell.col) || !isColour(v))
        return false;
    board_.clearEvents();
    const DotBoard::Cleared cleared = board_.clear(board_.dotsOfType(v), v);
    score_ += cleared.pieces;
    fireSpreadSkipped_ = cleared.fires > 0;
    if (board_.settle() > 0) fireSpreadSkipped_ = true;
    endTurn();
    return true;
}

// True means that the shuffle was carried out, not that it helped: a failed reshuffle also returns
// true but leaves the game over.
bool DotPlay::shuffle() {
    if (state_ != DotState::Playing) return false;
    board_.clearEvents();
    if (!board_.reshuffle()) state_ = DotState::Over;
    return true;
}

void DotPlay::resolveNoPair() {
    if (state_ != DotState::NoPair) return;
    board_.clearEvents();
    state_ = board_.reshuffle() ? DotState::Playing : DotState::Over;
}

bool DotPlay::continueAfterLoss() {
    if (state_ != DotState::Over) return false;
    state_ = DotState::Playing;
    // Adding eleven and spending one gives ten more moves: from 0 left the player goes on with 10.
    movesLeft_ += 11;
    spendMove();
    // A board that lost its pairs (an impossible reshuffle) gets a fresh try.
    if (!board_.hasPair() && !board_.reshuffle()) state_ = DotState::Over;
    return state_ == DotState::Playing;
}

// With 3 of 20 moves left this is 150 + 101 + 102 + 103 = 456, as 3 is not above half of 20.
int DotPlay::endBonus(int movesLeft, int levelMoves) {
    int bonus = movesLeft > levelMoves / 2 ? 200 : 150;
    for (int k = 1; k <= movesLeft; ++k) bonus += 100 + k;
    return bonus;
}

// Both limits are strict: on a scale of 1000, 400 gives three stars, 300 two and exactly 250 one.
int DotPlay::starsFor(int score, int scale) {
    if (score > 0.35 * scale) return 3;
    if (score > 0.25 * scale) return 2;
    return 1;
}

int DotPlay::takeEndBonus() {
    // The base must come first, since takeBonusMove() pays nothing until it has been taken.
    int bonus = takeWinBase();
    while (movesLeft_ > 0 && state_ == DotState::Won) bonus += takeBonusMove();
    return bonus;
}

int DotPlay::takeWinBase() {
    if (state_ != DotState::Won || bonusTaken_) return 0;
    bonusTaken_ = true;
    // The half is an integer division: of 25 moves, 13 left earn 200 and 12 earn 150.
    const int base = movesLeft_ > levelMoves_ / 2 ? 200 : 150;
    score_ += base;
    return base;
}

int DotPlay::takeBonusMove() {
    if (state_ != DotState::Won || !bonusTaken_ || movesLeft_ < 1) return 0;
    movesLeft_ -= 1;
    // The counter goes up before it is used, so each further move pays one point more than the
    // last.
    bonusMoves_ += 1;
    score_ += 100 + bonusMoves_;
    return 100 + bonusMoves_;
}

// Continuing needs a lost game and leaves the counts alone. Erase and shuffle add a fixed extra,
// so an amount of 1 gives 3 erases or 5 shuffles but a single arrow. An unknown kind changes
// nothing and returns false.
bool grantDotReward(int kind, int amount, DotItemCounts& counts, DotPlay* lost) {
    switch (kind) {
        case kRewardContinue:
            return lost != nullptr && lost->continueAfterLoss();
        case kRewardErase:
            counts.erase += amount + 2;
            return true;
        case kRewardShuffle:
            counts.shuffle += amount + 4;
            return true;
        case kRewardArrow:
            counts.arrow += amount;
            return true;
        default:
            return false;
    }
}

}  // namespace dot
