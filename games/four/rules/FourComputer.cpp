/*
 * Chooses the computer's column by a depth-limited minimax search with alpha-beta cuts, where
 * player 2 is the computer and player 1 its opponent. chooseColumn() turns the level into a depth
 * and starts the search, which tries discs, scores wins, full boards and the positions at its
 * depth limit, and notes the best column at the root. countPatterns() is a separate entry that
 * scans a board for one player's fours, threes and twos. Row 5 is the bottom, so going up means a
 * falling row number.
 */
#include "games/four/rules/FourComputer.h"

#include "games/four/rules/FourTotals.h"

namespace four {

std::ostream& operator<<(std::ostream& out, const FourPatterns& p) {
    return out << "[fours " << p.fours << ", threes " << p.threes << ", twos " << p.twos
               << ", both " << p.bothPlayable << ", one " << p.onePlayable << "]";
}

std::ostream& operator<<(std::ostream& out, const FourChoice& choice) {
    return out << "column " << choice.column << " value " << choice.value;
}

namespace {

// Reads one board for one player; the scans keep their per-line state in locals.
class PatternCounter {
  public:
    PatternCounter(const FourGrid& grid, int player)
        : grid_(grid), player_(player), opponent_(3 - player) {}

    // The counts add up in p_ and are not cleared here, so one counter serves one call.
    FourPatterns count() {
        scanRows();
        scanColumns();
        // These are the diagonals with at least four cells; shorter ones cannot hold a line. The
        // one from (3, 0) runs through (2, 1) and (1, 2) to (0, 3).
        static constexpr int kRisingStarts[6][2] = {{3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}, {5, 3}};
        for (const auto& start : kRisingStarts) scanDiagonal(start[0], start[1], 1, false);
        static constexpr int kFallingStarts[6][2] = {{5, 3}, {5, 4}, {5, 5},
                                                     {5, 6}, {4, 6}, {3, 6}};
        for (const auto& start : kFallingStarts) scanDiagonal(start[0], start[1], -1, true);
        return p_;
    }

  private:
    bool is(int row, int column, int who) const {
        // Off the board the answer is false for either player and for empty alike, so the scans
        // may look past an edge without a check of their own.
        return FourGrid::isOnBoard(row, column) && grid_.at(row, column) == who;
    }
    bool mine(int row, int column) const { return is(row, column, player_); }
    bool theirs(int row, int column) const { return is(row, column, opponent_); }
    bool empty(int row, int column) const { return is(row, column, kEmpty); }
    int playable(int row, int column) const { return grid_.isPlayable(row, column) ? 1 : 0; }

    // A three with completing cells a and b: both playable, or exactly one.
    void completing(int a, int b) {
        // Each argument is 0 or 1, so a three raises one of the two counters or, when neither cell
        // can be played yet, none.
        if (a + b == 2) ++p_.bothPlayable;
        if (a + b == 1) ++p_.onePlayable;
    }

