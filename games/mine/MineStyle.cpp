/*
 * Makes the shared parts of the mine screens: localised texts, labels, list blocks with their
 * rows, and the title bar. Rows are placed in the coordinates of their block, with y rising from
 * the bottom edge, so rowY and the dividers of listBlock must follow the same row height. The
 * makers return null when their main picture or label cannot be created, and callers test for that
 * before they attach it.
 */
#include "games/mine/MineStyle.h"

#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/NineSliceSprite.h"
#include "shell/Language.h"

namespace mine {
namespace {

constexpr float kTitleSize = 58;
constexpr float kArrowScale = 0.855f;

}  // namespace

std::string mineString(std::string_view key) {
    return shell::Language::getStringByKey(key);
}

std::string mineFormat(std::string_view key, std::initializer_list<long long> values,
                       size_t bytes) {
    return engine::formatLocalized(bytes, mineString(key), values);
}

std::string levelName(int level) {
    // Difficulties count from 0 but the string keys from 1, so level 0 reads "mine_level1".
    return mineString("mine_level" + std::to_string(level + 1));
}

engine::TextLabel* mineLabel(const std::string& text, float size, engine::Color color,
                             engine::Vec2 anchor, bool bold) {
    // The font file name is itself a localised string, so it can differ from language to language.
    engine::TextStyle style{.fontFile = mineString("mine_font"), .fontSize = size, .bold = bold};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (!label) return nullptr;
    label->setColor(color);
    label->setAnchor(anchor);
    return label;
}

// Rows count from the top while y counts from the bottom: in a block of 3, row 0 is at 2.5 x 128 =
// 320 and row 2 at 64.
float rowY(int rows, int row) {
    return (float(rows - row) - 0.5f) * kMineRowHeight;
}

engine::NineSliceSprite* listBlock(float width, int rows) {
    engine::NineSliceSprite* block = engine::NineSliceSprite::create("mine_list.png");
    if (!block) return nullptr;
    block->setPreferredSize({width, rows * kMineRowHeight});
    // Only the inner borders get a line: 3 rows have dividers at 128 and 256, a single row none.
    for (int k = 1; k < rows; ++k) {
        engine::NineSliceSprite* divider = engine::NineSliceSprite::create("slider2.png");
        if (!divider) break;
        divider->setPreferredSize({width - 2 * kMineRowMargin, 2});
        divider->setPosition(width / 2, k * kMineRowHeight);
        block->addChild(divider, 2);
    }
    return block;
}

engine::TextLabel* rowName(engine::Node* block, const std::string& text, float y) {
    engine::TextLabel* label = mineLabel(text, kMineRowTextSize, kMineDark, {0, 0.5f});
    // Without a block the label is still returned, but it has no parent and no position.
    if (label && block) {
        label->setPosition(kMineRowMargin, y);
        block->addChild(label, 2);
    }
    return label;
}

engine::TextLabel* rowValue(engine::Node* block, const std::string& text, float x, float y) {
    engine::TextLabel* label = mineLabel(text, kMineRowTextSize, kMineValue, {1, 0.5f});
    if (label && block) {
        label->setPosition(x, y);
        block->addChild(label, 2);
    }
    return label;
}

engine::Sprite* rowArrow(float width, float y) {
    engine::Sprite* arrow = engine::Sprite::createFromFrameName("mine_back1.png");
    if (!arrow) return nullptr;
    arrow->setRotation(180);
    arrow->setScale(kArrowScale);
    arrow->setColor(kMineArrow);
    // The arrow's centre is half its content width in from the margin, then 28 back towards the
    // edge. With a width of 640 and an arrow 40 wide that is 640 - 20 - 64 + 28 = 584.
    arrow->setPosition(width - arrow->contentSize().width / 2 - kMineRowMargin + 28, y);
    return arrow;
}

engine::NineSliceSprite* rowPicture(engine::Size size, bool pressed, bool visible) {
    engine::NineSliceSprite* picture = engine::NineSliceSprite::create("mine_list.png");
    if (!picture) return nullptr;
    picture->setPreferredSize(size);
    if (pressed) picture->setColor(kMinePressed);
    // The normal face is made clear through its opacity and keeps its size.
    if (!visible) picture->setOpacity(0);
    return picture;
}

engine::NineSliceSprite* titleBar(engine::Size visible, std::string_view titleKey,
                                  engine::MenuItem::Callback back, engine::ButtonMenu** backMenu) {
    engine::NineSliceSprite* bar = engine::NineSliceSprite::create("mine_bar.png");
    // An early return leaves *backMenu as it was, so the caller's pointer should start as null.
    if (!bar) return nullptr;
    bar->setPreferredSize({visible.width, kMineRowHeight});
    bar->setPosition(visible.width / 2, visible.height - kMineRowHeight / 2);
    if (engine::TextLabel* title =
            mineLabel(mineString(titleKey), kTitleSize, kMineDark, {0.5f, 0.5f}, true)) {
        title->setPosition(visible.width / 2, kMineRowHeight / 2);
        bar->addChild(title, 1);
    }
    engine::Sprite* normal = engine::Sprite::createFromFrameName("mine_back1.png");
    engine::Sprite* pressed = engine::Sprite::createFromFrameName("mine_back2.png");
    if (normal) normal->setColor(kMineDark);
    if (pressed) pressed->setColor(kMineDark);
    engine::ImageButton* button = engine::ImageButton::create(normal, pressed, nullptr, back);
    // Half its own width in, the button touches the bar's left edge.
    if (button) button->setPosition(button->contentSize().width / 2, kMineRowHeight / 2);
    engine::ButtonMenu* menu = engine::ButtonMenu::create({button});
    if (menu) {
        // With the menu at the origin, the button's position counts from the bar's corner.
        menu->setPosition(0, 0);
        bar->addChild(menu, 1);
    }
    // The caller gets the pointer for showing and hiding the menu; the menu itself is a child of
    // the bar.
    if (backMenu) *backMenu = menu;
    return bar;
}

}  // namespace mine
