#pragma once
// The engine's services (screen runner, scheduler, actions, and those of the other concerns)
// are owned by the Engine of the current run, which installs each one here. Lower layers reach
// a service through `X::instance()` without depending on the Engine itself, and tests get a
// fresh set with every Engine they make.

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/base/Log.h"

namespace engine {

namespace detail {
void reportMissingService(const char* name);
}

template <typename T>
class Service {
  public:
    // The instance installed by the current Engine. Without one (a test that made no Engine)
    // the call logs once and hands out a spare instance, so nothing crashes.
    static T& instance() {
        if (current_) return *current_;
        detail::reportMissingService(typeid(T).name());
        static T spare;
        return spare;
    }
    // The installed instance, or null: for code that must do nothing once the run is over.
    static T* installed() { return current_; }

    static void install(T* service) { current_ = service; }
    static void uninstall(T* service) {
        if (current_ == service) current_ = nullptr;
    }

  protected:
    Service() = default;
    ~Service() = default;

  private:
    static inline T* current_ = nullptr;
};

}  // namespace engine
