/*
 * Small builders for labels, the background and buttons, which the path screens call while they
 * put themselves together; `addBackButton` builds on `frameButton` and also attaches its result to
 * the screen.
 */
#include "games/path/PathScreenParts.h"

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"

namespace path {

engine::TextLabel* pathLabel(const std::string& content, float size, const char* font) {
    engine::TextStyle style{.fontFile = font, .fontSize = size};
    return engine::TextLabel::create(content, style);
}

void addPathBackground(engine::Node* screen) {
    if (engine::ColorLayer* back = engine::ColorLayer::create({18, 20, 28}, 255))
        screen->addChild(back);
}

engine::ImageButton* frameButton(const char* normal, const char* pressed,
                                 engine::MenuItem::Callback callback) {
    engine::Sprite* up = engine::Sprite::createFromFrameName(normal);
    engine::Sprite* down = engine::Sprite::createFromFrameName(pressed);
    // Only the normal picture is required; a missing pressed one is handed on as null.
    if (!up) return nullptr;
    return engine::ImageButton::create(up, down, nullptr, std::move(callback));
}

engine::ImageButton* addBackButton(engine::Node* screen, engine::Size visible, const char* menuName,
                                   engine::MenuItem::Callback callback) {
    engine::ImageButton* back =
        frameButton("path_backItem.png", "path_backItem_d.png", std::move(callback));
    if (!back) return nullptr;
    const engine::Size size = back->contentSize();
    // The position is the button's centre, so half its size is added to the margin: a 100 x 80
    // button on a 1080 x 1920 screen goes to (82, 1848).
    back->setPosition(size.width / 2 + 32, visible.height - size.height / 2 - 32);
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create({back})) {
        menu->setPosition(0, 0);
        screen->addChild(menu, 1, menuName);
    }
    return back;
}

}  // namespace path
