/*
 * Queues touches, text and editing keys and plays them out in `process`, calling the handlers of
 * the listeners bound to nodes. `began` opens an entry in `touches_` for a new touch and offers it
 * round; `continued` looks that entry up for moves and ends and erases it when the touch is over.
 * A single-touch listener's `heldTouch_` and the holder lists in `touches_` describe the same
 * claim, so code that changes one has to change the other. Handlers may add, remove, cancel or
 * take over while a loop runs, so the loops walk copies and look the state up again before the
 * next call.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Drawing order of every node under `root`: children with a negative z before their
// parent, the rest after it. A larger number is drawn later, that is further in front.
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, size_t>& index,
                          size_t& next) {
    // Relies on the children being sorted by z, since the first loop stops at the first child that
    // is not negative. With `next` at 5 and childless children of z -1, 0 and 2, the first child
    // gets 5, the node 6 and the others 7 and 8.
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        numberInDrawingOrder(children[i], index, next);
    index[node] = next++;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], index, next);
}

const Node* rootOf(const Node* node) {
    while (node->parent()) node = node->parent();
    return node;
}

// A null on either side gives false, which covers a listener that was unbound, and so lost its
// node, after it claimed a touch.
bool isSameOrInside(const Node* outer, const Node* inner) {
    return outer && inner && (outer == inner || outer->isAncestorOf(inner));
}

void deliverEnd(TouchListener& listener, const Touch& touch, TouchPhase phase) {
    if (phase == TouchPhase::Cancelled && listener.onCancelled) {
        listener.onCancelled(touch);
    } else if (listener.onEnded) {
        listener.onEnded(touch);
    }
}

void deliverEnd(MultiTouchListener& listener, const std::vector<Touch>& touches, TouchPhase phase) {
    if (phase == TouchPhase::Cancelled && listener.onCancelled) {
        listener.onCancelled(touches);
    } else if (listener.onEnded) {
        listener.onEnded(touches);
    }
}

// The touches of one event gathered per multi-touch listener, told once at the end.
struct Batches {
    // Kept in the order listeners were first added, which is the order they are told in. The
    // strong reference keeps a listener alive until its batch is delivered.
    std::vector<std::pair<Strong<MultiTouchListener>, std::vector<Touch>>> entries;
    void add(MultiTouchListener* listener, const Touch& touch) {
        for (auto& [l, touches] : entries) {
            if (l.get() == listener) {
                touches.push_back(touch);
                return;
            }
        }
        entries.push_back({Strong<MultiTouchListener>(listener), {touch}});
    }
};

}  // namespace

TouchDispatcher::TouchDispatcher(NodeObservers* observers) : observers_(observers) {
    if (observers_) observers_->add(this);
}

TouchDispatcher::~TouchDispatcher() {
    if (observers_) observers_->remove(this);
    // Listeners can outlive the dispatcher. Clearing the node and the held touch lets them be
    // added elsewhere and take touches again.
    for (auto& reg : listeners_) reg.listener->node_ = nullptr;
    for (auto& [id, active] : touches_) {
        for (auto& holder : active.holders) holder->heldTouch_ = -1;
    }
}

// --- Listeners ----------------------------------------------------------------------

TouchListener* TouchDispatcher::add(Node* node, TouchListener* listener) {
    return enlist(node, listener, listener, nullptr) ? listener : nullptr;
}

MultiTouchListener* TouchDispatcher::add(Node* node, MultiTouchListener* listener) {
    return enlist(node, listener, nullptr, listener) ? listener : nullptr;
}

bool TouchDispatcher::enlist(Node* node, TouchListenerBase* listener, TouchListener* single,
                             MultiTouchListener* multi) {
    if (!node || !listener) {
        log(LogLevel::Warn, "engine", "touch listener: a null node or listener was not added");
        return false;
    }
    // `node_` is the only mark of being bound, so a listener has at most one registration, and
    // `remove` can stop at the first match.
    if (listener->node_) {
        log(LogLevel::Warn, "engine", "touch listener: already bound to a node, not added");
        return false;
    }
    listener->node_ = node;
    listeners_.push_back({Strong<TouchListenerBase>(listener), single, multi, nextOrder_++});
    return true;
}

void TouchDispatcher::remove(TouchListenerBase* listener) {
    if (!listener) return;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].listener.get() == listener) {
            unbind(i);
            return;
        }
    }
}

void TouchDispatcher::removeAll(Node* node) {
    if (!node) return;
    // Walks backwards because `unbind` erases the entry at `i`. The size is tested again in case
    // releasing a listener shortens the list further.
    for (size_t i = listeners_.size(); i-- > 0;) {
        if (i < listeners_.size() && listeners_[i].listener->node_ == node) unbind(i);
    }
}

void TouchDispatcher::unbind(size_t index) {
    Registration reg = listeners_[index];  // keeps the listener alive to the end of this call
    listeners_.erase(listeners_.begin() + long(index));
    // Cleared at once so that a loop still holding a copy of this registration sees it as unbound
    // and skips it.
    reg.listener->node_ = nullptr;
    if (reg.single && reg.single->heldTouch_ != -1) {
        auto it = touches_.find(reg.single->heldTouch_);
        if (it != touches_.end()) {
            std::erase_if(it->second.holders,
                          [&](const Strong<TouchListener>& h) { return h.get() == reg.single; });
        }
        reg.single->heldTouch_ = -1;
    }
    if (reg.multi) {
        // A multi-touch listener keeps no touch id of its own and may follow several touches, so
        // every active touch is searched.
        for (auto& [id, active] : touches_) {
            std::erase_if(active.followers, [&](const Strong<MultiTouchListener>& f) {
                return f.get() == reg.multi;
            });
        }
    }
}

bool TouchDispatcher::isBound(const TouchListenerBase* listener) const {
    return listener && listener->node_ != nullptr;
}

// Asked again right before handlers are called, because an earlier handler may have disabled the
// listener or taken its node out of the running tree.
bool TouchDispatcher::canFollow(const TouchListenerBase& listener) {
    return listener.enabled_ && listener.node_ && listener.node_->isRunning();
}

void TouchDispatcher::nodeCleanedUp(Node& node) {
    removeAll(&node);
}

void TouchDispatcher::nodeDestroyed(Node& node) {
    removeAll(&node);
}

// The pointers returned are not retained, and an unknown id gives an empty list.
std::vector<TouchListener*> TouchDispatcher::holders(int touchId) const {
    std::vector<TouchListener*> out;
    auto it = touches_.find(touchId);
    if (it != touches_.end()) {
        for (const auto& h : it->second.holders) out.push_back(h.get());
    }
    return out;
}

// --- Input --------------------------------------------------------------------------

void TouchDispatcher::queue(TouchEvent event) {
    queue_.push_back({Queued::Kind::Touch, std::move(event), {}});
}

void TouchDispatcher::queueText(std::string utf8) {
    queue_.push_back({Queued::Kind::Text, {}, std::move(utf8)});
}

void TouchDispatcher::queueKey(EditKey key) {
    queue_.push_back({Queued::Kind::Key, {}, {}, key});
}

void TouchDispatcher::process(bool blocked) {
    // Runs before any input so that a listener that can no longer follow is free of its old touch.
    // If it is enabled again later, it does not pick that touch up halfway.
    sweep();
    // Input queued by the handlers themselves waits for the next frame.
    std::vector<Queued> now;
    now.swap(queue_);
    for (const Queued& item : now) {
        if (item.kind == Queued::Kind::Touch) {
            dispatch(item.event, blocked);
        } else if (blocked || !focus_) {
            // The focus is read for each item, so text queued before a touch that takes the focus
            // away still arrives, while text queued after it is dropped.
            continue;
        } else if (item.kind == Queued::Kind::Text) {
            focus_->typeText(item.text);
        } else {
            focus_->pressKey(item.key);
        }
    }
}

void TouchDispatcher::dispatch(const TouchEvent& event, bool blocked) {
    if (blocked) dropAllSilently();
    if (event.phase == TouchPhase::Began) {
        began(event, blocked);
    } else {
        continued(event);
    }
}

void TouchDispatcher::cancelAll() {
    if (touches_.empty()) return;
    TouchEvent cancel{TouchPhase::Cancelled, {}};
    // The points are collected first because `continued` erases entries from `touches_`. Sending
    // them as one event gives a multi-touch listener a single call with all its touches.
    for (const auto& [id, active] : touches_) cancel.points.push_back({id, active.touch.location});
    continued(cancel);
}

void TouchDispatcher::dropAllSilently() {
    for (auto& [id, active] : touches_) {
        for (auto& holder : active.holders) {
            if (holder->heldTouch_ == id) holder->heldTouch_ = -1;
        }
        active.holders.clear();
        active.followers.clear();
        // The entry stays in the map, marked, so the rest of this touch is swallowed without
        // handlers even if blocking stops before the finger lifts.
        active.ignored = true;
    }
}

// Drops followers without calling any handler. A holder's `heldTouch_` is reset only if it still
// names this touch, so a claim on another one survives.
void TouchDispatcher::sweep() {
    for (auto& [id, active] : touches_) {
        std::erase_if(active.holders, [&](const Strong<TouchListener>& h) {
            if (isBound(h.get()) && canFollow(*h)) return false;
            if (h->heldTouch_ == id) h->heldTouch_ = -1;
            return true;
        });
        std::erase_if(active.followers, [&](const Strong<MultiTouchListener>& f) {
            return !isBound(f.get()) || !canFollow(*f);
        });
    }
}

// Returns copies with their own strong references, so the caller can walk them while handlers add
// and remove listeners.
std::vector<TouchDispatcher::Registration> TouchDispatcher::offerOrder() const {
    std::vector<Registration> candidates;
    for (const auto& reg : listeners_) {
        if (canFollow(*reg.listener)) candidates.push_back(reg);
    }
    if (candidates.empty()) return candidates;

    std::unordered_map<const Node*, size_t> index;
    std::vector<const Node*> roots;
    size_t next = 0;
    for (const auto& reg : candidates) {
        const Node* root = rootOf(reg.listener->node_);
        // Each tree is numbered once, and `next` runs on from one tree to the following one, so a
        // tree met later in the registration order counts as further in front.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
            numberInDrawingOrder(root, index, next);
        }
    }
    // Multi-touch is tested first because `single` is null for those registrations.
    auto rank = [](const Registration& r) {
        if (r.multi) return 2;
        return r.single->tier_ == TouchListener::Tier::Control ? 0 : 1;
    };
    // Tier decides before depth: controls numbered 4 and 9 and a plain listener numbered 20 are
    // offered the touch as 9, 4, 20. Listeners on the same node go by the order they were added.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Registration& a, const Registration& b) {
                         int ra = rank(a), rb = rank(b);
                         if (ra != rb) return ra < rb;
                         size_t ia = index[a.listener->node_], ib = index[b.listener->node_];
                         if (ia != ib) return ia > ib;  // front-most first
                         return a.order < b.order;
                     });
    return candidates;
}

void TouchDispatcher::takeFocusAwayFor(Vec2 location) {
    if (!focus_ || focus_->focusContains(location)) return;
    TextFocus* target = focus_;
    // Cleared before the call, so a focus that the target sets from inside `focusTakenAway` is not
    // wiped out afterwards.
    focus_ = nullptr;
    target->focusTakenAway();
}

void TouchDispatcher::began(const TouchEvent& event, bool blocked) {
    Batches batches;
    for (const TouchPoint& point : event.points) {
        if (touches_.count(point.id)) {
            logf(LogLevel::Warn, "engine", "touch %d began again before it ended; cancelled first",
                 point.id);
            // Ends the old touch properly before its entry is overwritten below. Otherwise its
            // holders would keep a `heldTouch_` that no list contains, and would refuse later
            // touches.
            continued(TouchEvent{TouchPhase::Cancelled, {point}});
        }
        Active fresh;
        // All the locations start equal, so the first move reports the point of contact as its
        // previous location.
        fresh.touch = Touch{point.id, point.location, point.location, point.location};
        // A blocked touch is still recorded, so that its later moves and end are recognised and
        // ignored.
        fresh.ignored = blocked;
        touches_[point.id] = fresh;
        if (blocked) continue;

        takeFocusAwayFor(point.location);
        const Touch touch = fresh.touch;
        const TouchListener* swallower = nullptr;
        for (const Registration& reg : offerOrder()) {
            if (!touches_.count(point.id)) break;  // cancelled from inside a handler
            if (!isBound(reg.listener.get()) || !canFollow(*reg.listener)) continue;
            if (reg.multi) {
                // Multi-touch listeners sort last, so every single-touch claim is settled by the
                // time this is tested.
                if (swallower) continue;
                touches_[point.id].followers.push_back(Strong<MultiTouchListener>(reg.multi));
                batches.add(reg.multi, touch);
                continue;
            }
            TouchListener* listener = reg.single;
            // A listener that is busy with one finger lets a second finger pass to the listeners
            // after it.
            if (listener->heldTouch_ != -1) continue;
            // After a swallowing claim only a dragging scroll view around a control that
            // yields to a drag (a menu) still sees the touch.
            if (swallower && !(listener->watchesClaimsInside_ && swallower->yieldsToDrag_ &&
                               isSameOrInside(listener->node_, swallower->node_)))
                continue;
            // The handler may remove its own node from the tree; this keeps the node alive until
            // the step is over.
            Strong<Node> keepNode(listener->node_);
            bool took = listener->onBegan && listener->onBegan(touch);
            // Looked up again because `onBegan` may have cancelled the touch and erased its entry.
            auto it = touches_.find(point.id);
            if (it == touches_.end()) break;
            // A claim is void if the handler unbound its listener or, through a nested dispatch,
            // already gave it another touch.
            if (took && isBound(listener) && listener->heldTouch_ == -1) {
                listener->heldTouch_ = point.id;
                it->second.holders.push_back(Strong<TouchListener>(listener));
                // The first swallower stays the one that later listeners are checked against, even
                // if a watching scroll view claims the touch too.
                if (listener->swallows_ && !swallower) swallower = listener;
            }
        }
    }
    // Told only after all points have been offered, so two fingers landing in one event make one
    // call with both touches.
    for (auto& [listener, touches] : batches.entries) {
        if (!isBound(listener.get()) || !canFollow(*listener)) continue;
        Strong<Node> keepNode(listener->node_);
        if (listener->onBegan) listener->onBegan(touches);
    }
}

void TouchDispatcher::continued(const TouchEvent& event) {
    const bool ending = event.phase != TouchPhase::Moved;
    Batches batches;
    for (const TouchPoint& point : event.points) {
        auto it = touches_.find(point.id);
        if (it == touches_.end()) continue;  // never began, or began before a reset
        Active& active = it->second;
        active.touch.previousLocation = active.touch.location;
        active.touch.location = point.location;
        const Touch touch = active.touch;
        // Copied because handlers can change these lists, and `active` no longer exists once the
        // entry is erased below.
        std::vector<Strong<TouchListener>> holders = active.holders;
        std::vector<Strong<MultiTouchListener>> followers = active.followers;
        const bool ignored = active.ignored;
        if (ending) {
            // The touch is released and erased before any end handler runs. A `cancelAll` from
            // such a handler therefore cannot end it twice, and the listener is already free for a
            // new touch.
            for (auto& h : holders) {
                if (h->heldTouch_ == point.id) h->heldTouch_ = -1;
            }
            touches_.erase(it);
        }
        if (ignored) continue;

        for (auto& holder : holders) {
            if (!ending) {
                // A handler before this one may have ended the touch or taken it over.
                auto now = touches_.find(point.id);
                if (now == touches_.end()) break;
                auto& list = now->second.holders;
                // A holder whose touch was taken over earlier in this loop has had its cancel and
                // must not get a move after it.
                if (std::find(list.begin(), list.end(), holder) == list.end()) continue;
                if (!isBound(holder.get()) || !canFollow(*holder)) {
                    std::erase(list, holder);
                    holder->heldTouch_ = -1;
                    continue;
                }
            } else if (!isBound(holder.get()) || !canFollow(*holder)) {
                continue;
            }
            Strong<Node> keepNode(holder->node_);
            if (ending) {
                deliverEnd(*holder, touch, event.phase);
            } else if (holder->onMoved) {
                holder->onMoved(touch);
            }
        }
        for (auto& follower : followers) {
            if (isBound(follower.get()) && canFollow(*follower)) batches.add(follower.get(), touch);
        }
    }
    for (auto& [listener, touches] : batches.entries) {
        if (!isBound(listener.get()) || !canFollow(*listener)) continue;
        Strong<Node> keepNode(listener->node_);
        if (ending) {
            deliverEnd(*listener, touches, event.phase);
        } else if (listener->onMoved) {
            listener->onMoved(touches);
        }
    }
}

// --- Keyboard focus ------------------------------------------------------------------

void TouchDispatcher::setFocus(TextFocus* target) {
    // The previous target is not told. The pointer holds no reference, so a target has to call
    // `releaseFocus` before it is destroyed.
    focus_ = target;
}

void TouchDispatcher::releaseFocus(TextFocus* target) {
    // The comparison keeps a late release by a former target from clearing the focus of its
    // successor.
    if (focus_ == target) focus_ = nullptr;
}

// --- Drag take-over -----------------------------------------------------------------

void TouchDispatcher::takeOver(int touchId, TouchListener* taker) {
    auto it = touches_.find(touchId);
    if (it == touches_.end() || !taker || !taker->node_) return;
    // Gathered first because the cancel handlers below may change the holder list.
    std::vector<Strong<TouchListener>> yielding;
    for (auto& holder : it->second.holders) {
        if (holder.get() != taker && holder->yieldsToDrag_ &&
            isSameOrInside(taker->node_, holder->node_))
            yielding.push_back(holder);
    }
    const Touch touch = it->second.touch;
    for (auto& holder : yielding) {
        auto now = touches_.find(touchId);
        if (now == touches_.end()) return;
        // Taken off the list before its cancel is delivered, so that a nested cancel of the whole
        // touch does not reach it a second time.
        std::erase(now->second.holders, holder);
        holder->heldTouch_ = -1;
        if (!isBound(holder.get()) || !canFollow(*holder)) continue;
        Strong<Node> keepNode(holder->node_);
        deliverEnd(*holder, touch, TouchPhase::Cancelled);
    }
}

}  // namespace engine
