/*
 * Builds a button from two sprites of one frame, the pressed one scaled to 0.98, because a sprite
 * of its own lets the pressed look differ in size.
 */
#include "shell/FrameButton.h"

#include <utility>

#include "engine/core/Sprite.h"

namespace shell {
namespace {

constexpr float kPressedScale = 0.98f;

}  // namespace

engine::ImageButton* frameButton(const char* frame, engine::MenuItem::Callback callback) {
    engine::Sprite* normal = engine::Sprite::createFromFrameName(frame);
    if (!normal) return nullptr;
    engine::Sprite* pressed = engine::Sprite::createFromFrameName(frame);
    if (pressed) pressed->setScale(kPressedScale);
    return engine::ImageButton::create(normal, pressed, nullptr, std::move(callback));
}

}  // namespace shell
