#pragma once
// The arithmetic of the sudoku level list: which rows are built at once, where each row sits
// in the scrolled content, where the list opens, and what a row shows.

#include <string>

namespace sudoku {

inline constexpr float kSDListHeight = 22656;  // the content: 200 rows 112 apart and margins
inline constexpr float kSDListBar = 128;       // the title bar above the scrolled view
inline constexpr float kSDRowHeight = 96;

// The first level of the rows built at once, and the level after the last of them.
int sdFirstRow(int openLevel);
int sdEndRow(int openLevel);
// The centre y of a level's row in the content (level 0 at the top).
float sdRowY(int level);
// The content's offset when the list opens: the highest open level's row in the middle of the
// view of height `viewHeight`, within the content.
float sdStartOffset(int openLevel, float viewHeight);

enum class SDRowKind { Locked, Open, Highest };
SDRowKind sdRowKind(int level, int openLevel);
// The time a row shows: the clock text, or "--:--:--" when never solved.
std::string sdRowTime(int seconds);

}  // namespace sudoku
