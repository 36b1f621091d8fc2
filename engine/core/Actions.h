#pragma once
// The kinds of timed action. Property actions read their starting value from the node when
// they start (`Node::begin`, or when a chain reaches them) and end exactly on their target.
// Relative moves and hops stack: several on one node add up and each ends exact.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Image.h"
#include "engine/core/Action.h"

namespace engine {

class Sprite;

// Move::to goes from where the node is at start to `p`; Move::by adds `delta`.
class Move : public TimedAction {
  public:
    static Strong<Move> to(double duration, Vec2 p);
    static Strong<Move> by(double duration, Vec2 delta);
    // A relative move back (Move::by(d, −delta)); for Move::to, a move back to the start of
    // a run is not known in advance, so it gives Move::by(d, 0) with a log line.
    Strong<Move> reversed() const;

    Move(double duration, Vec2 value, bool relative);

  protected:
    void takeStartValues() override;
    void update(double f) override;

  private:
    Vec2 value_;
    bool relative_;
    Vec2 start_;
    Vec2 previous_;
};

// A move with `count` hops of `height` on the way (y += h·4·g·(1 − g), g = frac(f·count)).
class Hop : public TimedAction {
  public:
    static Strong<Hop> to(double duration, Vec2 p, float height, int count);
    static Strong<Hop> by(double duration, Vec2 delta, float height, int count);

    Hop(double duration, Vec2 value, float height, int count, bool relative);

  protected:
    void takeStartValues() override;
    void update(double f) override;

  private:
    Vec2 value_;
    float height_;
    int count_;
    bool relative_;
    Vec2 start_;
    Vec2 previous_;
};

class Scale : public TimedAction {
  public:
    static Strong<Scale> to(double duration, float s);
    static Strong<Scale> to(double duration, float sx, float sy);

    Scale(double duration, float sx, float sy);

  protected:
    void takeStartValues() override;
    void update(double f) override;

  private:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Turn::to goes the short way (the difference taken into [−180, 180)) and ends exactly on
// the angle; Turn::by adds degrees.
class Turn : public TimedAction {
  public:
    static Strong<Turn> to(double duration, float degrees);
    static Strong<Turn> by(double duration, float degrees);

    Turn(double duration, float degrees, bool relative);

  protected:
    void takeStartValues() override;
    void update(double f) override;

  private:
    float value_;
    bool relative_;
    float start_ = 0;
    float delta_ = 0;
};

// Opacity from its current value, rounded to whole steps.
class Fade : public TimedAction {
  public:
    static Strong<Fade> to(double duration, uint8_t opacity);
    static Strong<Fade> in(double duration);
    static Strong<Fade> out(double duration);

    Fade(double duration, uint8_t opacity);

  protected:
    void takeStartValues() override;
    void update(double f) override;

  private:
    uint8_t end_;
    uint8_t start_ = 255;
};

// Colour from its current value, each channel rounded.
class Tint : public TimedAction {
  public:
    static Strong<Tint> to(double duration, Color color);

    Tint(double duration, Color color);

  protected:
    void takeStartValues() override;
    void update(double f) override;

  private:
    Color end_;
    Color start_;
};

class Wait : public TimedAction {
  public:
    static Strong<Wait> of(double duration);
    explicit Wait(double duration) : TimedAction(duration) {}

  protected:
    void update(double) override {}
};

// Runs a function when reached. The function may remove the node, replace the screen or
// cancel actions, its own chain included.
class Call : public TimedAction {
  public:
    static Strong<Call> of(std::function<void()> fn);
    // The node the action runs on is passed in.
    static Strong<Call> of(std::function<void(Node*)> fn);

    explicit Call(std::function<void(Node*)> fn);

  protected:
    void update(double f) override;

  private:
    std::function<void(Node*)> fn_;
};

class SetVisible : public TimedAction {
  public:
    static Strong<SetVisible> of(bool visible);
    explicit SetVisible(bool visible) : TimedAction(0), visible_(visible) {}

  protected:
    void update(double f) override;

  private:
    bool visible_;
};

// Removes the node from its parent, with clean-up.
class Detach : public TimedAction {
  public:
    static Strong<Detach> of();
    Detach() : TimedAction(0) {}

