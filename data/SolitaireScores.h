#pragma once
// The solitaire score: points per move, times the time bonus, and how the bonus
// falls.

namespace solitaire {

inline constexpr int kBonusStart = 12;
inline constexpr int kBonusMin = 1;
// The bonus falls by one every this many seconds of the clock, by draw count.
inline constexpr int kBonusStepSecondsDrawOne = 20;
inline constexpr int kBonusStepSecondsDrawThree = 25;

inline constexpr int kScoreTableauToFoundation = 15;
inline constexpr int kScoreWasteToFoundation = 20;
inline constexpr int kScoreWasteToTableau = 5;
inline constexpr int kScoreFoundationToTableau = -15;
// Recycling the waste changes the score by -k * (kRecycleBase - bonus).
inline constexpr int kRecycleBase = 11;
inline constexpr int kScoreRecycleDrawOne = 25;
inline constexpr int kScoreRecycleDrawThree = 15;

}  // namespace solitaire
