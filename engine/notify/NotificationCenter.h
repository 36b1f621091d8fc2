#pragma once
// Notices one object posts to others by name (a cell telling its screen it was tapped).
// Observers are (target, name, handler); a post runs the handlers of that name at once, in the
// order they were added. A target's observers go when the target is destroyed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Counted.h"

namespace engine {

class NotificationCenter {
  public:
    using Handler = std::function<void(Counted* object)>;

    static NotificationCenter& instance();
    static void install(NotificationCenter* center);
    // Uninstalls `center` if it is the one installed.
    static void uninstall(NotificationCenter* center);

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Adding the same (target, name) again replaces the handler and keeps its place.
    void addObserver(Counted* target, std::string_view name, Handler handler);
    void removeObserver(Counted* target, std::string_view name);
    void removeAllObservers(Counted* target);

    // Runs the handlers for `name`: an observer added during the post is not called for it, one
    // removed before it is reached is not called. Targets and the object are kept alive while
    // the handlers run.
    void post(std::string_view name, Counted* object = nullptr);

    // Observers whose targets are still alive.
    size_t observerCount() const;

  private:
    struct Observer {
        Weak<Counted> target;
        Counted* identity;  // compared only while `target` is alive
        std::string name;
        Handler handler;
        bool removed = false;
    };
    bool matches(const Observer& o, Counted* target) const;
    void prune();

    // Shared with the list a running post walks, so pruning never pulls one from under it.
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
