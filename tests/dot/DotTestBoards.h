#pragma once
// Levels for the rule tests written as the game prints them, top row first: `.` random dot,
// 1 .. 5 that colour, x blank, A anchor, F fire, K block; ice rows mark ice with i.

#include <sstream>
#include <string>

#include "games/dot/rules/DotLevelSpec.h"

namespace dot::test {

inline void readRows(const std::string& text, int rows,
                     std::array<std::array<int, kDotSide>, kDotSide>& board, bool ice) {
    std::istringstream in(text);
    std::string token;
    int r = rows - 1;
    int c = 0;
    while (in >> token) {
        if (token == "/") {
            --r;
            c = 0;
            continue;
        }
        int v = 0;
        if (ice)
            v = token == "i";
        else if (token == "x")
            v = kLayoutBlank;
        else if (token == "A")
            v = kLayoutAnchor;
        else if (token == "F")
            v = kLayoutFire;
        else if (token == "K")
            v = kLayoutBlock;
        else if (token != ".")
            v = std::stoi(token);
        board[r][c++] = v;
    }
}

// A level of `layout` (rows counted from the slashes) with types 1 .. `colours` (and the
// anchor type when `sink` is above 0), `moves` moves and the given targets.
inline DotLevelSpec level(const std::string& layout, int colours, std::array<int, 5> need,
                          int moves = 20, int sink = 0, const std::string& ice = "") {
    DotLevelSpec s;
    int rows = 1;
    for (char ch : layout) rows += ch == '/';
    std::istringstream first(layout.substr(0, layout.find('/')));
    std::string token;
    int cols = 0;
    while (first >> token) ++cols;
    s.rows = rows;
    s.cols = cols;
    s.moves = moves;
    int type = 0;
    int digits = 0;
    for (int k = 1; k <= colours; ++k, ++digits) type = type * 10 + k;
    if (sink > 0) type = type * 10 + 6, ++digits;
    for (int k = digits; k < 6; ++k) type *= 10;
    s.type = type;
    s.typeCount = digits;
    s.sink = sink;
    s.need = need;
    s.count = 0;
    for (int n : need) s.count += n != 0;
    readRows(layout, rows, s.layout, false);
    if (!ice.empty()) readRows(ice, rows, s.ice, true);
    return s;
}

// A random source that always gives `value` (refills of one known colour).
inline std::uint32_t constantRandom(std::uint32_t value) {
    return value;
}

}  // namespace dot::test
