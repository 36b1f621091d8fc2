// The game collection on the desktop, or headless under a script (see engine/desktop/Program.h
// for the command line). The first screen comes from the application object made here.

#include "app/NodeKindDemo.h"
#include "engine/desktop/Program.h"

namespace {

// The app this program runs.
std::unique_ptr<engine::Application> makeApplication() {
    return nodekinds::makeNodeKindApp();
}

}  // namespace

int main(int argc, char** argv) {
    engine::ProgramSetup setup;
    setup.title = PLAYSHELF_TITLE;
    setup.makeApplication = &makeApplication;
    return engine::runProgram(argc, argv, setup);
}
