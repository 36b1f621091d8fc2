// The game collection on the desktop, or headless under a script (see engine/desktop/Program.h
// for the command line). The first screen comes from the application object made here.

#include "engine/desktop/Program.h"
#include "shell/catalog/GameCatalog.h"

namespace {

// The app this program runs: the shell's launcher, which starts on the game list.
std::unique_ptr<engine::Application> makeApplication() {
    return shell::makeAppLauncher();
}

}  // namespace

int main(int argc, char** argv) {
    engine::ProgramSetup setup;
    setup.title = PLAYSHELF_TITLE;
    setup.makeApplication = &makeApplication;
    setup.requiredResources = shell::startUpResources();
    return engine::runProgram(argc, argv, setup);
}
