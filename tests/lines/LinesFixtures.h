#pragma once
// Small helpers for the ball lines tests: boards drawn as text and a random source that replays
// given values.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>

#include "games/lines/rules/VelmoGrid.h"
#include "games/lines/rules/VelmoTurn.h"

namespace lines::test {

// Rows top (y = 8) first; '.' empty, '1'..'7' a ball. Missing rows or columns stay empty.
inline VelmoGrid gridOf(std::initializer_list<std::string_view> rows) {
    VelmoGrid grid;
    int y = kBoardSize - 1;
    for (std::string_view row : rows) {
        for (int x = 0; x < kBoardSize && x < static_cast<int>(row.size()); ++x) {
            if (row[x] != '.') grid.set({x, y}, row[x] - '0');
        }
        --y;
    }
    return grid;
}

// Hands out the queued values in order, then zeros; counts the draws.
class Replay {
  public:
    explicit Replay(std::initializer_list<uint32_t> values = {}) : values_(values) {}
    VelmoRandom source() {
        return [this] {
            ++draws;
            if (values_.empty()) return uint32_t{0};
            const uint32_t value = values_.front();
            values_.pop_front();
            return value;
        };
    }
    void push(std::initializer_list<uint32_t> values) {
        values_.insert(values_.end(), values.begin(), values.end());
    }
    int draws = 0;

  private:
    std::deque<uint32_t> values_;
};

}  // namespace lines::test
