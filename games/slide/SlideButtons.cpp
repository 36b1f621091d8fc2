/*
 * Builds the background and buttons from named pictures and passes a null result on when a picture
 * is missing, so callers have to test what they get. soundToggle makes its two faces through
 * imageButton, which gives them the same pressed scale.
 */
#include "games/slide/SlideButtons.h"

#include "engine/core/Sprite.h"

namespace slide {
namespace {

constexpr float kPressedScale = 0.98f;

}  // namespace

engine::Sprite* stretchedBackground(engine::Size visible) {
    engine::Sprite* background = engine::Sprite::createFromFile("background.png");
    if (!background) return nullptr;
    const engine::Size picture = background->contentSize();
    background->setPosition(visible.width / 2, visible.height / 2);
    // Width and height scale separately, so the picture fills the area even if its proportions
    // change: 1000 x 500 over 1000 x 2000 gives 1 and 4.
    if (picture.width > 0 && picture.height > 0)
        background->setScale(visible.width / picture.width, visible.height / picture.height);
    return background;
}

engine::ImageButton* imageButton(std::string_view frame, engine::MenuItem::Callback callback) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName(frame);
    if (!picture) return nullptr;
    engine::ImageButton* button =
        engine::ImageButton::create(picture, nullptr, nullptr, std::move(callback));
    if (button) button->setPressedScale(kPressedScale);
    return button;
}

engine::ToggleButton* soundToggle(std::string_view onFrame, std::string_view offFrame, bool soundOn,
                                  engine::MenuItem::Callback callback) {
    // The faces get empty callbacks; the toggle carries the caller's.
    engine::ImageButton* on = imageButton(onFrame, {});
    engine::ImageButton* off = imageButton(offFrame, {});
    if (!on || !off) return nullptr;
    engine::ToggleButton* toggle = engine::ToggleButton::create({on, off}, std::move(callback));
    if (toggle) toggle->setSelectedIndex(soundOn ? 0 : 1);
    return toggle;
}

}  // namespace slide
