/*
 * Splits a number into decimal digits and works out where each stands; digitPlace counts k in the
 * same units-first order.
 */
#include "games/flight/rules/FlightDigits.h"

namespace flight {

std::vector<int> digitsUnitsFirst(int n) {
    std::vector<int> digits;
    if (n < 0) n = 0;
    do {
        digits.push_back(n % 10);
        n /= 10;
    } while (n > 0);
    return digits;
}

DigitPlace digitPlace(_gravity alignment, int count, int k, float step) {
    switch (alignment) {
        case kDigitsLeftAligned:
            return {step * float(count - 1 - k), 0};
        case kDigitsRightAligned:
            return {step * float(count - k), 1};
        case kDigitsCentred:
        default:
            // The halving is in integers: four digits at step 10 stand, units first, at 20, 10, 0
            // and -10.
            return {step * float(count / 2 - k), 0.5f};
    }
}

}  // namespace flight
