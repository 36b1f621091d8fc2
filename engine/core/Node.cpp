/*
 * Keeps a tree of nodes: works out placement through the parent links, attaches and detaches
 * children, starts and stops subtrees and draws them in z order. The child list stays sorted by z
 * and holds one reference per child, while the link to the parent holds none. Adding links a node
 * and then enters it if the parent is running; removal exits it, cleans it up if asked, then
 * detaches it. Hooks called on the way may change the tree, so these steps hold strong references,
 * walk copies of the child list and check the parent again.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/ActionRunner.h"
#include "engine/core/NodeObservers.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {
// Adding 127 before the division rounds to the nearest value: 100 and 150 give 15127 / 255 = 59,
// where plain truncation gives 58. A factor of 255 leaves the other value unchanged.
uint8_t multiply(uint8_t own, uint8_t parent) {
    return uint8_t((own * parent + 127) / 255);
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node through another reference, so its parent link is cleared
    // before the release.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (actionCount_ > 0)
        if (ActionRunner* runner = ActionRunner::installed()) runner->forget(this);
    if (timerCount_ > 0 || frameUpdates_)
        if (Scheduler* scheduler = Scheduler::installed()) scheduler->forget(this);
    // Observers are told last, when the child list is already empty.
    if (NodeObservers* observers = NodeObservers::installed()) observers->notifyDestroyed(*this);
}

Node* Node::create() {
    return engine::create<Node>();
}

// --- Placement ------------------------------------------------------------------------

Transform Node::localTransform() const {
    // For a 100 x 50 node with anchor (0.5, 0.5) the pivot is (50, 25). Placed by its corner at
    // (10, 10), it is moved to (60, 35) and back by the pivot, so its origin lands on (10, 10); at
    // scale 2 the origin lands on (-40, -15) and the centre stays at (60, 35).
    const Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Transform t = Transform::translation(placedByCorner_ ? position_ + pivot : position_);
    if (rotation_ != 0) t = t * Transform::rotation(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Transform::scaling(scaleX_, scaleY_);
    if (pivot.x != 0 || pivot.y != 0) t = t * Transform::translation(-pivot);
    return t;
}

Transform Node::worldTransform() const {
    Transform t = localTransform();
    // Each ancestor multiplies on the left, so the node's own transform applies first and the
    // root's last. Nothing is cached; the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return localTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBox() const {
    return worldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return worldTransform().apply(nodePoint);
}

Vec2 Node::worldPosition() const {
    // The position is already in the parent's space, so only the ancestors' transforms apply, not
    // this node's own.
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

// --- Tree -----------------------------------------------------------------------------

bool Node::refuseChild(Node* child) const {
    if (!child) {
        log(LogLevel::Warn, "engine", "addChild of a null node ignored");
        return true;
    }
    // Either case would close a loop, and walks up the parent links would never end.
    if (child == this || child->isAncestorOf(this)) {
        log(LogLevel::Warn, "engine", "addChild of a node to itself or its own subtree refused");
        return true;
    }
    if (child->parent_) {
        log(LogLevel::Warn, "engine", "addChild of a node that has a parent already refused");
        return true;
    }
    return false;
}

void Node::addChild(Node* child) {
    // A null child is passed on so that the refusal is logged in one place.
    addChild(child, child ? child->z_ : 0);
}

void Node::addChild(Node* child, int z) {
    if (refuseChild(child)) return;
    // This reference is given back by detachChild, removeAllChildren or the destructor.
    child->retain();
    child->z_ = z;
    child->parent_ = this;
    insertInOrder(child);
    // Entering comes after linking, so onEnter hooks already see the parent and the child's place
    // among its siblings.
    if (running_) child->enter();
}

void Node::addChild(Node* child, int z, int tag) {
    if (child) child->tag_ = tag;
    addChild(child, z);
}

void Node::addChild(Node* child, int z, std::string_view name) {
    // Named before the add, because onEnter may run inside it. A child that already has a parent
    // will be refused, so its name is left alone.
    if (child && !child->parent_) child->name_ = name;
    addChild(child, z);
}

void Node::insertInOrder(Node* child) {
    // After every sibling of the same z: the later arrival draws above.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->z_,
                               [](int z, const Node* n) { return z < n->z_; });
    // With siblings at z -1, 0, 0, 5, a new child of z 0 goes in at index 3, just before the 5.
    children_.insert(at, child);
}

void Node::detachChild(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    // The parent's reference goes at the end of the frame, not now: code that removed a
    // node (or its own panel) from a callback may go on using it until then.
    child->releaseAtFrameEnd();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        log(LogLevel::Warn, "engine", "removeChild of a null node ignored");
        return;
    }
    if (child->parent_ != this) {
        log(LogLevel::Info, "engine", "removeChild of a node that is not a child ignored");
        return;
    }
    Strong<Node> keep(child);  // hooks below may drop other references
    // Exit comes before the clean-up, so onExit runs ahead of the cancelling of actions and
    // timers.
    if (child->running_) child->exit();
    if (cleanup) child->cleanupTree();
    // A hook may have removed (or moved) the child already.
    if (child->parent_ == this) detachChild(child);
}

void Node::removeFromParent(bool cleanup) {
    if (!parent_) {
        log(LogLevel::Info, "engine", "removeFromParent of a node without a parent ignored");
        return;
    }
    parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // In bulk: each child stops, the subtrees are cleaned up in one sweep, and the children
    // are detached in one pass (one at a time would cost a scan of every list per child).
    std::vector<Strong<Node>> leaving(children_.begin(), children_.end());
    // An earlier child's hook may have removed or moved this one, hence the parent check.
    for (auto& child : leaving)
        if (child->parent_ == this && child->running_) child->exit();
    if (cleanup) cleanupTrees(leaving);
    // Only those still attached are marked. A child that a hook added meanwhile has no mark and
    // stays, in its old order.
    for (auto& child : leaving) child->detaching_ = child->parent_ == this;
    std::vector<Node*> staying;
    for (Node* child : children_) {
        if (!child->detaching_) {
            staying.push_back(child);
            continue;
        }
        child->detaching_ = false;
        child->parent_ = nullptr;
        child->releaseAtFrameEnd();
    }
    children_.swap(staying);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag))
        removeChild(child, cleanup);
    else
        logf(LogLevel::Info, "engine", "removeChildByTag: no child with tag %d", tag);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = childByName(name))
        removeChild(child, cleanup);
    else
        logf(LogLevel::Info, "engine", "removeChildByName: no child named \"%.*s\"",
             int(name.size()), name.data());
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::childByName(std::string_view name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::setZOrder(int z) {
    z_ = z;
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // The node must leave the list before it is inserted again: its new z would break the sorted
    // order that the binary search relies on. It is neither released nor exited by this move.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_->insertInOrder(this);
}

// --- Appearance -------------------------------------------------------------------------

bool Node::isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::displayedOpacity() const {
    // The climb ends at the first parent that does not pass opacity on. Own 128 under a displayed
    // 128 gives 64.
    if (parent_ && parent_->cascadesOpacity_)
        return multiply(opacity_, parent_->displayedOpacity());
    return opacity_;
}

Color Node::displayedColor() const {
    if (parent_ && parent_->cascadesColor_ && takesParentColor_) {
        Color p = parent_->displayedColor();
        return {multiply(color_.r, p.r), multiply(color_.g, p.g), multiply(color_.b, p.b)};
    }
    return color_;
}

// --- Running ----------------------------------------------------------------------------

void Node::enter() {
    if (running_) return;
    // Set before the children enter, so that a child added by a hook is started by addChild even
    // though the copy below lacks it.
    running_ = true;
    std::vector<Strong<Node>> now(children_.begin(), children_.end());
    for (auto& child : now)
        if (child->parent_ == this && running_) child->enter();
    // Checked again because a child's onEnter may have taken this node out of the running tree.
    if (running_) onEnter();
}

void Node::exit() {
    // The exiting mark stops a second round when onExit itself removes the node.
    if (!running_ || exiting_) return;
    exiting_ = true;
    Strong<Node> keep(this);
    onExit();
    // Copied after onExit, so children which that hook added are stopped too.
    std::vector<Strong<Node>> now(children_.begin(), children_.end());
    for (auto& child : now)
        if (child->parent_ == this) child->exit();
    running_ = false;
    exiting_ = false;
}

void Node::cleanupTree() {
    std::vector<Strong<Node>> root{Strong<Node>(this)};
    cleanupTrees(root);
}

void Node::cleanupTrees(const std::vector<Strong<Node>>& roots) {
    // Every node of the subtrees, held for the sweep: stop hooks may drop other references.
    std::vector<Strong<Node>> nodes;
    bool anyActions = false, anyTimers = false;
    // An explicit stack replaces recursion. Children are pushed in reverse, so they come off in
    // drawing order, each parent ahead of its subtree.
    std::vector<Node*> pending;
    for (const auto& root : roots) pending.push_back(root.get());
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        nodes.emplace_back(n);
        anyActions |= n->actionCount_ > 0;
        anyTimers |= n->timerCount_ > 0;
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            pending.push_back(*it);
    }
    // One pass over the running actions and one over the timers for the whole sweep.
    for (auto& n : nodes) n->sweeping_ = true;
    // The marks are set on the whole sweep before either pass and cleared only after both.
    if (anyActions) ActionRunner::instance().cancelSwept();
    if (anyTimers) Scheduler::instance().cancelSwept();
    NodeObservers* observers = NodeObservers::installed();
    for (auto& n : nodes) {
        n->sweeping_ = false;
        if (n->frameUpdates_) Scheduler::instance().setFrameUpdates(n, false);
        // Told once the node's actions, timers and frame updates have been dealt with.
        if (observers) observers->notifyCleanedUp(*n);
    }
}

// --- Actions and updates ----------------------------------------------------------------

Action* Node::begin(Strong<Action> action, int tag) {
    return ActionRunner::instance().begin(this, std::move(action), tag);
}

void Node::cancelAction(Action* action) {
    if (actionCount_ > 0) ActionRunner::instance().cancel(this, action);
}

void Node::cancelTagged(int tag) {
    if (actionCount_ > 0) ActionRunner::instance().cancelTagged(this, tag);
}

void Node::cancelActions() {
    if (actionCount_ > 0) ActionRunner::instance().cancelAll(this);
}

size_t Node::runningActionCount() const {
    return size_t(actionCount_);
}

void Node::setFrameUpdates(bool on) {
    Scheduler::instance().setFrameUpdates(this, on);
}

// --- Drawing ----------------------------------------------------------------------------

void Node::visit(Canvas& canvas, const Transform& parentToWorld) {
    if (!visible_) return;
    const Transform world = parentToWorld * localTransform();
    size_t i = 0;
    // The index carries over to the second loop: with children at z -2, -1, 0, 3 the first two
    // draw, then the node itself, then the other two.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(canvas, world);
    draw(canvas, world);
    for (; i < children_.size(); ++i) children_[i]->visit(canvas, world);
}

}  // namespace engine