    void scanRows() {
        for (int r = 0; r < kRows; ++r) {
            int run = 0;
            // `run` is the length of the current unbroken run of own discs. `room` counts the
            // empty cells passed since the last opposing disc or completed four, column 0 left
            // out.
            int room = 0;
            for (int c = 0; c < kColumns; ++c) {
                if (mine(r, c)) {
                    ++run;
                    // A run is normally judged at the cell that ends it; in the last column no
                    // such cell follows, so it is judged here.
                    if (c == 6 && room > 0 && run == 3) {
                        ++p_.threes;
                        break;
                    }
                    if (c == 6 && room >= 2 && run == 2) {
                        ++p_.twos;
                        break;
                    }
                    if (run == 4) {
                        ++p_.fours;
                        run = room = 0;
                    }
                } else if (theirs(r, c)) {
                    // An opposing disc closes the right side, so the run counts only if four cells
                    // were available: two empty cells and two discs pass. For a three in columns 2
                    // to 4 closed at 5, the completing cell is 5 - 4 = 1.
                    if (room + run >= 4) {
                        if (run == 2) ++p_.twos;
                        if (run == 3) {
                            ++p_.threes;
                            p_.onePlayable += playable(r, c - 4);
                        }
                    }
                    run = room = 0;
                } else {
                    // An empty cell can be a gap inside a line, so the cells beyond it are looked
                    // at too. Patterns may overlap: own discs in columns 0, 2 and 3 of an
                    // otherwise empty row count as a three at the gap in column 1, and the pair
                    // counts again as a two at column 4.
                    if (run == 1) {
                        if (c <= 4 && mine(r, c + 1)) {
                            if (mine(r, c + 2)) {
                                ++p_.threes;
                                p_.onePlayable += playable(r, c);
                            } else if (empty(r, c + 2)) {
                                ++p_.twos;
                            } else if (room > 0) {
                                ++p_.twos;
                            }
                        }
                    } else if (run == 2) {
                        if (c == 6) {
                            if (room > 0) ++p_.twos;
                        } else if (mine(r, c + 1)) {
                            ++p_.threes;
                            p_.onePlayable += playable(r, c);
                        } else if (empty(r, c + 1)) {
                            ++p_.twos;
                        } else if (room > 0) {
                            ++p_.twos;
                        }
                    } else if (run == 3) {
                        // A three open on both sides counts twice. With discs in columns 2 to 4
                        // and c = 5, the completing cells are columns 1 and 5.
                        p_.threes += room > 0 ? 2 : 1;
                        completing(playable(r, c - 4), playable(r, c));
                    }
                    run = 0;
                    if (c != 0) ++room;
                }
            }
        }
    }

    void scanColumns() {
        for (int c = 0; c < kColumns; ++c) {
            int run = 0;
            for (int r = kRows - 1; r >= 0; --r) {
                if (mine(r, c)) {
                    if (++run == 4) {
                        ++p_.fours;
                        run = 0;
                    }
                } else if (theirs(r, c)) {
                    run = 0;
                } else {
                    if (run == 2) ++p_.twos;
                    if (run == 3) {
                        ++p_.threes;
                        // The first empty cell above a run rests on a disc, so it needs no
                        // playable() test.
                        ++p_.onePlayable;  // the cell above a column of three
                    }
                    run = 0;
                }
            }
        }
    }

    // A diagonal read upwards from its lowest cell, stepping one row up and `dc` columns
    // across (1 rising to the right, -1 falling to the right read from its right end).
    // `falling` selects the falling scan's three differences.
    void scanDiagonal(int r0, int c0, int dc, bool falling) {
        int run = 0;
        // In the falling scan the flag says that an empty cell was met since the last opposing
        // disc or four. In the rising scan it says that the latest empty cell had another empty
        // one just before it.
        bool flag = false;
        for (int r = r0, c = c0; FourGrid::isOnBoard(r, c); --r, c += dc) {
            const bool last = !FourGrid::isOnBoard(r - 1, c + dc);
            const bool first = r == r0;
            // Cells relative to (r, c) along the diagonal: k steps ahead is (r - k, c + k dc).
            auto ahead = [&](int k, auto test) { return (this->*test)(r - k, c + k * dc); };
            if (mine(r, c)) {
                ++run;
                if (last && (flag || falling) && run == 3) {
                    ++p_.threes;
                    // Here the run still includes (r, c), so the cell before it is three steps
                    // back; where a later cell ends the run it is four. On the falling diagonal
                    // from (5, 3), a three ending at (2, 0) is completed at (5, 3).
                    p_.onePlayable += playable(r + 3, c - 3 * dc);
                } else if (falling && last && run == 2) {
                    ++p_.twos;
                } else if (run == 4) {
                    ++p_.fours;
                    run = 0;
                    flag = false;
                }
            } else if (theirs(r, c)) {
                if (flag && run == 3) {
                    ++p_.threes;
                    p_.onePlayable += playable(r + 4, c - 4 * dc);
                }
                run = 0;
                flag = false;
            } else {
                if (run == 1) {
                    if (ahead(1, &PatternCounter::mine)) {
                        if (ahead(2, &PatternCounter::mine)) {
                            ++p_.threes;
                            p_.onePlayable += playable(r, c);
                        } else if (ahead(2, &PatternCounter::empty)) {
                            ++p_.twos;
                        } else if (flag) {
                            ++p_.twos;
                        }
                    }
                } else if (run == 2) {
                    if (last) {
                        if (flag) ++p_.twos;
                    } else if (ahead(1, &PatternCounter::mine)) {
                        ++p_.threes;
                        p_.onePlayable += playable(r, c);
                    } else if (ahead(1, &PatternCounter::empty)) {
                        ++p_.twos;
                    } else if (flag) {
                        ++p_.twos;
                    }
                } else if (run == 3) {
                    p_.threes += flag ? 2 : 1;
                    completing(playable(r + 4, c - 4 * dc), playable(r, c));
                }
                run = 0;
                flag = falling ? true : (!first && empty(r + 1, c - dc));
            }
        }
    }

