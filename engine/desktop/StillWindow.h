#pragma once
// When the window may sleep: a frame that redrew nothing, after which the next frame can only
// draw the same unless an input event comes. The loop then waits for events instead of
// running 60 empty frames a second.

namespace engine {

class ScreenRunner;

// No action, timer or busy per-frame update in the running tree, no transition or screen
// change, no ad report on its way, no touch held (a finger held still may be timed: a drag's
// speed when it lifts), no physics world stepping.
bool nothingWillMove(const ScreenRunner& screens);

}  // namespace engine
