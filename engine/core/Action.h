#pragma once
// Timed actions: a node runs an action with `Node::begin`; the action takes its starting
// values from the node then and advances by each frame's delta from the next frame's action
// pass on. Every action has a stop hook that runs exactly once: at its natural end, or when
// it is cancelled or its node is cleaned up.

#include <limits>

#include "engine/base/Counted.h"
#include "engine/core/TimeTolerance.h"

namespace engine {

class Node;

class Action : public Counted {
  public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    // Total length in seconds; `kForever` for actions that never end.
    virtual double duration() const = 0;
    Node* target() const { return target_; }
    // Started and not yet stopped.
    bool isRunning() const { return state_ == State::Running; }
    // Stopped at its end or early.
    bool hasStopped() const { return state_ == State::Stopped; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The protocol between the action runner, composite actions and each kind.
    // Takes the starting values from `target` (a restart when it ran before).
    void start(Node* target);
    // Advances by `dt` seconds. Returns true once the action has ended (its stop hook has
    // run, also when it was cancelled meanwhile); `leftover` is then the part of `dt` it
    // did not use.
    bool advance(double dt, double& leftover);
    // Ends the action early; runs the stop hook unless it has run already.
    void stop();

  protected:
    virtual void doStart() {}
    virtual bool doAdvance(double dt, double& leftover) = 0;
    virtual void doStop() {}

  private:
    enum class State { Idle, Running, Stopped };
    Node* target_ = nullptr;
    State state_ = State::Idle;
    int tag_ = -1;
    bool advancing_ = false;
};

// An action that lasts a fixed time and sets its effect from the fraction of that time
// that has passed (f in [0, 1]; a duration of 0 gives f = 1 at the first update).
class TimedAction : public Action {
  public:
    explicit TimedAction(double duration);
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

  protected:
    // Takes the values the action starts from (the node's current state).
    virtual void takeStartValues() {}
    virtual void update(double f) = 0;

    void doStart() final;
    bool doAdvance(double dt, double& leftover) final;

  private:
    double duration_;
    double elapsed_ = 0;
};

}  // namespace engine
