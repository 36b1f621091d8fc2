/*
 * Builds image, toggle and text buttons around one face node per item, on which the pictures,
 * sub-items or label hang. Subclasses say what is visible through showState() and how large the
 * item is through faceSize(); the base centres the face and applies the pressed scale and offset
 * to it, so a press leaves the content box as it was. Every visit refreshes the layout before
 * drawing, which picks up a picture resized in the meantime.
 */
#include "engine/ui/MenuItem.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/ui/Cascade.h"

namespace engine {

namespace {

// The box a node takes in its parent, rotation left out.
Size scaledSize(const Node* node) {
    if (!node) return {};
    const Size s = node->contentSize();
    // A mirrored node has a negative scale, but its box still needs a positive size: 100 wide at
    // -0.5 takes 50.
    return {s.width * std::fabs(node->scaleX()), s.height * std::fabs(node->scaleY())};
}

// Puts the centre of the node's box on its parent's origin, whatever its kind and anchor.
void centreOnOrigin(Node* node) {
    if (!node) return;
    const Vec2 centre = node->boundingBox().center();
    // Shifts the node by the error found instead of working from its anchor: a box from x = 10 to
    // 30 has its centre at 20, so the node moves 20 to the left.
    if (centre.x != 0 || centre.y != 0) node->setPosition(node->position() - centre);
}

// The caller must already hold a reference to `picture`, because leaving its old parent may
// release the parent's.
void adoptPicture(Node* face, Node* picture) {
    if (!picture) return;
    if (picture->parent()) picture->removeFromParent(false);
    picture->setAnchor({0.5f, 0.5f});
    picture->setPosition(0, 0);
    detail::CascadeSwitch::passOn(picture);
    face->addChild(picture);
    centreOnOrigin(picture);
}

}  // namespace

// --- MenuItem ---------------------------------------------------------------------------

MenuItem::MenuItem() : face_(new Node()) {
    setAnchor({0.5f, 0.5f});
    // Item and face must both pass these on; a break at either would keep the menu's opacity and
    // colour from the pictures.
    setCascadesOpacity(true);
    setCascadesColor(true);
    detail::CascadeSwitch::passOn(face_);
    addChild(face_);
    face_->release();  // the item holds it as a child
}

void MenuItem::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Together with the check in press(), this means an item is never pressed and disabled at
    // once.
    if (!on) pressed_ = false;
    showState();
    placeFace();
}

void MenuItem::press() {
    if (pressed_ || !enabled_) return;
    pressed_ = true;
    showState();
    placeFace();
}

void MenuItem::unpress() {
    if (!pressed_) return;
    pressed_ = false;
    showState();
    placeFace();
}

void MenuItem::activate() {
    runCallback();
}

void MenuItem::runCallback() {
    if (!callback_) return;
    // The callback may remove this item from its menu, so it is kept alive until the call returns.
    Strong<MenuItem> keep(this);
    Callback callback = callback_;  // the callback may replace itself
    callback(this);
}

void MenuItem::refreshLayout() {
    // The base faceSize() returns the content size itself, so a plain item keeps the size it was
    // given.
    const Size s = faceSize();
    if (s != contentSize()) setContentSize(s);
    placeFace();
}

void MenuItem::placeFace() {
    const Size s = contentSize();
    // Computed from the content box each time, so repeated presses do not add up. A box of 100 by
    // 40 with an offset of (0, 2) puts the pressed face at (50, 22).
    Vec2 at{s.width / 2, s.height / 2};
    if (pressed_) at += pressedOffset_;
    face_->setPosition(at);
    face_->setScale(pressed_ ? pressedScale_ : 1.0f);
}

void MenuItem::visit(Canvas& canvas, const Transform& parentToWorld) {
    refreshLayout();
    Node::visit(canvas, parentToWorld);
}

// --- ImageButton ------------------------------------------------------------------------

ImageButton* ImageButton::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    return createWith<ImageButton>([&](ImageButton& b) {
        return b.initWithPictures(normal, pressed, disabled, std::move(callback));
    });
}

bool ImageButton::initWithPictures(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    if (!normal) {
        log(LogLevel::Warn, "engine", "image button without a normal picture not made");
        return false;
    }
    setCallback(std::move(callback));
    setNormalPicture(normal);
    setPressedPicture(pressed);
    setDisabledPicture(disabled);
    return init();
}

void ImageButton::replace(Strong<Node>& slot, Node* picture) {
    if (slot.get() == picture) return;
    // A picture that has since been moved to another parent is left there.
    if (slot && slot->parent() == face()) slot->removeFromParent();
    // The slot takes its reference before adoptPicture() detaches the picture. Null empties the
    // slot, and shownPicture() then falls back to the normal picture.
    slot = picture;
    adoptPicture(face(), picture);
    showState();
    refreshLayout();
}

void ImageButton::setNormalPicture(Node* picture) {
    if (!picture) {
        log(LogLevel::Warn, "engine", "image button: a null normal picture ignored");
        return;
    }
    replace(normal_, picture);
}

void ImageButton::setPressedPicture(Node* picture) {
    replace(pressed_, picture);
}

void ImageButton::setDisabledPicture(Node* picture) {
    replace(disabled_, picture);
}

Node* ImageButton::shownPicture() const {
    // Disabled is asked before pressed, and each falls through when it has no picture of its own.
    if (!isEnabled() && disabled_) return disabled_.get();
    if (isPressed() && pressed_) return pressed_.get();
    return normal_.get();
}

