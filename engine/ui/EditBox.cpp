/*
 * Runs a text box from tap to confirmation. A touch that begins and lifts on the box leads to
 * focus(), which registers it with the touch dispatcher; typing and keys count only while it is
 * focused. Edits decode the stored UTF-8 into code points, change the end of the text, encode it
 * again, refresh the label and then tell the delegate. Enter, a touch elsewhere and disabling all
 * finish through end(), while leaving the scene drops the focus without a word to the delegate.
 */
#include "engine/ui/EditBox.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/input/Clipping.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/Utf8.h"
#include "engine/text/TextLabel.h"

namespace engine {

namespace {

std::u32string decode(std::string_view utf8) {
    return decodeUtf8(utf8);
}

std::string encode(const std::u32string& text) {
    return encodeUtf8(text);
}

}  // namespace

EditBox::EditBox() {
    setAnchor({0.5f, 0.5f});
    listener_ = TouchListener::create();
    listener_->setTier(TouchListener::Tier::Control);
    listener_->setSwallows(true);
    // The callbacks hold a bare `this`, so the destructor must take the listener out of the
    // dispatcher.
    listener_->onBegan = [this](const Touch& t) { return began(t); };
    listener_->onEnded = [this](const Touch& t) { ended(t); };
    listener_->onCancelled = [](const Touch&) {};
}

EditBox::~EditBox() {
    if (TouchDispatcher* d = TouchDispatcher::installed()) {
        d->releaseFocus(this);
        if (listener_->node()) d->remove(listener_.get());
    }
}

EditBox* EditBox::create(Size size, Node* background) {
    return createWith<EditBox>([&](EditBox& b) { return b.initWithSize(size, background); });
}

bool EditBox::initWithSize(Size size, Node* background) {
    setContentSize(size);
    if (background) {
        // Held before it leaves its former parent, whose reference may be the last one.
        background_ = background;
        if (background->parent()) background->removeFromParent(false);
        background->setContentSize(size);
        background->setAnchor({0.5f, 0.5f});
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -1);
    }
    TextStyle style;
    style.fontSize = size.height / 2;
    label_ = TextLabel::create("", style);
    if (label_) {
        label_->setAnchor({0, 0.5f});
        label_->setPosition(kTextMargin, size.height / 2);
        label_->setColor(textColor_);
        addChild(label_.get(), 1);
    }
    return init();
}

Node* EditBox::textNode() const {
    return label_.get();
}

void EditBox::onEnter() {
    Node::onEnter();
    // onExit() leaves the listener in place, so a box entering again may still have it registered;
    // the check keeps it from being added twice.
    if (!listener_->node()) TouchDispatcher::instance().add(this, listener_.get());
}

void EditBox::onExit() {
    // Leaving the screen drops the keyboard without a confirmation.
    if (focused_) {
        // Cleared first, so a focusTakenAway() call arriving after this does nothing.
        focused_ = false;
        TouchDispatcher::instance().releaseFocus(this);
    }
    Node::onExit();
}

// --- Text -------------------------------------------------------------------------------

void EditBox::setMaxLength(int length) {
    maxLength_ = length < 0 ? kUnlimited : length;
    if (maxLength_ != kUnlimited) {
        // Cut in code points, not bytes, so a multi-byte character is never split. The delegate is
        // not told.
        std::u32string t = decode(text_);
        if (t.size() > size_t(maxLength_)) {
            t.resize(size_t(maxLength_));
            text_ = encode(t);
            showText();
        }
    }
}

void EditBox::setText(std::string_view utf8) {
    std::u32string t = decode(utf8);
    // Only the length limit applies here; accepts() filters typed text alone.
    if (maxLength_ != kUnlimited && t.size() > size_t(maxLength_)) t.resize(size_t(maxLength_));
    text_ = encode(t);
    showText();
}

void EditBox::setTextColor(Color color) {
    textColor_ = color;
    if (label_) label_->setColor(color);
}

void EditBox::showText() {
    if (label_) label_->setText(text_);
}

bool EditBox::accepts(char32_t c, size_t position) const {
    if (c < 0x20 || c == 0x7f) return false;  // control characters
    // The position is the length of the text so far, so "-12-3" typed into an empty box becomes
    // "-123": the second minus comes at position 3 and is refused.
    if (mode_ == InputMode::Numeric) return (c >= '0' && c <= '9') || (c == '-' && position == 0);
    return true;
}

