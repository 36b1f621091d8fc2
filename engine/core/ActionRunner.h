#pragma once
// Runs the actions of every node, in the order they were started, once a frame (the action
// pass). An action advances only while its node is in a running tree; one started during
// frame t first advances in frame t + 1.

#include <cstdint>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/core/Action.h"
#include "engine/core/Service.h"

namespace engine {

class Action;
class Node;

class ActionRunner : public Service<ActionRunner> {
  public:
    ActionRunner() = default;
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;
    ~ActionRunner();

    // Starts `action` on `node` (see Node::begin). Refuses null arguments and an action that
    // is running already, with a log line.
    Action* begin(Node* node, Strong<Action> action, int tag);
    void cancel(Node* node, Action* action);
    void cancelTagged(Node* node, int tag);
    void cancelAll(Node* node);
    // Stops the actions of every node marked by a clean-up sweep, in the order they started.
    void cancelSwept();
    size_t countFor(const Node* node) const;
    size_t size() const { return entries_.size() - dead_; }
    // Whether any action would advance in the next frame (its node is in the running tree).
    bool anyRunning() const;

    // The frame's action pass.
    void update(double dt);
    // The node is being destroyed: its actions are dropped without their stop hooks (there
    // is no node left for them to act on).
    void forget(Node* node);
    // End of the run: drops everything without hooks.
    void clear();

  private:
    struct Entry {
        Node* node;  // null once the entry is over
        Strong<Action> action;
        uint64_t startFrame;
    };
    void retire(size_t index);
    void stopAt(size_t index);
    void compact();

    std::vector<Entry> entries_;
    size_t dead_ = 0;
    int updating_ = 0;
};

}  // namespace engine
