#pragma once
// Touch dispatch. The Engine hands the frame's input to `process` at the input phase of
// the frame. A new touch is offered, in an order fixed when it begins, to (1) controls
// (button menus, sliders, edit boxes) front-most first, (2) plain single-touch listeners
// front-most first, (3) multi-touch listeners; a swallowing claim ends its dispatch. A
// single-touch listener follows one touch at a time. Listeners take part only while their
// node is in a running tree; a listener whose node leaves it loses its touch silently.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/core/NodeObservers.h"
#include "engine/core/Service.h"
#include "engine/input/TextFocus.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

namespace engine {

class Node;

class TouchDispatcher : public Service<TouchDispatcher>, public NodeObserver {
  public:
    // Without observers the dispatcher does not hear of clean-ups; it still drops touches
    // of nodes that stopped running.
    explicit TouchDispatcher(NodeObservers* observers = nullptr);
    ~TouchDispatcher() override;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // --- Listeners ------------------------------------------------------------------
    // Binds `listener` to `node` and retains it. A null argument, or a listener bound
    // already, is refused with a log line. Returns the listener (null when refused).
    TouchListener* add(Node* node, TouchListener* listener);
    MultiTouchListener* add(Node* node, MultiTouchListener* listener);
    // Unbinds; a touch it follows is dropped silently. Harmless on an unbound listener.
    void remove(TouchListenerBase* listener);
    void removeAll(Node* node);
    size_t listenerCount() const { return listeners_.size(); }

    // --- Input ----------------------------------------------------------------------
    // Queued input is dispatched, in order, by the next `process`.
    void queue(TouchEvent event);
    void queueText(std::string utf8);
    void queueKey(EditKey key);
    // Dispatches the queued input. While `blocked` (a screen transition runs) nothing is
    // dispatched: a touch that begins is ignored to its end and touches held so far are
    // dropped silently.
    void process(bool blocked = false);
    // Dispatches one event at once.
    void dispatch(const TouchEvent& event, bool blocked = false);
    // Cancels every touch in progress (window focus lost, going to the background).
    void cancelAll();

    // --- Keyboard focus -------------------------------------------------------------
    // A touch that begins outside the focused target first takes the focus away from it
    // (it confirms), then is dispatched as usual.
    void setFocus(TextFocus* target);
    // Clears the focus if `target` holds it (without telling it).
    void releaseFocus(TextFocus* target);
    TextFocus* focus() const { return focus_; }

    // --- Drag take-over -------------------------------------------------------------
    // `taker` (a scroll view dragging its content) takes the touch over from the controls
    // inside its node that yield to a drag: each gets a cancel and follows the touch no more.
    void takeOver(int touchId, TouchListener* taker);

    // --- Queries --------------------------------------------------------------------
    size_t activeTouchCount() const { return touches_.size(); }
    bool isActive(int touchId) const { return touches_.count(touchId) != 0; }
    // The listeners following a touch, in the order they took it.
    std::vector<TouchListener*> holders(int touchId) const;

    // NodeObserver
    void nodeCleanedUp(Node& node) override;
    void nodeDestroyed(Node& node) override;

  private:
    struct Active {
        Touch touch;
        bool ignored = false;
        std::vector<Strong<TouchListener>> holders;
        std::vector<Strong<MultiTouchListener>> followers;
    };
    struct Registration {
        Strong<TouchListenerBase> listener;
        TouchListener* single;  // null for a multi-touch listener
        MultiTouchListener* multi;
        uint64_t order;
    };
    // One item of queued input: a touch event, typed text or an editing key.
    struct Queued {
        enum class Kind { Touch, Text, Key } kind;
        TouchEvent event;
        std::string text;
        EditKey key = EditKey::Enter;
    };

    // Binds `listener` (also given as `single` or `multi`, the other null) to `node` and
    // registers it; false, logged, when either is null or the listener is bound already.
    bool enlist(Node* node, TouchListenerBase* listener, TouchListener* single,
                MultiTouchListener* multi);
    void began(const TouchEvent& event, bool blocked);
    void continued(const TouchEvent& event);
    void dropAllSilently();
    void sweep();
    void takeFocusAwayFor(Vec2 location);
    // The listeners that may be offered a new touch, in dispatch order.
    std::vector<Registration> offerOrder() const;
    bool isBound(const TouchListenerBase* listener) const;
    static bool canFollow(const TouchListenerBase& listener);
    void unbind(size_t index);

    NodeObservers* observers_;
    std::vector<Registration> listeners_;
    std::map<int, Active> touches_;
    std::vector<Queued> queue_;
    TextFocus* focus_ = nullptr;
    uint64_t nextOrder_ = 1;
};

}  // namespace engine