void EditBox::typeText(std::string_view utf8) {
    if (!focused_) return;
    std::u32string t = decode(text_);
    const size_t before = t.size();
    for (char32_t c : decode(utf8)) {
        // A full box ends the loop, whereas a refused character is only skipped and the ones after
        // it still get their turn.
        if (maxLength_ != kUnlimited && t.size() >= size_t(maxLength_)) break;
        if (accepts(c, t.size())) t.push_back(c);
    }
    // Typing only appends, so an equal length means nothing was accepted and the delegate need not
    // hear of it.
    if (t.size() == before) return;
    text_ = encode(t);
    showText();
    if (delegate_) delegate_->textChanged(*this, text_);
}

void EditBox::pressKey(EditKey key) {
    if (!focused_) return;
    if (key == EditKey::Enter) {
        confirm();
        return;
    }
    std::u32string t = decode(text_);
    // Any key other than Enter deletes the last code point; on an empty text nothing happens and
    // nothing is reported.
    if (t.empty()) return;
    t.pop_back();
    text_ = encode(t);
    showText();
    if (delegate_) delegate_->textChanged(*this, text_);
}

// --- Focus ------------------------------------------------------------------------------

void EditBox::focus() {
    if (focused_) return;
    TouchDispatcher& d = TouchDispatcher::instance();
    // Another focused box confirms first, as a touch elsewhere would make it.
    if (TextFocus* other = d.focus(); other && other != this) {
        // Released before it is told, and told before this box takes over, so another edit box's
        // delegate hears its ending before this one's hears editingBegan().
        d.releaseFocus(other);
        other->focusTakenAway();
    }
    focused_ = true;
    d.setFocus(this);
    // Keeps the box alive through the call, in case the delegate removes it.
    Strong<EditBox> keep(this);
    if (delegate_) delegate_->editingBegan(*this);
}

void EditBox::confirm() {
    if (!focused_) return;
    end(true);
}

void EditBox::focusTakenAway() {
    if (!focused_) return;
    end(true);
}

void EditBox::end(bool confirmed) {
    // Either delegate call may drop the last outside reference to the box, and members are still
    // read between them.
    Strong<EditBox> keep(this);
    // Lowered before the delegate is called, so a confirm() or setEnabled(false) from inside a
    // callback does not end the editing a second time.
    focused_ = false;
    TouchDispatcher::instance().releaseFocus(this);
    if (!delegate_) return;
    if (confirmed) delegate_->editingConfirmed(*this);
    // Tested again because editingConfirmed() may have cleared the delegate.
    if (delegate_) delegate_->editingEnded(*this);
}

bool EditBox::focusContains(Vec2 worldPoint) const {
    return worldBox().contains(worldPoint) && isPointShown(this, worldPoint);
}

// --- Touches ----------------------------------------------------------------------------

void EditBox::setEnabled(bool on) {
    enabled_ = on;
    if (!on && focused_) end(true);
}

bool EditBox::began(const Touch& touch) {
    if (!enabled_ || !isRunning() || !isShownWithAncestors()) return false;
    return focusContains(touch.location);
}

void EditBox::ended(const Touch& touch) {
    // Checked afresh, since the finger may have slid off or the box been disabled or hidden after
    // the touch began.
    if (enabled_ && isShownWithAncestors() && focusContains(touch.location)) focus();
}

// --- Drawing ----------------------------------------------------------------------------

void EditBox::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (!focused_) return;
    // The caret: a bar at the end of the text, as tall as the text.
    const Size s = contentSize();
    const float textWidth = label_ ? label_->contentSize().width : 0;
    const float height = s.height / 2;
    // With a box 60 high and text 100 wide the caret starts at x = 118, is 3 wide and runs from y
    // = 15 to 45.
    const float x = kTextMargin + textWidth + 2;
    const Rect caret{x, (s.height - height) / 2, 3, height};
    canvas.drawQuad(nullptr, nodeToWorld.corners(caret), {}, textColor_, displayedOpacity());
}

}  // namespace engine
