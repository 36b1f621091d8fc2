#pragma once
// What holds the keyboard: typed text and editing keys go to the focused target (an edit
// box). The dispatcher keeps at most one.

#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

enum class EditKey { Backspace, Enter };

class TextFocus {
  public:
    virtual ~TextFocus() = default;
    // Whether a touch at this world point lands on the target (it then keeps the focus).
    virtual bool focusContains(Vec2 worldPoint) const = 0;
    virtual void typeText(std::string_view utf8) = 0;
    virtual void pressKey(EditKey key) = 0;
    // A touch elsewhere takes the focus away: the target confirms what was typed, as Enter
    // does, and lets go of the focus.
    virtual void focusTakenAway() = 0;
};

}  // namespace engine
