#pragma once
// The layout of picture digits: a number's digits side by side at one step (the mean width
// of its digit pictures), centred on, starting at or ending at the node's origin.

#include <vector>

namespace flight {

// The alignment of a number's digits.
enum _gravity : int {
    kDigitsCentred = 1,
    kDigitsLeftAligned = 2,
    kDigitsRightAligned = 3,
};

// The digits of n >= 0, units first (0 gives the one digit 0).
std::vector<int> digitsUnitsFirst(int n);

struct DigitPlace {
    float x = 0;        // of the digit's anchor, in the number node's space
    float anchorX = 0;  // the digit's horizontal anchor (its vertical one is 0)

    bool operator==(const DigitPlace&) const = default;
};

// Where digit k (0 = units) of a number of `count` digits stands, with `step` between digits:
// centred, the digits are centred on x 0 for an odd count and half a digit right of it for an
// even one; left-aligned they run rightward from 0; right-aligned they fill 0 .. count·step.
DigitPlace digitPlace(_gravity alignment, int count, int k, float step);

}  // namespace flight
