#pragma once
// The current frame drawn offscreen: the running screen (or the transition between two) at
// the frame's size in pixels, through the software canvas, as the window shows it.

#include <string>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"

namespace engine {

class ScreenRunner;

Strong<Image> drawScreen(const ScreenRunner& screens);
// Draws the screen and writes it as a PNG file; false, with a log line, when it cannot.
bool saveScreenshot(const ScreenRunner& screens, const std::string& path);

}  // namespace engine
