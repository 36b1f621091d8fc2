#pragma once
// The node tree: every thing on screen is a node placed in its parent's space. A node's
// position is where its anchor point sits in the parent's space, measured from the parent's
// content bottom-left. Children are kept in drawing order (z, then insertion); children with
// a negative z draw before their parent. A parent retains its children.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/core/Transform.h"

namespace engine {

class Action;
class Canvas;

inline constexpr int kNoTag = -1;

class Node : public Counted {
  public:
    Node();
    ~Node() override;

    static Node* create();

    // The node's own set-up, run by `create<T>()` right after construction; returning false
    // makes the creation fail. Kinds with set-ups of their own (a sprite's frame) add
    // `initWith…` functions that derived classes call from theirs.
    virtual bool init() { return true; }

    // --- Placement -------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 position() const { return position_; }
    // In fractions of the content size: (0, 0) bottom-left, (0.5, 0.5) centre.
    void setAnchor(Vec2 a) { anchor_ = a; }
    Vec2 anchor() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float sx) { scaleX_ = sx; }
    void setScaleY(float sy) { scaleY_ = sy; }
    // The x scale; nodes scaled uniformly have one scale.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees, positive = clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }

    // Node space -> parent space: translate(position) · rotate · scale · translate(−anchor
    // point); kinds placed by their corner (layers, screens) are not shifted by the anchor.
    Transform localTransform() const;
    // Node space -> world (the root's parent space, which is the screen's).
    Transform worldTransform() const;
    // The content rectangle through the node's own transform, in the parent's space (the
    // axis-aligned box of the rotated rectangle). Ignores visibility and opacity.
    Rect boundingBox() const;
    // The same box in world space, through every ancestor.
    Rect worldBox() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Where the anchor point is in world space.
    Vec2 worldPosition() const;

    // --- Tree ------------------------------------------------------------------------
    // Adding a null child, a child that has a parent already, or an ancestor is refused
    // with a log line. A child added to a running tree starts running at once.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, std::string_view name);
    // A removed node lives at least to the end of the frame, so code that removed it from a
    // callback may go on. With `cleanup`, the subtree's actions are stopped (their stop hooks run),
    // its timers and per-frame updates removed and its listeners dropped. Without it they pause and
    // go on when the node is added to a running tree again.
    void removeChild(Node* child, bool cleanup = true);
    // Harmless (one log line) on a node that has no parent.
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // Removes the first child with that tag / name, if any.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    Node* childByTag(int tag) const;
    Node* childByName(std::string_view name) const;
    Node* parent() const { return parent_; }
    // In drawing order.
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    bool isAncestorOf(const Node* other) const;

