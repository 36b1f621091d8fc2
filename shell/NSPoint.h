#pragma once
// A grid position (column x, row y) that lists under reference counting can hold. The maker
// holds the one reference a new point has (it is not released at the end of the frame), so
// it either releases it or hands it to a `Strong` with `adopt`.

#include <cstdint>

#include "engine/base/Counted.h"

namespace shell {

class NSPoint : public engine::Counted {
  public:
    static NSPoint* pointWithX(int x, int y);

    virtual void initWithX(int x, int y);

    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace shell
