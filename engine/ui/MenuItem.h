#pragma once
// The items of a button menu: image buttons (pictures that are any nodes), toggle buttons
// (sub-items of which one shows) and text buttons (a label). An item is anchored at its
// centre; its content box is its normal face's box, which its faces are centred in. The menu
// passes its opacity and colour on to its items and they to their faces.

#include <functional>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/core/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem* sender)>;

    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A disabled item takes no touch and shows its disabled look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // The pressed look while a finger is over the item (the menu switches it).
    bool isPressed() const { return pressed_; }
    void press();
    void unpress();
    // A press ends over the item: runs the callback with this item as the sender.
    virtual void activate();

    // The pressed look moves and scales the face: the pressed face of an image button
    // shows its normal picture scaled (0.98) or raised ((0, 2)) when it has no picture of
    // its own for it; a text button's label shrinks to 0.98.
    void setPressedScale(float scale) { pressedScale_ = scale; }
    void setPressedOffset(Vec2 offset) { pressedOffset_ = offset; }
    float pressedScale() const { return pressedScale_; }
    Vec2 pressedOffset() const { return pressedOffset_; }

    // Takes the size of the current face (a picture may have changed since); the menu calls
    // it before it hit-tests, drawing calls it too.
    virtual void refreshLayout();

    void visit(Canvas& canvas, const Transform& parentToWorld) override;

  protected:
    // The node the faces hang on, centred in the content box; the pressed look is its scale
    // and offset.
    Node* face() const { return face_; }
    // The box (content size × scale) the item takes from its current face.
    virtual Size faceSize() const { return contentSize(); }
    // Shows the look for the item's state (normal, pressed, disabled).
    virtual void showState() {}
    void runCallback();

  private:
    void placeFace();

    Callback callback_;
    Node* face_;
    bool enabled_ = true;
    bool pressed_ = false;
    float pressedScale_ = 1;
    Vec2 pressedOffset_;
};

class ImageButton : public MenuItem {
  public:
    // Pictures are any nodes (sprites, nine-slices, ...); `pressed` and `disabled` may be
    // null (the normal picture shows instead). Null when `normal` is null.
    static ImageButton* create(Node* normal, Node* pressed = nullptr, Node* disabled = nullptr,
                               Callback callback = {});

    bool initWithPictures(Node* normal, Node* pressed, Node* disabled, Callback callback);

    // Replacing a picture at run time; the content box follows the normal picture.
    void setNormalPicture(Node* picture);
    void setPressedPicture(Node* picture);
    void setDisabledPicture(Node* picture);
    Node* normalPicture() const { return normal_.get(); }
    Node* pressedPicture() const { return pressed_.get(); }
    Node* disabledPicture() const { return disabled_.get(); }

    // The picture on show.
    Node* shownPicture() const;

  protected:
    Size faceSize() const override;
    void showState() override;

  private:
    void replace(Strong<Node>& slot, Node* picture);

    Strong<Node> normal_;
    Strong<Node> pressed_;
    Strong<Node> disabled_;
};

class ToggleButton : public MenuItem {
  public:
    // Null when `items` is empty or holds a null item.
    static ToggleButton* create(std::vector<MenuItem*> items, Callback callback = {});

    bool initWithItems(std::vector<MenuItem*> items, Callback callback);

    // Shows sub-item `index` (out of range: ignored with a log line); calls nothing.
    void setSelectedIndex(int index);
    int selectedIndex() const { return index_; }
    MenuItem* selectedItem() const;
    void addSubItem(MenuItem* item);
    const std::vector<Strong<MenuItem>>& subItems() const { return items_; }

    void setEnabled(bool on) override;
    // Advances the index (wrapping), then runs the callback.
    void activate() override;

  protected:
    Size faceSize() const override;
    void showState() override;

  private:
    std::vector<Strong<MenuItem>> items_;
    int index_ = 0;
};

class TextButton : public MenuItem {
  public:
    // Disabled, the label shows this grey whatever the button's colour.
    static constexpr Color kDisabledColor{126, 126, 126};

    // `label` is any node that shows a text (a text label). Null when it is null.
    static TextButton* create(Node* label, Callback callback = {});

    bool initWithLabel(Node* label, Callback callback);

    Node* label() const { return label_.get(); }
    void setLabel(Node* label);

    void setEnabled(bool on) override;

  protected:
    Size faceSize() const override;

  private:
    Strong<Node> label_;
    Color enabledColor_;
};

}  // namespace engine