    // Setting z, even to the value it has, puts the node after its siblings of equal z.
    void setZOrder(int z);
    int zOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string_view name) { name_ = name; }
    const std::string& name() const { return name_; }

    // --- Appearance ------------------------------------------------------------------
    // A hidden node and its subtree are not drawn.
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Whether the node and all its ancestors are visible.
    bool isShownWithAncestors() const;
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t opacity() const { return opacity_; }
    void setColor(Color color) { color_ = color; }
    Color color() const { return color_; }
    // Own value × the parent's displayed value / 255, where the parent passes it on (button
    // menus, buttons, labels, nine-slices); else the node's own value.
    uint8_t displayedOpacity() const;
    Color displayedColor() const;

    // --- Running ---------------------------------------------------------------------
    // In the running screen's tree (or the tree of a screen that is otherwise running).
    bool isRunning() const { return running_; }
    // Called when the node starts running, after its subtree has (for a screen: "starts
    // running"), and when it stops running, before its subtree does ("stops running").
    virtual void onEnter() {}
    virtual void onExit() {}

    // --- Timed actions ---------------------------------------------------------------
    // Starts `action` on this node: it takes its starting values now and first advances in
    // the next frame's action pass; on a node that is not running it waits. Returns the
    // action (the handle for `cancelAction`), or null when refused.
    Action* begin(Strong<Action> action, int tag = kNoTag);
    // Stops early; the action's stop hook runs.
    void cancelAction(Action* action);
    // Stops every action of this node started with `tag`.
    void cancelTagged(int tag);
    void cancelActions();
    size_t runningActionCount() const;

    // --- Per-frame update ------------------------------------------------------------
    // Switches the per-frame call of `onFrame` on or off (it runs before the timers).
    void setFrameUpdates(bool on);
    virtual void onFrame(float dt) { (void)dt; }
    // True while `onFrame` would change nothing until an input event comes (a scroll view at
    // rest), so a still window may sleep instead of running frames.
    virtual bool frameUpdateIsIdle() const { return false; }

    // --- Drawing ---------------------------------------------------------------------
    // Draws the subtree in painter's order (skipped when hidden). `parentToWorld` maps the
    // parent's space to the canvas.
    virtual void visit(Canvas& canvas, const Transform& parentToWorld);
    // Draws the node itself; `nodeToWorld` maps its content space to the canvas.
    virtual void draw(Canvas& canvas, const Transform& nodeToWorld) {
        (void)canvas, (void)nodeToWorld;
    }

    // --- Queries (harness, tests) ----------------------------------------------------
    // The text a label shows; nothing for other kinds.
    virtual std::optional<std::string_view> shownText() const { return std::nullopt; }
    // The name of the frame a sprite shows; nothing for other kinds.
    virtual std::optional<std::string_view> shownFrameName() const { return std::nullopt; }

    // Whether this node passes its displayed opacity / colour on to its children. Node kinds
    // set their own; a button turns it on for every node of its pictures.
    void setCascadesOpacity(bool on) { cascadesOpacity_ = on; }
    void setCascadesColor(bool on) { cascadesColor_ = on; }
    bool cascadesOpacity() const { return cascadesOpacity_; }
    bool cascadesColor() const { return cascadesColor_; }

  protected:
    // Layers, screens, button menus and scroll views are placed by their bottom-left corner:
    // their anchor does not shift them, but they scale and rotate about it.
    void setPlacedByCorner(bool on) { placedByCorner_ = on; }
    // A child that keeps its own colour under a colour-passing parent (a label's shadow).
    void setTakesParentColor(bool on) { takesParentColor_ = on; }

  private:
    friend class ScreenRunner;
    friend class ActionRunner;
    friend class Scheduler;

    void enter();
    void exit();
    // Stops the actions, timers and listeners of the whole subtree.
    void cleanupTree();
    static void cleanupTrees(const std::vector<Strong<Node>>& roots);
    void insertInOrder(Node* child);
    void detachChild(Node* child);
    bool refuseChild(Node* child) const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    Color color_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool exiting_ = false;
    bool placedByCorner_ = false;
    bool cascadesOpacity_ = false;
    bool cascadesColor_ = false;
    bool takesParentColor_ = true;
    bool frameUpdates_ = false;
    // Marks of the bulk clean-up and removal passes.
    bool sweeping_ = false;
    bool detaching_ = false;
    // Kept by the action runner and the scheduler so that nodes without any skip them.
    int actionCount_ = 0;
    int timerCount_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
};

// Allocates T, runs its `init()`, and returns it under end-of-frame release (a parent or a
// list retains it), or null when the set-up fails.
template <typename T, typename... Args>
T* create(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->releaseAtFrameEnd();
    return node;
}

// Allocates T with its default constructor, runs `setUp(T&)` (its base set-up, then its
// own, as `initWith…` functions do), and returns it as `create` does.
template <typename T, typename SetUp>
T* createWith(SetUp&& setUp) {
    T* node = new T();
    if (!setUp(*node)) {
        node->release();
        return nullptr;
    }
    node->releaseAtFrameEnd();
    return node;
}

}  // namespace engine
