#pragma once
// The random source of the mine placement: seeded once per board with the current time in
// whole seconds, then drawn from. Boards built in the same second share their mines.

#include <cstdint>

namespace mine {

class MineRandom {
  public:
    virtual ~MineRandom() = default;
    virtual void seed(std::uint32_t seconds) = 0;
    // A draw in [0, RAND_MAX] like rand().
    virtual std::uint32_t next() = 0;
};

// The platform's generator: srandom() seeds the state rand() draws from.
class MineSystemRandom : public MineRandom {
  public:
    void seed(std::uint32_t seconds) override;
    std::uint32_t next() override;
};

}  // namespace mine