  protected:
    void update(double f) override;
};

class SetPosition : public TimedAction {
  public:
    static Strong<SetPosition> of(Vec2 p);
    explicit SetPosition(Vec2 p) : TimedAction(0), p_(p) {}

  protected:
    void update(double f) override;

  private:
    Vec2 p_;
};

using ActionList = std::vector<Strong<Action>>;

// Children in turn. Each child starts when it is reached; time a child leaves over when it
// ends carries into the next, so instant children run in the update that reaches them.
class Chain : public Action {
  public:
    template <typename... A>
    static Strong<Chain> of(A&&... actions) {
        return Strong<Chain>::adopt(new Chain(ActionList{Strong<Action>(actions)...}));
    }
    explicit Chain(ActionList actions);
    double duration() const override;

  protected:
    void doStart() override;
    bool doAdvance(double dt, double& leftover) override;
    void doStop() override;

  private:
    ActionList actions_;
    size_t current_ = 0;
};

// Children start together; each ends at its own time; the whole ends with the longest.
class Together : public Action {
  public:
    template <typename... A>
    static Strong<Together> of(A&&... actions) {
        return Strong<Together>::adopt(new Together(ActionList{Strong<Action>(actions)...}));
    }
    explicit Together(ActionList actions);
    double duration() const override;

  protected:
    void doStart() override;
    bool doAdvance(double dt, double& leftover) override;
    void doStop() override;

  private:
    ActionList actions_;
    std::vector<bool> ended_;
};

// `count` runs of the child, each restarting it from the node's current values; leftover
// time carries into the next run.
class Loop : public Action {
  public:
    static Strong<Loop> of(Strong<Action> action, int count);
    Loop(Strong<Action> action, int count);
    double duration() const override;

  protected:
    void doStart() override;
    bool doAdvance(double dt, double& leftover) override;
    void doStop() override;

  private:
    Strong<Action> action_;
    int count_;
    int run_ = 0;
};

// Runs of the child without end. A child that takes no time runs once a frame.
class LoopForever : public Action {
  public:
    static Strong<LoopForever> of(Strong<Action> action);
    explicit LoopForever(Strong<Action> action);
    double duration() const override { return kForever; }

  protected:
    void doStart() override;
    bool doAdvance(double dt, double& leftover) override;
    void doStop() override;

  private:
    Strong<Action> action_;
};

// Shows frame k on a sprite while elapsed is in [k·delay, (k + 1)·delay); the last frame
// stays. On a node that is not a sprite it does nothing (one log line).
class Flipbook : public TimedAction {
  public:
    static Strong<Flipbook> of(std::vector<Strong<SpriteFrame>> frames, double delay);
    Flipbook(std::vector<Strong<SpriteFrame>> frames, double delay);
    size_t frameCount() const { return frames_.size(); }

  protected:
    void takeStartValues() override;
    void update(double f) override;

  private:
    std::vector<Strong<SpriteFrame>> frames_;
    double delay_;
    Sprite* sprite_ = nullptr;
    long shown_ = -1;
};

// Runs the child on an eased clock: f' = 1 − 2^(−10·f), exactly 1 at the end.
class EaseOutExpo : public Action {
  public:
    static Strong<EaseOutExpo> of(Strong<Action> action);
    explicit EaseOutExpo(Strong<Action> action);
    double duration() const override;
    static double ease(double f);

  protected:
    void doStart() override;
    bool doAdvance(double dt, double& leftover) override;
    void doStop() override;

  private:
    Strong<Action> action_;
    double elapsed_ = 0;
    double eased_ = 0;  // the child's clock
    bool childEnded_ = false;
};

// An action of the game's own: override the hooks. `elapsed()` and `duration()` are readable
// in `onUpdate`.
class CustomAction : public TimedAction {
  public:
    explicit CustomAction(double duration) : TimedAction(duration) {}

  protected:
    virtual void onStart(Node& node) { (void)node; }
    virtual void onUpdate(double f) = 0;
    virtual void onStop() {}

  private:
    void takeStartValues() final;
    void update(double f) final { onUpdate(f); }
    void doStop() final { onStop(); }
};

}  // namespace engine
