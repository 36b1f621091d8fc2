#pragma once
// Touch listeners, bound to a node through the TouchDispatcher. A single-touch listener's
// `onBegan` decides whether it takes a touch; only a taken touch reaches `onMoved` and
// `onEnded`. A multi-touch listener gets every touch that reaches it, the new fingers of one
// event together. A listener takes part only while its node is in the running tree.

#include <functional>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class TouchListenerBase : public Counted {
  public:
    // A disabled listener is offered no touch and gets nothing more of those it follows.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node it is bound to; null until it is added to the dispatcher and once removed.
    Node* node() const { return node_; }

  private:
    friend class TouchDispatcher;
    bool enabled_ = true;
    Node* node_ = nullptr;
};

class TouchListener : public TouchListenerBase {
  public:
    // Plain listeners are offered a touch after every control; the dispatcher sets the tier
    // of the controls' own listeners.
    enum class Tier { Control, Plain };

    // A new listener under end-of-frame release (the dispatcher retains it once added).
    static TouchListener* create();

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    // Without one, a cancelled touch goes to `onEnded`.
    std::function<void(const Touch&)> onCancelled;

    // A swallowing listener that takes a touch ends its dispatch: listeners after it in the
    // order never see the touch.
    void setSwallows(bool on) { swallows_ = on; }
    bool swallows() const { return swallows_; }

    Tier tier() const { return tier_; }
    void setTier(Tier tier) { tier_ = tier; }
    // A scroll view with dragging of its own sees touches that a control inside it took,
    // if that control yields to a drag (so it can take them over once the finger drags);
    // see TouchDispatcher::takeOver.
    void setWatchesClaimsInside(bool on) { watchesClaimsInside_ = on; }
    bool watchesClaimsInside() const { return watchesClaimsInside_; }
    // A control whose touch a dragging scroll view around it may take over (button menus).
    void setYieldsToDrag(bool on) { yieldsToDrag_ = on; }
    bool yieldsToDrag() const { return yieldsToDrag_; }

    // The id of the touch it follows, or -1. A listener follows one touch at a time.
    int heldTouch() const { return heldTouch_; }

  private:
    friend class TouchDispatcher;
    bool swallows_ = false;
    bool watchesClaimsInside_ = false;
    bool yieldsToDrag_ = false;
    Tier tier_ = Tier::Plain;
    int heldTouch_ = -1;
};

class MultiTouchListener : public TouchListenerBase {
  public:
    static MultiTouchListener* create();

    using Handler = std::function<void(const std::vector<Touch>&)>;
    // Once per event, with all the touches of that event it follows.
    Handler onBegan;
    Handler onMoved;
    Handler onEnded;
    // Without one, cancelled touches go to `onEnded`.
    Handler onCancelled;
};

}  // namespace engine
