#pragma once
// Boards drawn as pictures for the star-popping tests.

#include <string>
#include <vector>

#include "games/pop/rules/PopBoard.h"

namespace pop {

// Rows listed from the top down to row 0, as the board prints; '.' is empty. Fewer than ten
// rows are the bottom rows.
inline PopBoard popBoardOf(std::vector<std::string> rows) {
    while (rows.size() < kPopRows) rows.insert(rows.begin(), std::string(kPopColumns, '.'));
    PopBoard board;
    for (int r = 0; r < kPopRows; ++r) {
        const std::string& line = rows[kPopRows - 1 - r];
        for (int c = 0; c < kPopColumns && c < static_cast<int>(line.size()); ++c) {
            board.set(r, c, line[c] == '.' ? 0 : line[c] - '0');
        }
    }
    return board;
}

// Ten full rows with no two 4-adjacent stars of one colour.
inline PopBoard popChequerBoard() {
    PopBoard board;
    for (int r = 0; r < kPopRows; ++r)
        for (int c = 0; c < kPopColumns; ++c) board.set(r, c, (r + c) % 2 + 1);
    return board;
}

}  // namespace pop
