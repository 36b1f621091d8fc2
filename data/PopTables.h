#pragma once
// Constant figures of the star-popping game: the board size, the colours, the item prices and
// the colours of the popping bursts.

#include <cstdint>

namespace pop {

inline constexpr int kPopRows = 10;
inline constexpr int kPopColumns = 10;
inline constexpr int kPopCellCount = kPopRows * kPopColumns;
inline constexpr int kPopColourCount = 5;  // star colours 1 to 5; 0 is an empty cell

inline constexpr int kPopPointsPerStar = 5;  // times the group size, for every star of a group

inline constexpr int kPopBombCost = 3;
inline constexpr int kPopPaintCost = 2;
inline constexpr int kPopRetryCost = 5;
inline constexpr int kPopRewardCoins = 20;  // a watched rewarded ad
inline constexpr int kPopStartCoins = 30;

// Fewer leftovers than this earn a stage bonus of kPopBonusBase - kPopBonusStep * left * left.
inline constexpr int kPopBonusLimit = 10;
inline constexpr int kPopBonusBase = 2000;
inline constexpr int kPopBonusStep = 20;

// The rewarded-ad requester code of this game.
inline constexpr int kRequesterPop = 3;

// Burst colour (red, green, blue; alpha 1) of star types 1 to 5, index type - 1. Any other
// type bursts in the colour of type 3.
inline constexpr float kPopStarColour[kPopColourCount][3] = {
    {253.0f / 255, 234.0f / 255, 84.0f / 255},   // 1
    {0.74f, 0.30f, 0.99f},                       // 2
    {253.0f / 255, 80.0f / 255, 126.0f / 255},   // 3
    {132.0f / 255, 226.0f / 255, 111.0f / 255},  // 4
    {84.0f / 255, 203.0f / 255, 254.0f / 255},   // 5
};

}  // namespace pop
