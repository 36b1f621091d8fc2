#pragma once
// Random sources for the hexagon tests: a seeded generator and one that replays given values.

#include <cstdint>
#include <deque>
#include <vector>

#include "games/hex/rules/HexDraw.h"

namespace hex::test {

// A small permuted congruential generator behind the C-style calls, with a clock that stands
// still unless a test moves it.
class SeededRandom : public HexRandomSource {
  public:
    explicit SeededRandom(uint32_t seed, int64_t now = 1767268800) : now_(now) { srand(seed); }

    int32_t rand() override {
        ++calls;
        return static_cast<int32_t>(next() >> 1);
    }
    // Seeds as the generator's authors do, so that even the first value after a seed is mixed.
    void srand(uint32_t seed) override {
        ++calls;
        state_ = 0;
        next();
        state_ += seed;
        next();
    }
    int64_t time() override { return now_; }

    int calls = 0;

  private:
    uint32_t next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }

    uint64_t state_ = 0;
    int64_t now_;
};

// Hands out the given values in turn (0 once they run out) and records every seed.
class ScriptedRandom : public HexRandomSource {
  public:
    explicit ScriptedRandom(std::deque<int32_t> values = {}, int64_t now = 1000)
        : values_(std::move(values)), now_(now) {}

    int32_t rand() override {
        if (values_.empty()) return 0;
        const int32_t value = values_.front();
        values_.pop_front();
        return value;
    }
    void srand(uint32_t seed) override { seeds.push_back(seed); }
    int64_t time() override { return now_; }

    // The two values that make one draw pick entry `index` of the draw table.
    void queueDrawOf(int index) {
        values_.push_back(0);
        values_.push_back(static_cast<int32_t>((static_cast<int64_t>(index) << 31) / 45 + 1));
    }

    std::vector<uint32_t> seeds;

  private:
    std::deque<int32_t> values_;
    int64_t now_;
};

}  // namespace hex::test
