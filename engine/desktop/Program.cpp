/*
 * Parses the command line, then lets one `Run` build everything, loop and take it down again.
 * `start()` works in a fixed order: data folder lock, resource check, engine, sound and host
 * backends, application, window, and the app's start last. The headless loop is driven by the
 * script alone; the windowed one mixes events, script steps and measured time. Both pass each
 * frame through `afterFrame()`, which decides when progress is saved. Signals and the window's
 * quit event only set flags that the loops poll, so the app is still taken to the background
 * before `end()`.
 */
#include "engine/desktop/Program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenRunner.h"
#include "engine/desktop/CallLogs.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/FramePacer.h"
#include "engine/desktop/ProgramOptions.h"
#include "engine/desktop/ScriptPlayer.h"
#include "engine/desktop/StillWindow.h"
#include "engine/desktop/TreeDump.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace {

constexpr Size kHeadlessFrame{1080, 2340};
// Scripted frames last exactly this long in a window too, however long they really took, so a
// script moves the app's time equally in both modes.
constexpr double kScriptFrame = 1.0 / 60;
// How often the running app is asked to save what changed (a screen replacing another asks
// at once): a killed process loses at most this much play.
constexpr double kAutosaveSeconds = 5;
// A still window sleeps until an event comes; it wakes this often to see whether it was
// asked to quit by a signal (which may not cut the wait short).
constexpr int kStillWaitMilliseconds = 1000;

// Setting a flag of this type is one of the few things a signal handler may do, so the handler
// does nothing else and the loops poll it.
volatile std::sig_atomic_t quitSignal = 0;
extern "C" void onQuitSignal(int) {
    quitSignal = 1;
}

std::filesystem::path executableFolder(const char* argv0) {
    std::error_code error;
    // Linux's link to the running binary, right even when the program was found through PATH.
    // Where it can't be read, argv[0] is resolved against the current folder instead.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) self = std::filesystem::absolute(argv0 ? argv0 : ".", error);
    return self.parent_path();
}

// --resources, else the resources the build put beside or above the executable.
std::string findResourceRoot(const ProgramOptions& options, const char* argv0) {
    std::error_code error;
    if (!options.resources.empty()) {
        if (!std::filesystem::is_directory(options.resources, error))
            logf(LogLevel::Warn, "engine", "resource folder %s does not exist",
                 options.resources.c_str());
        // Returned even if it doesn't exist, after the warning: a folder named by the user is not
        // quietly replaced by another one.
        return options.resources;
    }
    const std::filesystem::path dir = executableFolder(argv0);
    for (const auto& candidate : {dir / "resources", dir.parent_path() / "resources"})
        if (std::filesystem::is_directory(candidate, error))
            return std::filesystem::weakly_canonical(candidate, error).string();
    logf(LogLevel::Warn, "engine", "no resource folder found beside %s; use --resources",
         dir.string().c_str());
    // Nothing is there, but the path lets `hasRequiredResources` name the place in its refusal.
    return (dir.parent_path() / "resources").string();
}

