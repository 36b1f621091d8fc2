// The program on the node-kind screen alone: the renderer's test fixture, with the same
// command line, window and scripts as `playshelf`.

#include "app/NodeKindDemo.h"
#include "engine/desktop/Program.h"

int main(int argc, char** argv) {
    engine::ProgramSetup setup;
    setup.title = PLAYSHELF_TITLE;
    setup.makeApplication = &nodekinds::makeNodeKindApp;
    return engine::runProgram(argc, argv, setup);
}
