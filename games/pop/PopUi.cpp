/*
 * Makes the labels, buttons, backdrop and texts the star-popping screens share. Labels and
 * measurements take their style from popTextStyle, so a measured size fits the label drawn at that
 * size. popLabel, popButton and popBackdrop can return null, which callers have to check before
 * they place the result.
 */
#include "games/pop/PopUi.h"

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace pop {

engine::TextStyle popTextStyle(float size, engine::TextAlign align) {
    engine::TextStyle style{.fontFile = kPopFont, .fontSize = size};
    style.align = align;
    return style;
}

engine::TextLabel* popLabel(std::string_view text, float size, engine::TextAlign align) {
    engine::TextLabel* label = engine::TextLabel::create(text, popTextStyle(size, align));
    if (label) label->setColor(kPopWhite);
    return label;
}

engine::Size popTextSize(std::string_view text, float size) {
    return engine::TextLabel::measure(text, popTextStyle(size));
}

engine::ImageButton* popButton(const char* normal, const char* pressed,
                               engine::MenuItem::Callback callback) {
    engine::Sprite* up = engine::Sprite::createFromFrameName(normal);
    engine::Sprite* down = engine::Sprite::createFromFrameName(pressed);
    if (!up || !down) return nullptr;
    return engine::ImageButton::create(up, down, nullptr, std::move(callback));
}

engine::ImageButton* popButton(std::string_view name, engine::MenuItem::Callback callback) {
    const std::string base = "btn_" + std::string(name);
    // The name "sound" gives "btn_sound_n.png" and "btn_sound_c.png". Both temporary strings live
    // until the call returns, so the pointers hold for as long as the frames are looked up.
    return popButton((base + "_n.png").c_str(), (base + "_c.png").c_str(), std::move(callback));
}

engine::ButtonMenu* popButtonRow(const std::array<engine::ImageButton*, 4>& buttons, float scale,
                                 float width) {
    constexpr float kRowFactor = 2.4f;
    constexpr float kButtonX[4] = {0.17f, 0.39f, 0.61f, 0.83f};
    // The first button alone sets the height of the row: one 100 tall puts it at 240, and without
    // a first button it lies at 0.
    const float rowY = kRowFactor * (buttons[0] ? buttons[0]->contentSize().height : 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        buttons[i]->setScale(scale);
        buttons[i]->setPosition(kButtonX[i] * width, rowY);
    }
    engine::ButtonMenu* menu =
        engine::ButtonMenu::create({buttons[0], buttons[1], buttons[2], buttons[3]});
    menu->setPosition(0, 0);
    return menu;
}

engine::Sprite* popBackdrop() {
    engine::Sprite* ground = engine::Sprite::createFromFile("pop_ground.png");
    if (!ground) return nullptr;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const engine::Size own = ground->contentSize();
    ground->setPosition(visible.width / 2, visible.height / 2);
    // The two scales are independent, so the picture fills the screen without keeping its
    // proportions: 500 by 1000 on a screen of 1000 by 1500 is scaled by 2 and 1.5. An empty
    // picture is left unscaled to avoid dividing by zero.
    if (own.width > 0 && own.height > 0)
        ground->setScale(visible.width / own.width, visible.height / own.height);
    return ground;
}

std::string popString(const char* key) {
    return shell::Language::getStringByKey(key);
}

std::string popText(const char* key, std::initializer_list<long long> args) {
    return engine::formatLocalized(32, shell::Language::getStringByKey(key), args);
}

void showSoundState(engine::ImageButton* button) {
    if (!button) return;
    const bool on = shell::GameModel::shareModel()->sound;
    // Switched off, the button rests on its pressed picture. If the frame is missing it keeps the
    // picture it has.
    if (engine::Sprite* picture =
            engine::Sprite::createFromFrameName(on ? "btn_sound_n.png" : "btn_sound_c.png"))
        button->setNormalPicture(picture);
}

}  // namespace pop
