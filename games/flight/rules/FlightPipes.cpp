#include "games/flight/rules/FlightPipes.h"

namespace flight {

int pipeHeight(int r) {
    if (r < 256) return r + 128;
    if (r > 700) return r - 128;
    return r;
}

bool scrollPipe(float& x) {
    x -= kScrollStep;
    if (x >= kPipeRecycleBelow) return false;
    x = kPipeRespawnX;
    return true;
}

void LandStrips::scroll() {
    first -= kScrollStep;
    second = first + span;
    // The step of 2 and the even span meet x 0 exactly; for that tick both stand at 0.
    if (second == 0) first = 0;
}

std::ostream& operator<<(std::ostream& out, const LandStrips& strips) {
    return out << "{land1 " << strips.first << ", land2 " << strips.second << "}";
}

}  // namespace flight
