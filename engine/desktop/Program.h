#pragma once
// The program around the engine, windowed or headless:
//   1. the command line (see ProgramOptions.h); the device language, resource root and
//      data folder it names or that are found (the resource root from the executable's
//      place: <dir>/resources or <dir>/../resources, so build/app/playshelf finds
//      build/resources from whatever folder it is started in);
//   2. the Engine and its services (SDL2_mixer sound and the desktop host in a window; the
//      recorders headless), the application object, the window (or, headless, only the
//      offscreen frame), then the app's start;
//   3. the loop: 60 frames a second with sleeps between them in a window; headless, frames
//      advance only as the script says;
//   4. quitting (window closed, Ctrl+C, SIGTERM, the script's `quit` or its end when
//      headless) takes the app to the background first, then ends it, then the engine.
// Exit status: 0 after quitting, 1 when the run cannot start, 2 for a bad command line or
// a bad script line (its number on standard error).

#include <string>
#include <vector>

#include "engine/desktop/Application.h"

namespace engine {

struct ProgramSetup {
    std::string title = "Playshelf";  // the window title, the app's display name
    ApplicationFactory makeApplication = nullptr;
    // Files (relative to the resource root) without which the app cannot start: a root that
    // lacks one is refused before anything opens.
    std::vector<std::string> requiredResources;
};

int runProgram(int argc, char** argv, const ProgramSetup& setup);

}  // namespace engine
