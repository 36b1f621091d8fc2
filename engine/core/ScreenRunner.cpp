/*
 * Holds the running screen and swaps it in two steps: replace() only stores a request, and
 * applyPendingChange() carries it out, directly or through a transition. During a transition
 * running_ is already the new screen, while the old one has been exited but is kept, not yet
 * cleaned up, until the time is up. beginFrame() has to come first in a frame, since its frame
 * number and capped delta decide how far a transition moves. draw() only reads this state.
 */
#include "engine/core/ScreenRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/core/Screen.h"
#include "engine/core/TimeTolerance.h"

namespace engine {

const char* transitionName(TransitionKind kind) {
    switch (kind) {
        case TransitionKind::None:
            return "none";
        case TransitionKind::Fade:
            return "fade";
        case TransitionKind::SlideFromBottom:
            return "slide-from-bottom";
        case TransitionKind::SlideFromRight:
            return "slide-from-right";
    }
    return "?";
}

ScreenRunner::ScreenRunner() = default;

ScreenRunner::~ScreenRunner() {
    shutDown();
}

// --- Frame size and design resolution ---------------------------------------------------

void ScreenRunner::setFrameSize(Size pixels) {
    if (!(pixels.width > 0 && pixels.height > 0)) {
        logf(LogLevel::Warn, "engine", "frame size %gx%g ignored", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    // The visible height depends on the frame's shape, so it is worked out again for the same
    // design size.
    setDesignResolution(design_.width, design_.height);
}

void ScreenRunner::setDesignResolution(float width, float height) {
    if (!(width > 0 && height > 0)) {
        logf(LogLevel::Warn, "engine", "design resolution %gx%g ignored", width, height);
        return;
    }
    design_ = {width, height};
    // Single precision, as the layouts were measured with.
    const float scale = frameSize_.width / width;
    // The design height plays no part: a 1080x2340 frame with a design width of 720 has scale 1.5
    // and shows 720x1560. Rounding up keeps the visible area from falling short of the frame's
    // height.
    visible_ = {width, std::ceil(frameSize_.height / scale)};
}

void ScreenRunner::setFrameInterval(double seconds) {
    if (seconds > 0) frameInterval_ = seconds;
}

// --- Frame loop and clock -----------------------------------------------------------------

void ScreenRunner::stopLoop() {
    loopRunning_ = false;
}

void ScreenRunner::startLoop() {
    // Starting a loop that already runs must not set restarted_, or the next frame would lose its
    // time.
    if (loopRunning_) return;
    loopRunning_ = true;
    restarted_ = true;
}

double ScreenRunner::beginFrame(double dt) {
    if (restarted_ || !(dt > 0)) dt = 0;  // time in the background is not credited
    // A stalled frame counts as a quarter second at most, so a one-second clock never ticks
    // twice in one frame.
    dt = std::min(dt, kLongestFrame);
    restarted_ = false;
    ++frameNumber_;
    totalTime_ += dt;
    frameDelta_ = dt;
    return dt;
}

// --- Screens --------------------------------------------------------------------------------

void ScreenRunner::runFirst(Screen* screen) {
    if (!screen) {
        log(LogLevel::Warn, "engine", "runFirst with a null screen refused");
        return;
    }
    if (running_ || transition_) {
        log(LogLevel::Warn, "engine", "runFirst while a screen runs: taken as a replacement");
        replace(screen);
        return;
    }
    running_ = screen;
    screen->enter();
    notify({nullptr, screen, Transition::none(), frameNumber_});
}

void ScreenRunner::replace(Screen* screen, Transition transition) {
    if (!screen) {
        log(LogLevel::Warn, "engine", "replacing the running screen with no screen refused");
        return;
    }
    // With a request waiting, the running screen is let through: it overwrites that request, and
    // applyPendingChange() then drops it, which calls the change off.
    if (screen == running_.get() && !pending_) {
        log(LogLevel::Warn, "engine", "replacing the running screen with itself ignored");
        return;
    }
    if (pending_)
        log(LogLevel::Debug, "engine", "a second screen request in one frame: the last wins");
    pending_ = Request{Strong<Screen>(screen), transition};
}

void ScreenRunner::applyPendingChange(double dt) {
    if (transition_) {
        // Time counts only from the frame after the one that started the transition.
        if (transition_->startFrame < frameNumber_) transition_->elapsed += dt;
        if (transition_->elapsed + kTimeEpsilon >= transition_->transition.duration)
            finishTransition();
    }
    // A request made during a transition stays stored; if the transition ended just above, it is
    // taken up in this same call.
    if (transition_ || !pending_) return;
    // Taken out and cleared before change(), so a replace() called while screens stop and start is
    // kept as a new request instead of being wiped.
    Request request = std::move(*pending_);
    pending_.reset();
    if (request.screen == running_) return;  // asked for the screen that runs
    change(std::move(request.screen), request.transition);
}

void ScreenRunner::stopAndClean(Screen* screen) {
    screen->exit();
    screen->cleanupTree();
}

void ScreenRunner::change(Strong<Screen> screen, Transition transition) {
    // Keeps the old screen alive once running_ is reassigned, so observers still get a valid
    // `from`.
    Strong<Screen> old = running_;
    // draw() divides by the duration, so a transition needs one above 0, as well as an old screen
    // to start from.
    const bool animated = transition.kind != TransitionKind::None && transition.duration > 0 && old;
    if (!animated) transition = Transition::none();
    if (old) {
        // Frozen for a transition (cleaned up at its end), cleaned up now otherwise.
        if (animated)
            old->exit();
        else
            stopAndClean(old);
    }
    running_ = screen;
    if (animated) transition_ = ActiveTransition{old, transition, 0, frameNumber_};
    screen->enter();
    notify({old.get(), screen.get(), transition, frameNumber_});
    // `old` goes here (unless a transition holds it), after the new screen has started.
}

void ScreenRunner::finishTransition() {
    // The transition is cleared before the old screen is cleaned up, so code run by the clean-up
    // already finds it over.
    Strong<Screen> old = std::move(transition_->old);
    transition_.reset();
    if (old) stopAndClean(old);
}

void ScreenRunner::shutDown() {
    // A screen still waiting is released without having been started by its request.
    pending_.reset();
    if (transition_) finishTransition();
    if (Strong<Screen> screen = std::move(running_)) stopAndClean(screen);
}

int ScreenRunner::addChangeObserver(ChangeObserver observer) {
    int id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void ScreenRunner::removeChangeObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void ScreenRunner::notify(const ScreenChange& change) {
    // Goes through a copy, as an observer may add or remove observers. One removed during the
    // round is still called in it, and one added waits for the next change.
    auto now = observers_;
    for (auto& [id, observer] : now) observer(change);
}

// --- Drawing --------------------------------------------------------------------------------

void ScreenRunner::draw(Canvas& canvas) const {
    const Transform identity;
    if (!transition_) {
        if (running_) running_->visit(canvas, identity);
        return;
    }
    const ActiveTransition& t = *transition_;
    const double f = std::clamp(t.elapsed / t.transition.duration, 0.0, 1.0);
    const Rect window{0, 0, visible_.width, visible_.height};
    switch (t.transition.kind) {
        case TransitionKind::Fade: {
            const bool firstHalf = f < 0.5;
            Screen* shown = firstHalf ? t.old.get() : running_.get();
            if (shown) shown->visit(canvas, identity);
            // At f = 0.25 the old screen lies under half black (alpha 128), at 0.75 the new one
            // does. The switch at 0.5 comes at full black, so it isn't seen.
            const double dark = firstHalf ? f * 2 : (1 - f) * 2;
            canvas.fillRect(window, Color::black(), uint8_t(std::lround(255 * dark)));
            break;
        }
        case TransitionKind::SlideFromBottom:
        case TransitionKind::SlideFromRight: {
            if (t.old) t.old->visit(canvas, identity);
            const float rest = float(1 - f);
            // The distance left to go: at f = 0.25 with a visible width of 1080, a slide from the
            // right is drawn 810 to the right. The new screen is drawn second so that it covers
            // the old one.
            const Vec2 offset = t.transition.kind == TransitionKind::SlideFromBottom
                                    ? Vec2{0, -visible_.height * rest}
                                    : Vec2{visible_.width * rest, 0};
            if (running_) running_->visit(canvas, Transform::translation(offset));
            break;
        }
        case TransitionKind::None:
            if (running_) running_->visit(canvas, identity);
            break;
    }
}

}  // namespace engine
