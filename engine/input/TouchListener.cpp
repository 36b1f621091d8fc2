/*
 * Makes both kinds of listener on the heap, due for release at frame end unless something retains
 * them.
 */
#include "engine/input/TouchListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->releaseAtFrameEnd();
    return listener;
}

MultiTouchListener* MultiTouchListener::create() {
    auto* listener = new MultiTouchListener();
    listener->releaseAtFrameEnd();
    return listener;
}

}  // namespace engine
