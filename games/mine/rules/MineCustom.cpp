/*
 * Keeps the custom board size within its bounds and turns a difficulty into rows, columns and
 * mines. The mine limit depends on both sides, so each change of a side is followed by a new clamp
 * of the mines. boardSize goes through the sanitizing functions, so stored values need no check
 * before it.
 */
#include "games/mine/rules/MineCustom.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "data/MineTables.h"

namespace mine {

namespace {

std::int32_t sliderWhole(double value, std::int32_t low, std::int32_t high) {
    // NaN passes through a clamp unchanged and has no defined integer value, so it is caught
    // first.
    if (std::isnan(value)) return low;
    return static_cast<std::int32_t>(std::floor(std::clamp(value, double(low), double(high))));
}

}  // namespace

std::int32_t MineCustom::maxMines(std::int32_t width, std::int32_t height) {
    // Sides of at least 9 give 16 or more, above the minimum of 10, which keeps the clamp bounds
    // in order.
    return (width - 5) * (height - 5);
}

void MineCustom::setWidth(double sliderValue) {
    width = sliderWhole(sliderValue, kCustomMinWidth, kCustomMaxWidth);
    // Uses the new width: 475 mines on 30 x 24 drop to 4 x 19 = 76 at width 9.
    mines = std::clamp(mines, kCustomMinMines, maxMines(width, height));
}

void MineCustom::setHeight(double sliderValue) {
    height = sliderWhole(sliderValue, kCustomMinHeight, kCustomMaxHeight);
    mines = std::clamp(mines, kCustomMinMines, maxMines(width, height));
}

void MineCustom::setMines(double sliderValue) {
    mines = sliderWhole(sliderValue, kCustomMinMines, maxMines(width, height));
}

MineCustom MineCustom::sanitized() const {
    MineCustom out;
    out.width = std::clamp(width, kCustomMinWidth, kCustomMaxWidth);
    out.height = std::clamp(height, kCustomMinHeight, kCustomMaxHeight);
    // The limit comes from the clamped sides, not the stored ones.
    out.mines = std::clamp(mines, kCustomMinMines, maxMines(out.width, out.height));
    return out;
}

std::int32_t sanitizedLevel(std::int32_t level) {
    return level >= 0 && level <= kCustomLevel ? level : 0;
}

MineSize boardSize(std::int32_t level, const MineCustom& custom) {
    level = sanitizedLevel(level);
    if (level == kCustomLevel) {
        const MineCustom safe = custom.sanitized();
        // Height becomes the rows and width the columns.
        return {safe.height, safe.width, safe.mines};
    }
    const auto& row = gameLevelDetail[level];
    return {row[0], row[1], row[2]};
}

std::ostream& operator<<(std::ostream& out, const MineSize& size) {
    return out << "{rows " << size.rows << " cols " << size.cols << " mines " << size.mines << "}";
}

std::ostream& operator<<(std::ostream& out, const MineCustom& custom) {
    return out << "{width " << custom.width << " height " << custom.height << " mines "
               << custom.mines << "}";
}

}  // namespace mine