Size ImageButton::faceSize() const {
    // Measured on the normal picture whichever one shows, so the touch area does not jump when a
    // pressed picture of another size appears.
    return scaledSize(normal_.get());
}

void ImageButton::showState() {
    Node* shown = shownPicture();
    for (Node* p : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (p) p->setVisible(p == shown);
    }
    // A picture may have changed size since it was adopted, so all are centred again, hidden ones
    // included.
    for (Node* p : {normal_.get(), pressed_.get(), disabled_.get()}) centreOnOrigin(p);
}

// --- ToggleButton -----------------------------------------------------------------------

ToggleButton* ToggleButton::create(std::vector<MenuItem*> items, Callback callback) {
    return createWith<ToggleButton>(
        [&](ToggleButton& t) { return t.initWithItems(std::move(items), std::move(callback)); });
}

bool ToggleButton::initWithItems(std::vector<MenuItem*> items, Callback callback) {
    if (items.empty()) {
        log(LogLevel::Warn, "engine", "toggle button without sub-items not made");
        return false;
    }
    // All items are checked before the first is moved, so a refused list leaves each with the
    // parent it had.
    for (MenuItem* item : items) {
        if (!item) {
            log(LogLevel::Warn, "engine", "toggle button with a null sub-item not made");
            return false;
        }
    }
    setCallback(std::move(callback));
    for (MenuItem* item : items) addSubItem(item);
    setSelectedIndex(0);
    return init();
}

void ToggleButton::addSubItem(MenuItem* item) {
    if (!item) {
        log(LogLevel::Warn, "engine", "toggle button: a null sub-item ignored");
        return;
    }
    if (item->parent()) item->removeFromParent(false);
    items_.push_back(Strong<MenuItem>(item));
    item->setPosition(0, 0);
    face()->addChild(item);
    showState();
    refreshLayout();
}

void ToggleButton::setSelectedIndex(int index) {
    if (index < 0 || size_t(index) >= items_.size()) {
        logf(LogLevel::Warn, "engine", "toggle button: index %d out of range ignored", index);
        return;
    }
    if (MenuItem* old = selectedItem()) old->unpress();
    index_ = index;
    showState();
    refreshLayout();
}

MenuItem* ToggleButton::selectedItem() const {
    // The index stays valid while the list is not empty: it starts at 0, setSelectedIndex()
    // refuses values out of range, and sub-items are only ever added.
    return items_.empty() ? nullptr : items_[size_t(index_)].get();
}

void ToggleButton::setEnabled(bool on) {
    // Done ahead of the base call, which returns early when the toggle's own state is unchanged; a
    // sub-item may have been switched separately.
    for (auto& item : items_) item->setEnabled(on);
    MenuItem::setEnabled(on);
}

void ToggleButton::activate() {
    // The index moves first, so the callback sees the new choice: with three sub-items, index 2
    // goes to (2 + 1) % 3 = 0. Only the toggle's callback runs here, not the sub-item's.
    if (!items_.empty()) setSelectedIndex(int((size_t(index_) + 1) % items_.size()));
    runCallback();
}

Size ToggleButton::faceSize() const {
    MenuItem* shown = selectedItem();
    if (!shown) return {};
    // The sub-item's own size may be out of date until it has measured its face.
    shown->refreshLayout();
    return scaledSize(shown);
}

void ToggleButton::showState() {
    for (size_t i = 0; i < items_.size(); ++i) {
        MenuItem* item = items_[i].get();
        const bool shown = int(i) == index_;
        // The shown sub-item mirrors the toggle's press, and the others are unpressed so that none
        // comes back later still looking pressed.
        item->setVisible(shown);
        if (shown && isPressed())
            item->press();
        else
            item->unpress();
    }
}

// --- TextButton -------------------------------------------------------------------------

TextButton* TextButton::create(Node* label, Callback callback) {
    return createWith<TextButton>(
        [&](TextButton& b) { return b.initWithLabel(label, std::move(callback)); });
}

bool TextButton::initWithLabel(Node* label, Callback callback) {
    if (!label) {
        log(LogLevel::Warn, "engine", "text button without a label not made");
        return false;
    }
    setPressedScale(0.98f);
    setCallback(std::move(callback));
    setLabel(label);
    return init();
}

void TextButton::setLabel(Node* label) {
    if (!label) {
        log(LogLevel::Warn, "engine", "text button: a null label ignored");
        return;
    }
    if (label_ && label_->parent() == face()) label_->removeFromParent();
    label_ = label;
    // Read before the label can be greyed below, since this is the colour that enabling puts back.
    enabledColor_ = label->color();
    adoptPicture(face(), label);
    if (!isEnabled()) {
        label->setColor(kDisabledColor);
        detail::CascadeSwitch::set(face(), true, false);
    }
    refreshLayout();
}

void TextButton::setEnabled(bool on) {
    // This check protects enabledColor_: disabling twice would otherwise store the grey as the
    // colour to restore.
    if (on == isEnabled()) return;
    if (label_) {
        if (on) {
            label_->setColor(enabledColor_);
        } else {
            // Read again here because the label may have been recoloured since it was set.
            enabledColor_ = label_->color();
            label_->setColor(kDisabledColor);
        }
    }
    // Disabled, the grey is shown as it is, not tinted by the button's colour.
    detail::CascadeSwitch::set(face(), true, on);
    MenuItem::setEnabled(on);
}

Size TextButton::faceSize() const {
    return scaledSize(label_.get());
}

}  // namespace engine
