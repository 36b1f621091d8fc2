/*
 * Places the pieces the overlays share. The panel's 0.9 scale also shrinks its children, so an
 * item at 0.85 shows at 0.765 of its picture size.
 */
#include "games/four/FourPanel.h"

#include "engine/core/ScreenRunner.h"
#include "games/four/FourPictures.h"

namespace four {

engine::Sprite* addPanel(engine::Node* layer) {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    engine::Sprite* panel = filePicture("four_pop.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    panel->setScale(0.9f);
    layer->addChild(panel);
    return panel;
}

float addTitle(engine::Sprite* panel, std::string_view frame) {
    engine::Sprite* title = framePicture(frame);
    const engine::Size size = title->contentSize();
    // Reckoned with the unscaled title height: a panel 1000 high and a title 100 high give y =
    // 1000 - 50 - 42 = 908.
    const float y = panel->contentSize().height - size.height / 2 - 42;
    title->setPosition(size.width / 2 + 50, y);
    title->setScale(kPanelItemScale);
    panel->addChild(title);
    return y;
}

engine::ImageButton* panelButton(std::string_view frame, engine::MenuItem::Callback callback) {
    engine::ImageButton* button = engine::ImageButton::create(
        framePicture(frame), framePicture(frame), nullptr, std::move(callback));
    // Creation can give null, so callers also test the button before placing it.
    if (button) button->setScale(kPanelItemScale);
    return button;
}

}  // namespace four
