#pragma once
// The trade and hammer items, their prices in coins and the reward that refills them.

#include <optional>
#include <ostream>

#include "games/lines/rules/VelmoGrid.h"

namespace lines {

inline constexpr int kStartCoins = 15;
inline constexpr int kTradePrice = 4;
inline constexpr int kHammerPrice = 2;
inline constexpr int kHammerPoints = 4;
inline constexpr int kHammerMinBalls = 4;  // fewer balls and the hammer does nothing
inline constexpr int kRewardCoins = 10;    // one watched rewarded ad

// What pressing an item button does.
enum class VelmoItemPress { RequestAd, Nothing, ToggleMode };
std::ostream& operator<<(std::ostream& out, VelmoItemPress press);

VelmoItemPress pressTrade(int coins);
VelmoItemPress pressHammer(int coins, int ballsOnBoard);

// Which item mode is on: at most one, since each mode disables the other's button.
enum class VelmoItemMode { None, Trade, Hammer };
std::ostream& operator<<(std::ostream& out, VelmoItemMode mode);

// The two balls of a trade as the player taps them.
class VelmoTradePick {
  public:
    struct Step {
        enum class Kind { FirstChosen, FirstMoved, Swap, Ignored };
        Kind kind = Kind::Ignored;
        VelmoCell first;   // FirstChosen, FirstMoved: the (new) first ball; Swap: the first ball
        VelmoCell second;  // Swap: the second ball
        bool operator==(const Step&) const = default;
    };

    // A tap on `cell` of `grid`. Empty cells are ignored. A second ball of the first one's
    // colour becomes the first ball instead (nothing is spent); a different colour is a Swap,
    // after which the pick starts over.
    Step tap(const VelmoGrid& grid, VelmoCell cell);
    void reset() { first_.reset(); }
    std::optional<VelmoCell> first() const { return first_; }
    bool operator==(const VelmoTradePick&) const = default;

  private:
    std::optional<VelmoCell> first_;
};
std::ostream& operator<<(std::ostream& out, const VelmoTradePick::Step& step);

}  // namespace lines
