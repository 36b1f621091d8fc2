// The collection's program, opened on one measured screen: PLAYSHELF_BENCH_SCREEN names it
// (see BenchScreens.h; the game list when unset). bench/desktop/cpu_usage.sh runs it in a
// window under Xvfb to measure the window's CPU use on that screen.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/desktop/BenchScreens.h"
#include "engine/desktop/Program.h"
#include "shell/catalog/GameCatalog.h"

namespace {

class BenchScreenApp : public engine::Application {
  public:
    BenchScreenApp() : app_(shell::makeAppLauncher()) {}
    void prepareSurface(engine::SurfaceFormat& format) override { app_->prepareSurface(format); }
    bool started() override {
        if (!app_->started()) return false;
        const char* name = std::getenv("PLAYSHELF_BENCH_SCREEN");
        if (name && !benchscreens::open(name)) {
            std::fprintf(stderr, "playshelf-benchscreens: no screen \"%s\"\n", name);
            return false;
        }
        return true;
    }
    void enteredBackground() override { app_->enteredBackground(); }
    void willEnterForeground() override { app_->willEnterForeground(); }
    void saveProgress() override { app_->saveProgress(); }

  private:
    std::unique_ptr<engine::Application> app_;
};

std::unique_ptr<engine::Application> makeApplication() {
    return std::make_unique<BenchScreenApp>();
}

}  // namespace

int main(int argc, char** argv) {
    engine::ProgramSetup setup;
    setup.title = "Playshelf";
    setup.makeApplication = &makeApplication;
    setup.requiredResources = shell::startUpResources();
    return engine::runProgram(argc, argv, setup);
}
