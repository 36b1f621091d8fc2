/*
 * Decides what an item button does and follows the two taps of a trade. The press functions only
 * look at coins and balls; nothing here takes coins or changes a board. VelmoTradePick keeps the
 * first ball between taps, and its Swap step reports the two cells that VelmoTurn::trade can then
 * exchange.
 */
#include "games/lines/rules/VelmoItems.h"

namespace lines {

std::ostream& operator<<(std::ostream& out, VelmoItemPress press) {
    switch (press) {
        case VelmoItemPress::RequestAd:
            return out << "RequestAd";
        case VelmoItemPress::Nothing:
            return out << "Nothing";
        case VelmoItemPress::ToggleMode:
            return out << "ToggleMode";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, VelmoItemMode mode) {
    switch (mode) {
        case VelmoItemMode::None:
            return out << "None";
        case VelmoItemMode::Trade:
            return out << "Trade";
        case VelmoItemMode::Hammer:
            return out << "Hammer";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, const VelmoTradePick::Step& step) {
    using Kind = VelmoTradePick::Step::Kind;
    switch (step.kind) {
        case Kind::FirstChosen:
            return out << "FirstChosen " << step.first;
        case Kind::FirstMoved:
            return out << "FirstMoved " << step.first;
        case Kind::Swap:
            return out << "Swap " << step.first << " " << step.second;
        case Kind::Ignored:
            return out << "Ignored";
    }
    return out << "?";
}

VelmoItemPress pressTrade(int coins) {
    return coins < kTradePrice ? VelmoItemPress::RequestAd : VelmoItemPress::ToggleMode;
}

// Coins are tested first, so 1 coin with 3 balls on the board gives RequestAd, while 2 coins with
// 3 balls gives Nothing.
VelmoItemPress pressHammer(int coins, int ballsOnBoard) {
    if (coins < kHammerPrice) return VelmoItemPress::RequestAd;
    if (ballsOnBoard < kHammerMinBalls) return VelmoItemPress::Nothing;
    return VelmoItemPress::ToggleMode;
}

VelmoTradePick::Step VelmoTradePick::tap(const VelmoGrid& grid, VelmoCell cell) {
    using Kind = Step::Kind;
    if (grid.isEmpty(cell)) return {};
    // The board may have changed since the first tap; a remembered cell that is now empty counts
    // as no pick at all.
    if (!first_ || grid.isEmpty(*first_)) {
        first_ = cell;
        return {Kind::FirstChosen, cell, {}};
    }
    // A second tap on the first ball itself also ends here, as FirstMoved to the same cell.
    if (grid.colourAt(*first_) == grid.colourAt(cell)) {
        first_ = cell;
        return {Kind::FirstMoved, cell, {}};
    }
    const VelmoCell first = *first_;
    first_.reset();
    return {Kind::Swap, first, cell};
}

}  // namespace lines
