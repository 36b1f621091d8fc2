/*
 * Keeps one list of actions for all nodes and advances it once a frame. begin() appends an entry
 * and starts its action; update() advances the entries whose node is running and retires those
 * that end. Retiring clears the entry's node and leaves a gap, which compact() closes later. While
 * updating_ is above 0 the gaps stay, so a hook that begins or cancels actions cannot shift the
 * indices of a loop further up the stack.
 */
#include "engine/core/ActionRunner.h"

#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/core/ScreenRunner.h"

namespace engine {

ActionRunner::~ActionRunner() {
    clear();
}

Action* ActionRunner::begin(Node* node, Strong<Action> action, int tag) {
    if (!node || !action) {
        log(LogLevel::Warn, "engine",
            node ? "begin with a null action ignored" : "begin on a null node ignored");
        return nullptr;
    }
    if (action->isRunning()) {
        log(LogLevel::Warn, "engine", "begin of an action that is running already ignored");
        return nullptr;
    }
    action->setTag(tag);
    uint64_t frame = ScreenRunner::instance().frameNumber();
    // Listed before it starts, so that a start hook which cancels the action finds its entry. The
    // stored frame keeps it out of the current pass: begun in frame 7, it is passed over while the
    // number is 7 and can first advance in frame 8.
    entries_.push_back({node, action, frame});
    ++node->actionCount_;
    // Starting values are taken now; the start hook may itself begin or cancel actions.
    action->start(node);
    return action.get();
}

// A second call for the same entry does nothing, so the node's count drops once. The entry keeps
// its reference to the action until compact().
void ActionRunner::retire(size_t index) {
    Entry& e = entries_[index];
    if (!e.node) return;
    --e.node->actionCount_;
    e.node = nullptr;
    ++dead_;
}

void ActionRunner::stopAt(size_t index) {
    // Copied out, since the stop hook may begin actions and so reallocate entries_. Retiring comes
    // before the hook: a cancel from inside it no longer finds this entry.
    Strong<Action> action = entries_[index].action;
    retire(index);
    action->stop();
    if (!updating_ && dead_ > 0) compact();
}

void ActionRunner::cancel(Node* node, Action* action) {
    if (!node || !action) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].node == node && entries_[i].action.get() == action) {
            stopAt(i);
            return;
        }
    }
}

void ActionRunner::cancelTagged(Node* node, int tag) {
    if (!node || node->actionCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].node == node && entries_[i].action->tag() == tag) stopAt(i);
}

void ActionRunner::cancelAll(Node* node) {
    if (!node || node->actionCount_ == 0) return;
    ++updating_;  // keep indices still while stop hooks run
    for (size_t i = 0; i < entries_.size() && node->actionCount_ > 0; ++i)
        if (entries_[i].node == node) stopAt(i);
    --updating_;
    if (!updating_ && dead_ > 0) compact();
}

void ActionRunner::cancelSwept() {
    ++updating_;
    // Entries added by stop hooks meanwhile are looked at too: nothing of a cleaned-up
    // subtree runs on.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].node && entries_[i].node->sweeping_) stopAt(i);
    --updating_;
    if (!updating_ && dead_ > 0) compact();
}

size_t ActionRunner::countFor(const Node* node) const {
    return node ? size_t(node->actionCount_) : 0;
}

bool ActionRunner::anyRunning() const {
    for (const Entry& e : entries_)
        if (e.node && e.node->isRunning()) return true;
    return false;
}

void ActionRunner::update(double dt) {
    uint64_t frame = ScreenRunner::instance().frameNumber();
    ++updating_;
    size_t count = entries_.size();  // actions started during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Node* node = entries_[i].node;
        if (!node || entries_[i].startFrame >= frame || !node->isRunning()) continue;
        // The node and the action are held for the call: a callback may remove the node
        // or cancel the action.
        Strong<Node> keepNode(node);
        Strong<Action> action = entries_[i].action;
        double leftover = 0;
        // The entry is looked up again by index, as a callback may have grown the vector; its node
        // is null if the callback has cancelled the action already.
        if (action->advance(dt, leftover) && entries_[i].node) retire(i);
    }
    --updating_;
    if (!updating_ && dead_ > 0) compact();
}

void ActionRunner::forget(Node* node) {
    if (!node || node->actionCount_ == 0) return;
    size_t dropped = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].node == node) {
            retire(i);
            ++dropped;
        }
    }
    logf(LogLevel::Debug, "engine", "%zu actions of a destroyed node dropped", dropped);
    if (!updating_) compact();
}

// Retiring first takes each entry off its node's count, which emptying the list alone would leave
// too high.
void ActionRunner::clear() {
    for (size_t i = 0; i < entries_.size(); ++i) retire(i);
    entries_.clear();
    dead_ = 0;
}

void ActionRunner::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.node == nullptr; });
    dead_ = 0;
}

}  // namespace engine