bool readScript(const std::string& name, std::string& text) {
    // Standard input is read to its end before anything starts, so the steps can't be typed in
    // while the app runs.
    if (name == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    // An empty file sets the fail state of `all`, not of the result: the text is then empty and
    // the script still counts as read.
    all << in.rdbuf();
    text = all.str();
    return true;
}

uint64_t clockSeed() {
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

// One run of the program, and at the same time the target on which the script's steps act. Backing
// out of a half-finished start is left to the destructor.
class Run final : public ScriptTarget {
  public:
    Run(ProgramOptions options, const ProgramSetup& setup, const char* argv0)
        : options_(std::move(options)), setup_(setup), argv0_(argv0) {}

    // Covers the early returns of `run()`. After a normal run this is the second call, and the
    // resets find their pointers already empty.
    ~Run() override { end(); }

    int run() {
        if (!options_.script.empty()) {
            std::string text;
            if (!readScript(options_.script, text)) {
                std::fprintf(stderr, "playshelf: cannot read script %s\n", options_.script.c_str());
                return 2;
            }
            // Read before `start()`, so an unreadable script is refused before the data folder is
            // locked or a window opens.
            script_ = std::make_unique<ScriptPlayer>(splitLines(text), *this);
        }
        if (!start()) return 1;
        const int status = options_.headless ? loopHeadless() : loopWindowed();
        // A script error (status 2) skips the trip to the background; a quit by signal, window or
        // script returns 0 from the loops and takes it.
        if (status == 0) quitSteps();
        end();
        return status;
    }

    // --- ScriptTarget ------------------------------------------------------------------
    void touch(TouchPhase phase, Vec2 point) override {
        // Id 0 is also the mouse's id in a window, so a script's touch and a held mouse button are
        // the same finger to the dispatcher.
        TouchDispatcher::instance().queue(TouchEvent{phase, {TouchPoint{0, point}}});
    }
    void background() override { enterBackground(); }
    void foreground() override { enterForeground(); }
    void reward() override { HostBridge::instance().reportRewarded(); }
    // Escape taps the screen's own way back (or home), as a finger would.
    void backKey() override {
        // With a focus set, Escape does not leave the screen.
        if (TouchDispatcher::instance().focus()) return;
        if (Node* back = findBackButton(engine_->screens().runningScreen())) {
            const Vec2 at = back->worldBox().center();
            touch(TouchPhase::Began, at);
            touch(TouchPhase::Ended, at);
        }
    }
    Node* root() override { return engine_->screens().runningScreen(); }

    // Returns an empty string on success, otherwise the message for the user. The input only
    // points at the screen, the host calls and the sounds, which stay owned elsewhere.
    std::string dump(const std::string& path) override {
        DumpInput input;
        input.screen = engine_->screens().runningScreen();
        input.frame = engine_->frameNumber();
        input.visible = engine_->screens().visibleSize();
        input.host = &hostLog_->calls();
        input.sounds = &sounds_;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + path;
        out << dumpJson(input);
        // Closing flushes the buffer, so a full disk may show only now; hence the second test of
        // the stream.
        out.close();
        if (!out) return "cannot write " + path;
        return {};
    }

    std::string screenshot(const std::string& path) override {
        if (!saveScreenshot(engine_->screens(), path)) return "cannot write " + path;
        return {};
    }

  private:
    bool start() {
        // Ctrl+C, a kill, the terminal closing and Ctrl+\ all quit the same way: saving first.
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, onQuitSignal);
        setDeviceLanguage(options_.language ? *options_.language : languageFromEnvironment());

        Engine::Options engineOptions;
        // In a window this is only a first value: the size the window really has replaces it
        // further down.
        engineOptions.frameSize = options_.frame ? *options_.frame : kHeadlessFrame;
        engineOptions.dataFolder =
            options_.dataDir.empty() ? defaultDataFolder().string() : options_.dataDir;
        std::string why;
        // Taken before the engine is built, because the engine holds the store: a second copy
        // stops before it opens the same data.
        switch (dataLock_.take(engineOptions.dataFolder, why)) {
            case DataFolderLock::Result::Held:
                break;
            case DataFolderLock::Result::HeldElsewhere:
                std::fprintf(stderr,
                             "playshelf: another copy is running on the data folder %s; "
                             "only one copy runs per data folder\n",
                             engineOptions.dataFolder.c_str());
                return false;
            case DataFolderLock::Result::Failed:
                // No lock to be had (a read-only folder, say): run without, as before.
                logf(LogLevel::Warn, "engine", "%s; running without the one-copy lock",
                     why.c_str());
                break;
        }
        // A window keeps the system's time, unless --seed asks for a repeatable run: then its
        // clock, like a headless run's, starts at the fixed time and moves with the frames.
        engineOptions.systemClock = !options_.headless && !options_.seed;
        // `--seed` wins in both modes. Without it a headless run uses 0 and so repeats itself,
        // while a window gets a new seed from the clock.
        engineOptions.seed = options_.seed ? *options_.seed : options_.headless ? 0 : clockSeed();
        engineOptions.resourceRoot = findResourceRoot(options_, argv0_);
        if (!hasRequiredResources(engineOptions.resourceRoot)) return false;
        engine_ = std::make_unique<Engine>(engineOptions);

        // Sound and host: the real ones in a window, the recorders headless; either way every
        // call is kept for the dump.
        std::unique_ptr<HostBackend> host;
        std::unique_ptr<AudioBackend> sound;
        if (options_.headless) {
            host = std::make_unique<RecordingHost>();
            sound = std::make_unique<RecordingAudio>();
        } else {
            host = std::make_unique<DesktopHost>(options_.adRewards);
            sound = std::make_unique<MixerAudio>();
        }
        auto hostLog = std::make_unique<HostCallLog>(std::move(host));
        // The bridge takes ownership on the next line; this plain pointer is kept for `dump()` and
        // is good only while the bridge keeps this backend.
        hostLog_ = hostLog.get();
        HostBridge::instance().setBackend(std::move(hostLog));
        AudioPlayer::instance().setBackend(std::move(sound));
        // The observer holds `this` and adds to `sounds_`, so it must not be called once this Run
        // is gone.
        AudioPlayer::instance().setPlayObserver([this](std::string_view file, bool, float volume) {
            sounds_.push_back({std::string(file), volume});
        });

        if (!setup_.makeApplication) {
            std::fprintf(stderr, "playshelf: no application to run\n");
            return false;
        }
        // Made after both backends are set, so the app finds sound and host in place from its
        // constructor on.
        app_ = setup_.makeApplication();
        SurfaceFormat format;
        app_->prepareSurface(format);
        logf(LogLevel::Debug, "engine",
             "surface asked for: RGBA %d%d%d%d, depth %d, stencil %d, %d samples", format.redBits,
             format.greenBits, format.blueBits, format.alphaBits, format.depthBits,
             format.stencilBits, format.samples);

        if (!options_.headless) {
            window_ = DesktopWindow::open(setup_.title, options_.frame);
            if (!window_) {
                std::fprintf(stderr,
                             "playshelf: no window could be opened (is there a display? "
                             "--headless runs without one)\n");
                return false;
            }
            // Without `--frame` the size is the window's to choose, so it is read back. The design
            // resolution starts at one unit per pixel, and all this comes before `started()` so
            // that the app begins with the real size.
            const Size frame = window_->frameSize();
            engine_->screens().setFrameSize(frame);
            engine_->screens().setDesignResolution(frame.width, frame.height);
        }
        setRenderWindow(true, setup_.title);

        if (!app_->started()) {
            std::fprintf(stderr, "playshelf: the app did not start\n");
            return false;
        }
        return true;
    }

    // One line naming what a resource root lacks (a wrong --resources, a half-built tree).
    bool hasRequiredResources(const std::string& root) const {
        std::vector<std::string> missing;
        std::error_code error;
        for (const std::string& name : setup_.requiredResources) {
            if (!std::filesystem::is_regular_file(std::filesystem::path(root) / name, error))
                missing.push_back(name);
        }
        if (missing.empty()) return true;
        std::string list = missing.front();
        // At most three names are listed: with five files missing the line reads "a, b, c and 2
        // more".
        for (size_t i = 1; i < missing.size() && i < 3; ++i) list += ", " + missing[i];
        if (missing.size() > 3) list += " and " + std::to_string(missing.size() - 3) + " more";
        std::fprintf(stderr, "playshelf: %s is not a resource root: it lacks %s\n", root.c_str(),
                     list.c_str());
        return false;
    }

    // Ends the app (which shuts its sound down), then the engine and the window.
    void end() {
        app_.reset();
        renderer_.reset();
        engine_.reset();
        window_.reset();
        setRenderWindow(false, setup_.title);
    }

    void enterBackground() {
        // The window's events, the script and quitting can all ask for this; the flag lets the app
        // hear of it once until it comes back.
        if (inBackground_) return;
        inBackground_ = true;
        // The event translator forgets its open touches when the window is minimised and sends no
        // end for them, so they are cancelled here, before the app is told.
        TouchDispatcher::instance().cancelAll();
        app_->enteredBackground();
    }

    void enterForeground() {
        if (!inBackground_) return;
        inBackground_ = false;
        app_->willEnterForeground();
    }

    void quitSteps() {
        if (!inBackground_ && app_) enterBackground();
    }

    int scriptError(const ScriptPlayer::Step& step) {
        std::fprintf(stderr, "playshelf: script line %d: %s\n", step.line, step.message.c_str());
        return 2;
    }

    int loopHeadless() {
        // Headless frames come only from a script; without one the run ends at once with status 0.
        if (!script_) return 0;
        for (;;) {
            if (quitSignal) return 0;
            const ScriptPlayer::Step step = script_->next();
            switch (step.kind) {
                case ScriptPlayer::Step::Kind::Frames:
                    // The signal is tested before each frame, so a step of many thousand frames
                    // can still be stopped.
                    for (int i = 0; i < step.frames && !quitSignal; ++i) {
                        engine_->runFrame(kScriptFrame);
                        afterFrame(kScriptFrame);
                    }
                    break;
                // Headless, the end of the script ends the run; in a window the run would go on by
                // hand.
                case ScriptPlayer::Step::Kind::Finished:
                case ScriptPlayer::Step::Kind::Quit:
                    return 0;
                case ScriptPlayer::Step::Kind::Error:
                    return scriptError(step);
            }
        }
    }

    // The frame picture follows the visible size the app set.
    FrameRenderer& renderer() {
        const Size frame = engine_->screens().frameSize();
        const Size visible = engine_->screens().visibleSize();
        // A frame 1080 pixels wide showing 360 units gives 3 pixels per unit. A visible width of 0
        // would divide by zero, so it falls back to 1.
        const float scale = visible.width > 0 ? frame.width / visible.width : 1.0f;
        // Comparing floats exactly works here: the same two widths give the same quotient each
        // time, so only a real change rebuilds the picture.
        if (!renderer_ || renderer_->pixelsPerUnit() != scale ||
            renderer_->image().width() != int(frame.width) ||
            renderer_->image().height() != int(frame.height))
            renderer_ = std::make_unique<FrameRenderer>(frame, scale);
        window_->setVisibleSize(visible);
        return *renderer_;
    }

    void windowFrame(double dt) {
        FrameRenderer& frames = renderer();
        bool redrawn = false;
        // The renderer's frame is begun before the engine runs, as part of the call.
        // `finishFrame()` follows only if `runFrame` returned true; otherwise the picture is
        // presented with no changed parts.
        if (engine_->runFrame(dt, &frames.beginFrame())) {
            const std::vector<PixelRect>& changed = frames.finishFrame();
            redrawn = !changed.empty();
            window_->present(frames.image(), changed);
        } else {
            window_->present(frames.image(), {});
        }
        // A frame can leave the picture as it was while something is still due to move later, so
        // both tests must hold before the loop may sleep.
        still_ = !redrawn && nothingWillMove(engine_->screens());
        afterFrame(dt);
    }

    // Progress is saved when a screen has replaced another and every few seconds.
    void afterFrame(double dt) {
        // Counts frame time, so at 60 frames a second a save comes about every 300 frames.
        // `lastScreen_` starts as null, so the first frame with a running screen saves as well.
        sinceSave_ += dt;
        const Screen* running = engine_->screens().runningScreen();
        if (running == lastScreen_ && sinceSave_ < kAutosaveSeconds) return;
        // In the background nothing is saved, but the count below starts again all the same.
        if (!inBackground_ && app_) app_->saveProgress();
        lastScreen_ = running;
        sinceSave_ = 0;
    }

    int loopWindowed() {
        DesktopWindow::Events events;
        events.touch = [](const TouchEvent& e) { TouchDispatcher::instance().queue(e); };
        events.text = [](std::string text) {
            TouchDispatcher::instance().queueText(std::move(text));
        };
        events.key = [](EditKey key) { TouchDispatcher::instance().queueKey(key); };
        events.background = [this] { enterBackground(); };
        events.foreground = [this] { enterForeground(); };
        // Only a flag, because this is called from inside `pumpEvents`; the loop tests it as soon
        // as that returns.
        events.quit = [this] { quitAsked_ = true; };
        events.focusLost = [] { TouchDispatcher::instance().cancelAll(); };
        events.rewardKey = [] {
            // With a focus set, R is a letter being typed and earns nothing.
            if (!TouchDispatcher::instance().focus()) HostBridge::instance().reportRewarded();
        };
        events.backKey = [this] { backKey(); };

        FramePacer pacer(engine_->screens().frameInterval());
        int owed = 0;  // frames the script asked for
        bool scripted = script_ != nullptr;
        while (!quitAsked_ && !quitSignal) {
            const int handled = window_->pumpEvents(events);
            if (quitAsked_ || quitSignal) break;
            // An event that was handled earns at least one frame, since it may have changed
            // something. A script that still has steps keeps the loop awake even if the picture
            // stands still.
            if (still_ && handled == 0 && !scripted) {
                // Nothing moves and nothing came: no frame, no drawing, only a sleep until
                // an event. What changed before is saved first, as the frames would.
                if (!inBackground_ && app_ && sinceSave_ > 0) app_->saveProgress();
                // `still_` stays set, so the next wake-up without an event comes through here
                // again; the zero keeps it from saving the same state once more.
                sinceSave_ = 0;
                window_->waitForEvents(kStillWaitMilliseconds);
                pacer.restart();  // the time asleep is no frame's time
                continue;
            }
            // Steps are taken until one asks for frames. A step of 3 frames sets `owed` to 3, and
            // three rounds of the outer loop each run one before the next step is taken; a step of
            // 0 frames goes straight on to the next.
            while (scripted && owed == 0) {
                const ScriptPlayer::Step step = script_->next();
                if (step.kind == ScriptPlayer::Step::Kind::Frames) {
                    owed = step.frames;
                } else if (step.kind == ScriptPlayer::Step::Kind::Error) {
                    return scriptError(step);
                } else if (step.kind == ScriptPlayer::Step::Kind::Quit) {
                    return 0;
                } else {
                    scripted = false;  // the run goes on by hand
                    pacer.restart();
                }
            }
            // Owed frames are run even while the loop is stopped. Otherwise `owed` would never
            // fall to 0 and a script waiting for frames in the background would hang.
            if (!engine_->screens().isLoopRunning() && owed == 0) {
                // In the background nothing runs: sleep until the window is restored.
                window_->waitForEvents(100);
                pacer.restart();
                continue;
            }
            // Read again each round, so a new interval set by the app holds from the next wait on.
            pacer.setInterval(engine_->screens().frameInterval());
            // Taken even when a scripted frame ignores it, so that the previous reading is recent
            // when the script ends and measured time takes over.
            const double measured = pacer.takeDelta();
            windowFrame(owed > 0 ? kScriptFrame : measured);
            if (owed > 0) --owed;
            pacer.waitForNextFrame();
        }
        return 0;
    }

    ProgramOptions options_;
    // Held by reference: the caller's setup must outlive the Run, whose `end()` still reads the
    // title.
    const ProgramSetup& setup_;
    const char* argv0_;
    DataFolderLock dataLock_;  // outlives the engine, which holds the store
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ScriptPlayer> script_;
    HostCallLog* hostLog_ = nullptr;
    std::vector<SoundRecord> sounds_;
    bool inBackground_ = false;
    bool quitAsked_ = false;
    bool still_ = false;  // the last frame changed nothing and nothing is due to move
    const Screen* lastScreen_ = nullptr;  // compared only, never followed
    // Seconds of frame time since the last save, not wall time: sleeping adds nothing.
    double sinceSave_ = 0;
};

}  // namespace

int runProgram(int argc, char** argv, const ProgramSetup& setup) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    auto parsed = parseProgramOptions(args);
    // The parser gives either options or a message. A mistake prints the usage to standard error
    // with status 2, a request for help prints it to standard output with 0.
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "playshelf: %s\n%s", error->c_str(), programUsage());
        return 2;
    }
    ProgramOptions options = std::get<ProgramOptions>(std::move(parsed));
    // Looked at only after the whole line has parsed, so `--help` beside a bad option still ends
    // in the error.
    if (options.help) {
        std::fputs(programUsage(), stdout);
        return 0;
    }
    Run run(std::move(options), setup, argc > 0 ? argv[0] : nullptr);
    return run.run();
}

}  // namespace engine
