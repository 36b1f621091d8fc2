#pragma once
// Services that keep state per node (touch listeners, physics bodies) hear here when a node
// is cleaned up (removed with clean-up, or its screen replaced) and when it is destroyed, so
// they can drop that state. Actions and timers are handled by their runners directly.

#include <vector>

#include "engine/core/Service.h"

namespace engine {

class Node;

class NodeObserver {
  public:
    virtual ~NodeObserver() = default;
    virtual void nodeCleanedUp(Node& node) { (void)node; }
    virtual void nodeDestroyed(Node& node) { (void)node; }
};

class NodeObservers : public Service<NodeObservers> {
  public:
    void add(NodeObserver* observer);
    void remove(NodeObserver* observer);
    void notifyCleanedUp(Node& node);
    void notifyDestroyed(Node& node);

  private:
    std::vector<NodeObserver*> observers_;
};

}  // namespace engine
