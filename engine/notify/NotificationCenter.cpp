/*
 * Keeps a list of observers and runs the handlers whose name matches a post. Removal first marks
 * an observer and then prunes the list, so a post in progress, which walks its own shared copy,
 * sees the mark and skips it. Targets are held weakly, and those that have died are dropped at the
 * next prune.
 */
#include "engine/notify/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
NotificationCenter* installed = nullptr;
}

NotificationCenter& NotificationCenter::instance() {
    if (!installed) {
        // One object serves all such calls, and observers added to it are not carried over to a
        // centre installed later.
        static NotificationCenter fallback;
        logOnce(LogLevel::Warn, "engine", "notify-fallback",
                "notification centre used with no engine running");
        return fallback;
    }
    return *installed;
}

void NotificationCenter::install(NotificationCenter* center) {
    installed = center;
}

void NotificationCenter::uninstall(NotificationCenter* center) {
    // A centre that has already been replaced leaves its successor installed.
    if (installed == center) installed = nullptr;
}

bool NotificationCenter::matches(const Observer& o, Counted* target) const {
    // A dead target reads as null, so the weak pointer alone would match a null argument;
    // `identity` is never null and rules that out.
    return !o.removed && o.target.get() == target && o.identity == target;
}

void NotificationCenter::addObserver(Counted* target, std::string_view name, Handler handler) {
    if (!target) {
        log(LogLevel::Warn, "engine", "an observer without a target is ignored");
        return;
    }
    for (auto& o : observers_) {
        if (matches(*o, target) && o->name == name) {
            o->handler = std::move(handler);
            return;
        }
    }
    prune();
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->identity = target;
    observer->name = std::string(name);
    observer->handler = std::move(handler);
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(Counted* target, std::string_view name) {
    for (auto& o : observers_) {
        if (matches(*o, target) && o->name == name) o->removed = true;
    }
    prune();
}

void NotificationCenter::removeAllObservers(Counted* target) {
    for (auto& o : observers_) {
        if (matches(*o, target)) o->removed = true;
    }
    prune();
}

void NotificationCenter::post(std::string_view name, Counted* object) {
    // The list as it stands now: observers added by a handler wait for the next post.
    std::vector<std::shared_ptr<Observer>> now;
    for (const auto& o : observers_) {
        if (o->name == name) now.push_back(o);
    }
    Strong<Counted> keepObject(object);
    for (const auto& o : now) {
        if (o->removed) continue;
        // Holds the target through its handler, which may drop the last other reference to it.
        Strong<Counted> target(o->target.get());
        if (!target) continue;
        // A copy: the handler may replace itself while it runs.
        Handler handler = o->handler;
        handler(object);
    }
    prune();
}

void NotificationCenter::prune() {
    std::erase_if(observers_, [](const auto& o) { return o->removed || !o->target; });
}

size_t NotificationCenter::observerCount() const {
    // Counts without pruning, so dead entries may still be in the list.
    return std::count_if(observers_.begin(), observers_.end(),
                         [](const auto& o) { return !o->removed && o->target; });
}

}  // namespace engine
