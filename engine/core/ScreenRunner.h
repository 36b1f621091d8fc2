#pragma once
// The screen runner: the one running screen, replacements at once or through a transition,
// the design resolution and visible size, the frame clock and the stop / start of the frame
// loop. The Engine drives it through its frame; game code reaches it through `instance()`.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/core/Service.h"

namespace engine {

class Canvas;
class Screen;

enum class TransitionKind { None, Fade, SlideFromBottom, SlideFromRight };

struct Transition {
    TransitionKind kind = TransitionKind::None;
    double duration = 0;

    static Transition none() { return {}; }
    // Through black: the old screen darkens over the first half, the new one brightens over
    // the second.
    static Transition fade(double seconds) { return {TransitionKind::Fade, seconds}; }
    // The new screen moves in over the frozen old one.
    static Transition slideFromBottom(double seconds) {
        return {TransitionKind::SlideFromBottom, seconds};
    }
    static Transition slideFromRight(double seconds) {
        return {TransitionKind::SlideFromRight, seconds};
    }
    bool operator==(const Transition&) const = default;
};

const char* transitionName(TransitionKind kind);

// Told to observers whenever a screen starts running: the first one, a replacement at once,
// or the start of a transition.
struct ScreenChange {
    Screen* from;  // null for the first screen; already stopped
    Screen* to;
    Transition transition;
    uint64_t frame;
};

class ScreenRunner : public Service<ScreenRunner> {
  public:
    ScreenRunner();
    ScreenRunner(const ScreenRunner&) = delete;
    ScreenRunner& operator=(const ScreenRunner&) = delete;
    ~ScreenRunner();

    // --- Frame size and design resolution ---------------------------------------------
    // The frame in pixels (the window's drawable size, or the harness's).
    void setFrameSize(Size pixels);
    Size frameSize() const { return frameSize_; }
    // Fixed width: the visible width is the design width and the visible height is
    // ceil(frameH / (frameW / designW)). Setting it again replaces the earlier setting.
    void setDesignResolution(float width, float height);
    Size designResolution() const { return design_; }
    Size visibleSize() const { return visible_; }
    Vec2 visibleOrigin() const { return {}; }
    double frameInterval() const { return frameInterval_; }
    void setFrameInterval(double seconds);

    // --- Frame loop and clock ---------------------------------------------------------
    // While stopped no frame runs; the first frame after a restart has a delta of 0.
    void stopLoop();
    void startLoop();
    bool isLoopRunning() const { return loopRunning_; }
    // Frames run so far (the frame in progress included) and their total time.
    uint64_t frameNumber() const { return frameNumber_; }
    double totalTime() const { return totalTime_; }
    double frameDelta() const { return frameDelta_; }

    // --- Screens ----------------------------------------------------------------------
    // Runs the first screen at once, without a transition.
    void runFirst(Screen* screen);
    // Asks for `screen` to replace the running one when this frame's screen change comes
    // (code after the call still runs; the old screen lives until then). The last request
    // of a frame wins; a request made during a transition waits for its end. A null screen
    // is refused.
    void replace(Screen* screen, Transition transition = {});
    // The new screen from the start of a transition on.
    Screen* runningScreen() const { return running_.get(); }
    bool isRunningScreen(const Screen* screen) const { return screen && screen == running_.get(); }
    bool isTransitionRunning() const { return transition_.has_value(); }
    bool hasPendingChange() const { return pending_.has_value(); }

    using ChangeObserver = std::function<void(const ScreenChange&)>;
    int addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(int id);

    // --- Driven by the Engine -----------------------------------------------------------
    static constexpr double kLongestFrame = 0.25;
    // Starts a frame: counts it and returns the delta to use (0 right after a restart, at
    // most kLongestFrame).
    double beginFrame(double dt);
    // The frame's screen change: advances a transition, ends it, applies a pending request.
    void applyPendingChange(double dt);
    // Draws the running screen, or the transition between two.
    void draw(Canvas& canvas) const;
    // End of the run: stops and releases every screen.
    void shutDown();

  private:
    struct Request {
        Strong<Screen> screen;
        Transition transition;
    };
    struct ActiveTransition {
        Strong<Screen> old;
        Transition transition;
        double elapsed;
        uint64_t startFrame;
    };
    void change(Strong<Screen> screen, Transition transition);
    void finishTransition();
    void notify(const ScreenChange& change);
    static void stopAndClean(Screen* screen);

    Size frameSize_{1080, 2340};
    Size design_{1080, 2340};
    Size visible_{1080, 2340};
    double frameInterval_ = 1.0 / 60;
    bool loopRunning_ = true;
    bool restarted_ = false;
    uint64_t frameNumber_ = 0;
    double totalTime_ = 0;
    double frameDelta_ = 0;

    Strong<Screen> running_;
    std::optional<Request> pending_;
    std::optional<ActiveTransition> transition_;
    std::vector<std::pair<int, ChangeObserver>> observers_;
    int nextObserver_ = 1;
};

}  // namespace engine
