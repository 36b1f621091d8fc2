#pragma once
// A scroll view shows a container node through a view rectangle (its content size, placed by
// its bottom-left corner). The content offset is the container's position: (0, 0) shows the
// container's bottom-left at the view's bottom-left. Code sets the offset at once or over a
// duration (linear, ending exactly on the target, never clamped). With its own dragging on,
// the view follows the finger once it has moved past a dead zone, rubber-bands at half speed
// beyond its bounds, keeps the release speed as inertia and glides back into its bounds.
// Drawing and touches of the subtree are clipped to the view rectangle.

#include <deque>

#include "engine/base/Counted.h"
#include "engine/core/Node.h"
#include "engine/input/Clipping.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchListener;

class ScrollView : public Node, public ClipsSubtree {
  public:
    enum class Direction { Horizontal, Vertical, Both };

    // The finger must move farther than this (in the view's units) before the container
    // follows; larger than every tap threshold of the nodes inside.
    static constexpr float kDeadZone = 24;
    // Inertia keeps this share of its speed per 1/60 s and stops below kStopSpeed.
    static constexpr float kInertiaDecay = 0.92f;
    static constexpr float kStopSpeed = 10;
    static constexpr double kGlideBack = 0.25;
    // The release speed is the mean over this last stretch of the drag.
    static constexpr double kVelocityWindow = 0.1;

    ScrollView();
    ~ScrollView() override;

    // A view of `viewSize` over `container` (a plain node of the view's size when null).
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container);

    void setContainer(Node* container);
    Node* container() const { return container_.get(); }
    void setViewSize(Size size) { setContentSize(size); }
    Size viewSize() const { return contentSize(); }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }

    // Own dragging; off, the view still takes offsets set by code.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setClipping(bool on) { clipping_ = on; }
    bool isClipping() const override { return clipping_; }

    // At once; cancels any drag, inertia, glide or earlier animated set.
    void setContentOffset(Vec2 offset);
    // Linear over `duration` seconds from where the container is, ending exactly on
    // `offset` (first advancing in the next frame); a duration of 0 or less sets at once.
    void setContentOffset(Vec2 offset, double duration);
    Vec2 contentOffset() const;

    // Past the dead zone with a finger down.
    bool isDragging() const { return dragging_; }
    // Dragging, gliding, coasting or moving to an offset set by code.
    bool isMoving() const;

    // The view rectangle in world space.
    Rect worldClipRect() const override;

    void visit(Canvas& canvas, const Transform& parentToWorld) override;
    void onEnter() override;
    void onFrame(float dt) override;
    // At rest: neither dragged, coasting nor moving to an offset.
    bool frameUpdateIsIdle() const override { return !dragging_ && !coasting_ && !moving_; }

  private:
    struct Bounds {
        float lo, hi;
    };
    struct Motion {
        Vec2 from, to;
        double duration;
        double elapsed;
        uint64_t startFrame;
    };
    struct Sample {
        double time;
        Vec2 offset;
    };

    bool began(const Touch& touch);
    void moved(const Touch& touch);
    void released();
    void stopMotion();
    void startGlideIfOutside();
    Bounds bounds(bool horizontal) const;
    bool allows(bool horizontal) const;
    Vec2 clampedIntoBounds(Vec2 offset) const;
    // Finger travel maps onto the offset one to one inside the bounds, at half beyond them.
    float rubber(float free, Bounds b) const;
    float unrubber(float offset, Bounds b) const;
    Vec2 toViewSpace(Vec2 worldPoint) const;

    Strong<Node> container_;
    Strong<TouchListener> listener_;
    Direction direction_ = Direction::Both;
    bool touchEnabled_ = true;
    bool clipping_ = true;

    // The drag of the finger the view follows.
    int dragTouch_ = -1;
    bool dragging_ = false;
    bool dragCancelled_ = false;
    Vec2 dragStart_;   // in the view's space
    Vec2 freeOffset_;  // the offset the finger asks for, before the rubber band
    std::deque<Sample> samples_;

    bool coasting_ = false;
    Vec2 velocity_;
    bool moving_ = false;
    Motion motion_{};
    double clock_ = 0;
};

}  // namespace engine