    const FourGrid& grid_;
    int player_;
    int opponent_;
    FourPatterns p_;
};

// The search works on its own copy of the board, placing and taking back discs.
class Search {
  public:
    Search(const FourGrid& grid, int depth) : grid_(grid), depth_(depth) {}

    int alphaBeta(int ply, int alpha, int beta) {
        // Scores are seen from player 2: positive favours the computer. Even plies place its discs
        // and raise the value, odd plies place player 1's and lower it.
        if (ply >= depth_) return evaluate(grid_, 2) - evaluate(grid_, 1);
        if (ply % 2 == 0) {
            int value = alpha;
            for (int c = kColumns - 1; c >= 0; --c) {
                const auto row = grid_.drop(c, 2);
                if (!row) continue;
                // The line is tested before the full board, so a last disc that wins is not scored
                // as a draw. The factor prefers quick wins: at depth 3, a win at ply 0 is worth 3
                // * kWinScore and at ply 2 only 1 * kWinScore.
                const int score = grid_.completesLine(2, *row, c) ? (depth_ - ply) * kWinScore
                                  : grid_.isFull()                ? kFullBoardScore
                                                                  : alphaBeta(ply + 1, value, beta);
                // The disc comes off before any cut can leave the loop, so each call returns with
                // the board as it found it.
                grid_.takeBack(c);
                // Strictly greater, with columns tried from the right, so of equal columns the
                // rightmost is kept.
                if (score > value) {
                    value = score;
                    if (ply == 0) bestColumn = c;
                }
                if (value >= beta) break;
            }
            return value;
        }
        int value = beta;
        for (int c = 0; c < kColumns; ++c) {
            const auto row = grid_.drop(c, 1);
            if (!row) continue;
            // The sign is turned for a loss, and a later one is less bad: at depth 4, losing at
            // ply 1 scores -3 * kWinScore, at ply 3 -1 * kWinScore.
            const int score = grid_.completesLine(1, *row, c) ? (ply - depth_) * kWinScore
                              : grid_.isFull()                ? kFullBoardScore
                                                              : alphaBeta(ply + 1, alpha, value);
            grid_.takeBack(c);
            value = std::min(value, score);
            if (value <= alpha) break;
        }
        return value;
    }

    int bestColumn = 0;

  private:
    FourGrid grid_;
    int depth_;
};

}  // namespace

FourPatterns countPatterns(const FourGrid& grid, int player) {
    return PatternCounter(grid, player).count();
}

int searchDepth(int level) {
    // A valid level of 1 looks 3 discs ahead, level 2 looks 4.
    return validLevel(level) + 2;
}

FourChoice chooseColumn(const FourGrid& grid, int level) {
    Search search(grid, searchDepth(level));
    // The search must finish before bestColumn is read. If no column takes a disc, the choice is
    // column 0 with value -kSearchWindow, so callers need a board with a free column.
    const int value = search.alphaBeta(0, -kSearchWindow, kSearchWindow);
    return {search.bestColumn, value};
}

int firstColumn(const std::function<uint32_t()>& random) {
    // The remainder is taken unsigned, so it stays within the columns: with seven of them, 9 gives
    // column 2.
    return static_cast<int>(random() % kColumns);
}

}  // namespace four
