/*
 * Keeps a list of observers, without null or duplicate entries, and tells them when a node is
 * cleaned up or destroyed.
 */
#include "engine/core/NodeObservers.h"

#include <algorithm>

namespace engine {

void NodeObservers::add(NodeObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void NodeObservers::remove(NodeObserver* observer) {
    std::erase(observers_, observer);
}

void NodeObservers::notifyCleanedUp(Node& node) {
    if (observers_.empty()) return;
    // A copy: an observer may remove itself while it is told.
    auto now = observers_;
    // An observer added during this round is first told in the next one.
    for (NodeObserver* o : now) o->nodeCleanedUp(node);
}

void NodeObservers::notifyDestroyed(Node& node) {
    if (observers_.empty()) return;
    // Copied for the same reason as in notifyCleanedUp.
    auto now = observers_;
    for (NodeObserver* o : now) o->nodeDestroyed(node);
}

}  // namespace engine
