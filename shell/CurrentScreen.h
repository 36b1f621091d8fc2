#pragma once
// A game's pointer to its play screen set up last, through which the game's static reward
// handler reaches that screen. It never refers to a freed screen: once the screen is gone it
// reads null, so a reward that arrives after the player left the game changes the model
// alone.
//
//     static shell::CurrentScreen<PopGame> current;      // in the game's .cpp
//     current.set(this);                                 // in the play screen's set-up
//     if (PopGame* game = current.running()) ...         // in the reward handler

#include "engine/base/Counted.h"
#include "engine/core/ScreenRunner.h"

namespace shell {

template <typename T>
class CurrentScreen {
  public:
    void set(T* screen) { screen_ = screen; }
    // The screen while it lives, running or not.
    T* get() const { return screen_.get(); }
    // The screen while it lives and is the running screen; null otherwise.
    T* running() const {
        T* screen = screen_.get();
        return screen && engine::ScreenRunner::instance().isRunningScreen(screen) ? screen
                                                                                  : nullptr;
    }

  private:
    engine::Weak<T> screen_;
};

}  // namespace shell
