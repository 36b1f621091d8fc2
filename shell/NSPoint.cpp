/*
 * Makes grid points: the factory allocates one, then sets it through initWithX.
 */
#include "shell/NSPoint.h"

namespace shell {

NSPoint* NSPoint::pointWithX(int x, int y) {
    auto* point = new NSPoint();
    point->initWithX(x, y);
    return point;
}

void NSPoint::initWithX(int x, int y) {
    this->x = x;
    this->y = y;
}

}  // namespace shell
