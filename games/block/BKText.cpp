/*
 * Gives the puzzle's screens their shared labels, tinted buttons, result layout and screen change.
 * Texts and font files are looked up by key in the string table. Builders return null when a
 * picture or label cannot be made, and the helpers that take a button accept null, so callers can
 * chain them without tests.
 */
#include "games/block/BKText.h"

#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace block {

engine::TextLabel* keyedLabel(std::string_view text, const char* fontKey, float size,
                              engine::Color color) {
    engine::TextStyle style{.fontFile = shell::Language::getStringByKey(fontKey), .fontSize = size};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (label) label->setColor(color);
    return label;
}

std::string text(const char* key) {
    return shell::Language::getStringByKey(key);
}

std::string formatText(const char* key, long long value) {
    return engine::formatLocalized(32, shell::Language::getStringByKey(key), {value});
}

engine::ImageButton* tintedButton(const char* frame, engine::Color normal, engine::Color pressed,
                                  engine::MenuItem::Callback callback) {
    engine::Sprite* up = engine::Sprite::createFromFrameName(frame);
    // Two sprites are needed because each state carries its own tint.
    engine::Sprite* down = engine::Sprite::createFromFrameName(frame);
    if (!up || !down) return nullptr;
    up->setColor(normal);
    down->setColor(pressed);
    return engine::ImageButton::create(up, down, nullptr, std::move(callback));
}

void retint(engine::ImageButton* button, engine::Color normal, engine::Color pressed) {
    if (!button) return;
    if (button->normalPicture()) button->normalPicture()->setColor(normal);
    if (button->pressedPicture()) button->pressedPicture()->setColor(pressed);
}

engine::TextLabel* labelButton(engine::ImageButton* button, std::string_view text,
                               const char* fontKey, float size, engine::Color color) {
    if (!button) return nullptr;
    engine::TextLabel* label = keyedLabel(text, fontKey, size, color);
    if (!label) return nullptr;
    const engine::Size box = button->contentSize();
    // The position is in the button's own space, so the label moves with it.
    label->setPosition(box.width / 2, box.height / 2);
    button->addChild(label, 1);
    return label;
}

void placeResultButtons(engine::Node* screen, engine::Size visible, engine::ImageButton* first,
                        engine::ImageButton* second) {
    // For a height of 1000 the first button is at 272; if it is 120 high, the second is at 272 -
    // 160 = 112. Without a first button the second takes its place.
    float y = 0.2f * visible.height + 72;
    if (first) {
        first->setPosition(visible.width / 2, y);
        y -= first->contentSize().height + 40;
    }
    if (second) second->setPosition(visible.width / 2, y);
    engine::ButtonMenu* menu = engine::ButtonMenu::create();
    if (first) menu->addItem(first);
    if (second) menu->addItem(second);
    // With the menu at the origin, the button positions above are also screen positions.
    menu->setPosition(0, 0);
    screen->addChild(menu, 5);
}

void beginResultScreen(engine::Screen* screen, engine::Color background) {
    constexpr double kSoundDelay = 0.5;
    // The sound waits in an action on the screen, so building the rest is not held up. Call this
    // before adding other children, so that the background lies beneath them.
    screen->begin(engine::Chain::of(engine::Wait::of(kSoundDelay), engine::Call::of([] {
                                        shell::GameModel::shareModel()->playEffect("bk_over.mp3");
                                    })));
    if (engine::ColorLayer* back = engine::ColorLayer::create(background, 255))
        screen->addChild(back);
}

void fadeTo(engine::Screen* next) {
    // If the next screen could not be made, the current one stays.
    if (next)
        engine::ScreenRunner::instance().replace(next, engine::Transition::fade(kFadeSeconds));
}

}  // namespace block
