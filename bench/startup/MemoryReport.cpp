// memory_report [--resources DIR] [--frame WxH] [--seconds S]: the collection in this process,
// drawn every frame as the window draws it (offscreen), and its resident memory printed:
//   - at the game list, after start-up (the pictures and sounds loaded);
//   - in each built game, opened from the list, run for a while and left for the list again;
//   - in each game once more, after every game was opened once;
// and the peak over the whole run. The figures are the kernel's (VmRSS, VmHWM). Sounds go
// through the SDL2_mixer backend as in the window (on SDL's dummy device unless
// SDL_AUDIODRIVER names another), so their decoded samples count too.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/MixerAudio.h"
#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/desktop/Application.h"
#include "engine/render/FrameRenderer.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "shell/AtlasLoader.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"
#include "shell/catalog/GameCatalog.h"

namespace {

// The kernel's figure for this process, in MB, from /proc/self/status ("VmRSS", "VmHWM").
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024;
    }
    return 0;
}

struct Options {
    std::string resources = PLAYSHELF_BENCH_RESOURCES;
    engine::Size frame{498, 1080};
    double seconds = 2;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        int w = 0, h = 0;
        if (key == "--resources") {
            options.resources = value;
        } else if (key == "--frame" && std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 &&
                   h > 0) {
            options.frame = {float(w), float(h)};
        } else if (key == "--seconds") {
            options.seconds = std::atof(value.c_str());
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

class Run {
  public:
    explicit Run(const Options& options) : options_(options), harness_(options.frame) {
        shell::GameModel::resetSharedModel();
        shell::AtlasLoader::destroyInstance();
        engine::FileLocator::instance().setRoot(options.resources);
        engine::setDeviceLanguage("en");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::AudioPlayer::instance().setBackend(std::make_unique<engine::MixerAudio>());
        launcher_ = shell::makeAppLauncher();
        started_ = launcher_->started();
    }
    ~Run() {
        launcher_.reset();
        shell::GameModel::resetSharedModel();
        shell::AtlasLoader::destroyInstance();
    }

    bool started() const { return started_; }

    // Frames of 1/60 s, each drawn as the window would draw it.
    void play(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            engine::FrameRenderer& frames = renderer();
            harness_.stepDrawing(frames.beginFrame());
            frames.finishFrame();
        }
    }

    // Opens the game `tag` as its list button does; false when it is not built.
    bool open(int tag) {
        shell::MainScene::FirstScreen make = shell::MainScene::firstScreen(tag);
        engine::Screen* screen = make ? make() : nullptr;
        if (!screen) return false;
        engine::ScreenRunner::instance().replace(screen);
        play(options_.seconds);
        return true;
    }

    void backToList() {
        engine::ScreenRunner::instance().replace(shell::MainScene::createScene());
        play(0.5);
    }

  private:
    // The frame picture at the scale the app set, as the program's window keeps it.
    engine::FrameRenderer& renderer() {
        const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
        const float scale = visible.width > 0 ? options_.frame.width / visible.width : 1.0f;
        if (!renderer_ || renderer_->pixelsPerUnit() != scale)
            renderer_ = std::make_unique<engine::FrameRenderer>(options_.frame, scale);
        return *renderer_;
    }

    Options options_;
    engine::Harness harness_;
    std::unique_ptr<engine::FrameRenderer> renderer_;
    std::unique_ptr<engine::Application> launcher_;
    bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: memory_report [--resources DIR] [--frame WxH] [--seconds S]\n");
        return 2;
    }
    engine::setLogToStderr(false);
    std::printf("resource root %s, frame %gx%g\n", options.resources.c_str(), options.frame.width,
                options.frame.height);
    Run run(options);
    if (!run.started()) {
        std::fprintf(stderr, "memory_report: the collection did not start\n");
        return 1;
    }
    run.play(options.seconds);
    std::printf("%-28s %7.1f MB (peak so far %.1f MB), %zu pictures mapped of %zu\n",
                "at the game list", statusMegabytes("VmRSS"), statusMegabytes("VmHWM"),
                engine::ImageCache::instance().mappedCount(),
                engine::ImageCache::instance().size());
    std::vector<int> built;
    for (int tag = 1; tag <= shell::kGameCount; ++tag) {
        if (!run.open(tag)) continue;
        built.push_back(tag);
        std::printf("first time in game %-9d %7.1f MB\n", tag, statusMegabytes("VmRSS"));
        run.backToList();
    }
    std::printf("%-28s %7.1f MB\n", "back at the list", statusMegabytes("VmRSS"));
    double worst = 0;
    int worstTag = 0;
    for (int tag : built) {
        run.open(tag);
        const double rss = statusMegabytes("VmRSS");
        if (rss > worst) worst = rss, worstTag = tag;
        run.backToList();
    }
    std::printf("%-28s %7.1f MB (game %d), %zu games built\n", "in a game, all opened before",
                worst, worstTag, built.size());
    std::printf("%-28s %7.1f MB\n", "peak over the run", statusMegabytes("VmHWM"));
    return 0;
}
