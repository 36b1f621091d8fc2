#pragma once
// The Engine owns every engine service for one run (the desktop program makes one; tests
// make a fresh one per test, so nothing leaks between tests) and runs one frame in a fixed
// order:
//   (1) queued host reports        HostReports   hooks (host bridge)
//   (2) input events               Input         hooks (touch dispatch, edit boxes)
//   (3) actions                    Actions       ActionRunner, then hooks
//   (4) physics step and contacts  Physics       hooks (physics world of the running screen)
//   (5) per-frame updates          FrameUpdates  Scheduler, then hooks
//   (6) timers                     Timers        Scheduler, then hooks
//   (7) pending screen change      ScreenChange  ScreenRunner, then hooks
//   (8) drawing, when asked        Draw          ScreenRunner into the canvas, then hooks
//   (9) end-of-frame release       Release       hooks, then the release pool drains
//
// Plugging in a concern:
//   - its service class X derives from Service<X> (engine/core/Service.h), so that lower
//     layers reach it through X::instance();
//   - it is made and installed in Engine::installServices() (Engine.cpp) with `own<X>()`,
//     which installs it for the life of the Engine and tears it down in reverse order;
//   - its frame work is added there too with `addPhaseHook(FramePhase::…, fn)`; hooks of a
//     phase run in the order added.
// While the frame loop is stopped (ScreenRunner::stopLoop), runFrame does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ActionRunner;
class Canvas;
class NodeObservers;
class Scheduler;
class ScreenRunner;

enum class FramePhase {
    HostReports,
    Input,
    Actions,
    Physics,
    FrameUpdates,
    Timers,
    ScreenChange,
    Draw,
    Release,
};

class Engine {
  public:
    struct Options {
        Size frameSize{1080, 2340};  // pixels
        // Where the settings store keeps "settings.db"; empty keeps the values in memory only.
        std::string dataFolder;
        // The machine's clock and time zone (the desktop program); else the virtual clock that
        // starts at 2026-01-01 12:00:00 UTC and moves with frame time.
        bool systemClock = false;
        // The seed of the arc4random stream (the desktop program seeds it from the clock).
        uint64_t seed = 0;
        // The root the file locator looks resources up in; empty = the current folder.
        std::string resourceRoot;
    };

    Engine();
    explicit Engine(const Options& options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The Engine of this run, or null.
    static Engine* current();

    // Runs one frame of `dt` seconds; draws into `canvas` when one is given. Returns false
    // when no frame ran (the loop is stopped).
    bool runFrame(double dt, Canvas* canvas = nullptr);

    using PhaseHook = std::function<void(double dt)>;
    void addPhaseHook(FramePhase phase, PhaseHook hook);
    // The canvas of the frame being drawn (phase 8 hooks), else null.
    Canvas* frameCanvas() const { return frameCanvas_; }

    ScreenRunner& screens() { return *screens_; }
    ActionRunner& actions() { return *actions_; }
    Scheduler& scheduler() { return *scheduler_; }
    uint64_t frameNumber() const;
    double totalTime() const;

    // Makes a service, installs it for the life of this Engine, and returns it.
    template <typename T, typename... Args>
    T& own(Args&&... args) {
        auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T& service = holder->service;
        T::install(&service);
        owned_.push_back(std::move(holder));
        return service;
    }

  private:
    struct OwnedService {
        virtual ~OwnedService() = default;
    };
    template <typename T>
    struct Holder final : OwnedService {
        template <typename... Args>
        explicit Holder(Args&&... args) : service(std::forward<Args>(args)...) {}
        ~Holder() override {
            if constexpr (requires { T::uninstall(&service); })
                T::uninstall(&service);
            else
                T::install(nullptr);  // services that uninstall by installing nothing
        }
        T service;
    };

    void installServices(const Options& options);
    void runHooks(FramePhase phase, double dt);

    Engine* previous_;
    std::vector<std::unique_ptr<OwnedService>> owned_;
    ScreenRunner* screens_ = nullptr;
    ActionRunner* actions_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    std::vector<std::vector<PhaseHook>> hooks_;
    Canvas* frameCanvas_ = nullptr;
};

}  // namespace engine
