/*
 * Takes one SDL event per call, switches on its type and ends in at most one callback of the given
 * `WindowEvents`. Between calls it remembers which touches are open: a flag for the mouse and a
 * map from SDL's finger to the id given out. A move or an end whose beginning is not on record is
 * dropped, so the receiver gets no stray tail of a touch. Minimising and losing the focus clear
 * these records without sending a Cancelled touch; whoever answers `background` or `focusLost` has
 * to cancel what it still holds.
 */
#include "engine/desktop/EventTranslator.h"

#include <SDL.h>

namespace engine {

void EventTranslator::touch(const WindowEvents& events, TouchPhase phase, int id, Vec2 at) {
    if (events.touch) events.touch(TouchEvent{phase, {TouchPoint{id, at}}});
}

void EventTranslator::handle(const SDL_Event& e, const ViewMapping& map, float pointScale,
                             Vec2 mouse, const WindowEvents& events) {
    // Calling an empty std::function throws, so a callback nobody set is skipped.
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    // For mouse positions only: with a `pointScale` of 2, (100, 50) in window coordinates is pixel
    // (200, 100) before the mapping.
    auto atPoint = [&](float x, float y) { return map.toDesign({x * pointScale, y * pointScale}); };
    switch (e.type) {
        case SDL_QUIT:
            call(events.quit);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // A repeated event is swallowed, so `background` and `foreground` strictly
                    // alternate.
                    if (!minimised_) {
                        minimised_ = true;
                        mouseDown_ = false;  // going to the background cancels it
                        fingers_.clear();
                        call(events.background);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    wholeNeeded_ = true;
                    if (minimised_) {
                        minimised_ = false;
                        call(events.foreground);
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    wholeNeeded_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    mouseDown_ = false;
                    fingers_.clear();
                    call(events.focusLost);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    if (mouseDown_) {
                        // Cleared with the cancel, so that the button's later release is dropped
                        // and no Ended follows the Cancelled.
                        mouseDown_ = false;
                        touch(events, TouchPhase::Cancelled, 0, atPoint(mouse.x, mouse.y));
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Without the first test a finger on a touch screen would be reported twice, under its
            // own id and as id 0.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown_) break;
            mouseDown_ = true;
            touch(events, TouchPhase::Began, 0, atPoint(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(events, TouchPhase::Moved, 0, atPoint(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseDown_) break;
            mouseDown_ = false;
            touch(events, TouchPhase::Ended, 0, atPoint(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 at =
                map.toDesign({e.tfinger.x * map.window.width, e.tfinger.y * map.window.height});
            const int64_t finger = int64_t(e.tfinger.fingerId);
            auto it = fingers_.find(finger);
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers_.end()) break;
                // Ids count up and are not reused: a finger that lifts and comes down again goes
                // from 1 to 2, even if SDL gives it the same finger id.
                const int id = nextFinger_++;
                fingers_[finger] = id;
                touch(events, TouchPhase::Began, id, at);
                break;
            }
            if (it == fingers_.end()) break;  // began before the focus was lost
            const int id = it->second;
            // The id was copied out first, because erasing makes `it` invalid.
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            touch(events, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, at);
            break;
        }
        case SDL_TEXTINPUT:
            if (events.text) events.text(e.text.text);
            break;
        case SDL_KEYDOWN:
            // Backspace and Enter accept key repeat, so holding Backspace goes on deleting; the
            // reward and back keys below act once per press.
            if (e.key.keysym.sym == SDLK_BACKSPACE && events.key) events.key(EditKey::Backspace);
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                events.key)
                events.key(EditKey::Enter);
            if (e.key.keysym.sym == SDLK_r && !e.key.repeat &&
                (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) == 0)
                call(events.rewardKey);
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                !e.key.repeat)
                call(events.backKey);
            break;
        default:
            break;
    }
}

}  // namespace engine
