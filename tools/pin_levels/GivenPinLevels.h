#pragma once
// The pin circle levels the game's design fixes, copied as they stand; the generator makes
// every other row around them.

#include <array>

#include "games/pin/rules/PinLevel.h"

namespace pin_levels {

struct GivenPinLevel {
    int number;
    pin::PinLevel row;
};

// {type, count1, count2, direction, rotation, time, time1, time2, speed, change speed,
//  change direction}
inline constexpr std::array<GivenPinLevel, 13> kGivenPinLevels = {{
    {1, {0, 6, 0, 1, 0, 0, 5, 0, 0.1f, 0, 0}},
    {2, {0, 6, 5, 1, 72, 0, 5, 0, 0.1f, 0, 0}},
    {3, {0, 6, 7, -1, 51.5f, 0, 5, 0, 0.1f, 0, 0}},
    {18, {1, 6, 5, 1, 72, 0, 4, 8, 0.1f, 3, 0}},
    {38, {2, 5, 5, 1, 72, 0, 4, 10, 0.1f, 3, 3}},
    {62, {3, 30, 0, 1, 0, 25, 6, 0, 0.1f, 0, 0}},
    {65, {4, 21, 5, 1, 72, 15, 4, 8, 0.1f, 2, 0}},
    {89, {5, 9, 8, 1, 45, 7, 3, 8, 0.1f, 4, 5}},
    {91, {6, 10, 15, 1, 24, 0, 6, 0, 0.1f, 0, 8}},
    {92, {7, 23, 2, -1, 180, 0, 5, 10, 0.1f, 2, 0}},
    {95, {8, 8, 10, 1, 36, 10, 4, 0, 0.1f, 0, 0}},
    {151, {0, 25, 0, -1, 0, 0, 6, 0, 0.3f, 0, 0}},
    {300, {0, 36, 0, 1, 0, 0, 3, 0, 0.1f, 0, 0}},
}};

}  // namespace pin_levels
