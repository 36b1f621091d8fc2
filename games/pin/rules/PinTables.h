#pragma once
// The pin circle level in play, read from the level tables. Header-only, so that the rules
// library (which the level generator links) does not depend on the tables the generator
// writes.

#include "data/PinLevels.h"
#include "games/pin/rules/PinLevel.h"
#include "games/pin/rules/PinProgress.h"

namespace pin {

// Level `number` (brought into 1 .. 300) as the tables give it.
inline PinLevel pinLevelRow(int number) {
    const int i = clampPinLevel(number) - 1;
    return PinLevel{kPinType[i],     kPinCount1[i],      kPinCount2[i],         kPinDirection[i],
                    kPinRotation[i], kPinTime[i],        kPinTime1[i],          kPinTime2[i],
                    kPinSpeed[i],    kPinChangeSpeed[i], kPinChangeDirection[i]};
}

}  // namespace pin
