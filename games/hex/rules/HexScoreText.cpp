/*
 * Splits a number by integer division into groups of three digits, zero-padding those after the
 * first, so 1002005 becomes "1 002 005".
 */
#include "games/hex/rules/HexScoreText.h"

#include <cstdio>

namespace hex {

std::string groupedNumber(int32_t n) {
    char text[64];
    if (n >= 1000 && n <= 999999)
        std::snprintf(text, sizeof text, "%d %.3d", n / 1000, n % 1000);
    else if (n >= 1000000 && n <= 999999999)
        std::snprintf(text, sizeof text, "%d %.3d %.3d", n / 1000000, n % 1000000 / 1000, n % 1000);
    else
        std::snprintf(text, sizeof text, "%d", n);
    return text;
}

std::optional<HexHighRowStep> highRowOffsets(int32_t n) {
    // The first matching row wins, so the table's order matters.
    for (const HexHighRowStep& step : kHexHighRow)
        if (n < step.below) return step;
    return std::nullopt;
}

}  // namespace hex
