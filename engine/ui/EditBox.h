#pragma once
// A one-line text entry box over a background picture (a nine-slice, any node). A tap on it
// focuses it: typed text and editing keys then go to it; Enter confirms and lets go of the
// focus, and so does a touch that begins elsewhere (it confirms before that touch is
// dispatched). The maximum length counts code points; numeric mode takes digits and a
// leading "-". The text is drawn in the default font at half the box's height, left-aligned
// 16 units in, in the text colour. The box takes and swallows touches that begin on it.

#include <string>
#include <string_view>

#include "engine/base/Counted.h"
#include "engine/core/Node.h"
#include "engine/input/TextFocus.h"
#include "engine/input/Touch.h"

namespace engine {

class EditBox;
class TextLabel;
class TouchListener;

class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editingBegan(EditBox& box) { (void)box; }
    // After every edit that changed the text.
    virtual void textChanged(EditBox& box, const std::string& text) { (void)box, (void)text; }
    // Enter, or the focus taken away by a touch elsewhere.
    virtual void editingConfirmed(EditBox& box) { (void)box; }
    // The focus has gone (after a confirmation).
    virtual void editingEnded(EditBox& box) { (void)box; }
};

class EditBox : public Node, public TextFocus {
  public:
    enum class InputMode { Any, Numeric };
    // The kind of return key a phone keyboard shows; every kind confirms.
    enum class ReturnKey { Default, Done, Send, Search, Go };
    static constexpr float kTextMargin = 16;
    static constexpr int kUnlimited = -1;

    EditBox();
    ~EditBox() override;

    // A box of `size` over `background` (resized to the box when it is a nine-slice or any
    // node whose content size can be set); null background = none.
    static EditBox* create(Size size, Node* background = nullptr);
    bool initWithSize(Size size, Node* background);

    // Replaces the text without telling the delegate; the maximum length still holds.
    void setText(std::string_view utf8);
    const std::string& text() const { return text_; }
    void setTextColor(Color color);
    Color textColor() const { return textColor_; }
    void setInputMode(InputMode mode) { mode_ = mode; }
    InputMode inputMode() const { return mode_; }
    // In code points; kUnlimited (or any value below 0) for no limit.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    void setReturnKey(ReturnKey key) { returnKey_ = key; }
    ReturnKey returnKey() const { return returnKey_; }
    // Not owned: the delegate (usually the overlay holding the box) outlives it.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* delegate() const { return delegate_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    Node* background() const { return background_.get(); }
    // The node that shows the text (a text label; null when no font could be set up).
    Node* textNode() const;

    // Takes the keyboard focus (harness and taps); the delegate hears `editingBegan`.
    void focus();
    // As Enter: confirms, then lets go of the focus.
    void confirm();
    bool isFocused() const { return focused_; }

    // TextFocus
    bool focusContains(Vec2 worldPoint) const override;
    void typeText(std::string_view utf8) override;
    void pressKey(EditKey key) override;
    void focusTakenAway() override;

    void onEnter() override;
    void onExit() override;
    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    std::optional<std::string_view> shownText() const override { return std::string_view(text_); }

  private:
    bool began(const Touch& touch);
    void ended(const Touch& touch);
    bool accepts(char32_t c, size_t position) const;
    void showText();
    void end(bool confirmed);

    Strong<Node> background_;
    Strong<TextLabel> label_;
    Strong<TouchListener> listener_;
    EditBoxDelegate* delegate_ = nullptr;
    std::string text_;
    Color textColor_ = Color::black();
    InputMode mode_ = InputMode::Any;
    ReturnKey returnKey_ = ReturnKey::Default;
    int maxLength_ = kUnlimited;
    bool enabled_ = true;
    bool focused_ = false;
};

}  // namespace engine
