/*
 * Builds the difficulty page and stores each choice in the shared GameModel as soon as it is made.
 * The rows are kept in arrays indexed by level, the custom board being last, and each button's tag
 * leads back to that index. Choosing a row moves the check mark, shows or hides the slider block
 * and updates the settings panel behind the page. A slider change reads the custom board from the
 * model, alters one number, writes it back and redraws the size text.
 */
#include "games/mine/MineLevel.h"

#include <cmath>

#include "data/MineTables.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/Slider.h"
#include "games/mine/MineMore.h"
#include "games/mine/MineStyle.h"
#include "games/mine/rules/MineCustom.h"
#include "shell/GameModel.h"

namespace mine {
namespace {

constexpr float kTipsScale = 0.75f;
constexpr float kSliderMargin = 96;

// The model keeps the custom board as three loose numbers, so they pass through sanitized() on
// every read here. The sliders and texts therefore start from its result and not from the raw
// fields.
MineCustom storedCustom() {
    const shell::GameModel* model = shell::GameModel::shareModel();
    return MineCustom{model->customWidth, model->customHeight, model->customMines}.sanitized();
}

// Writes the three numbers as given; the next storedCustom() is what sanitizes them.
void keepCustom(const MineCustom& custom) {
    shell::GameModel* model = shell::GameModel::shareModel();
    model->customWidth = custom.width;
    model->customHeight = custom.height;
    model->customMines = custom.mines;
}

}  // namespace

MineLevel* MineLevel::createLayer() {
    return engine::create<MineLevel>();
}

// Adds the name, size text and check mark to `block` but only returns the button, which the caller
// must put in a menu. `level` must be 0 to kCustomLevel, as it indexes the row arrays.
engine::MenuItem* MineLevel::levelRow(engine::Node* block, int level, float y) {
    const float W = visible_.width;
    const size_t i = size_t(level);
    levelLabels[i] = rowName(block, levelName(level), y);
    const auto& size = mineArray[level];
    // For the custom row this text is a placeholder: init() replaces it through updateCustom()
    // with the stored size.
    sizeLabels[i] = rowValue(block, mineFormat("mine_number", {size[0], size[1], size[2]}),
                             W - kMineRowMargin, y);
    checkSprites[i] = engine::Sprite::createFromFrameName("mine_check.png");
    if (checkSprites[i]) {
        checkSprites[i]->setAnchor({1, 0.5f});
        // The check mark gets the same x as the size text, so the chosen row's text has to move
        // left by kCheckShift to make room.
        checkSprites[i]->setPosition(W - kMineRowMargin, y);
        checkSprites[i]->setVisible(false);
        if (block) block->addChild(checkSprites[i], 2);
    }
    engine::ImageButton* item =
        engine::ImageButton::create(rowPicture({W, kMineRowHeight}, false, false), nullptr, nullptr,
                                    [this](engine::MenuItem* s) { menuLevelCallback(s); });
    if (item) {
        // The tag is one more than the level, so level 2 carries tag 3 and menuLevelCallback()
        // subtracts 1.
        item->setTag(level + 1);
        item->setPosition(W / 2, y);
    }
    levelItems[i] = item;
    return item;
}

engine::TextLabel* MineLevel::tips(float top) {
    engine::TextLabel* label =
        mineLabel(mineString("mine_tips"), kMineRowTextSize, kMineValue, {0, 0});
    if (!label) return nullptr;
    label->setScale(kTipsScale);
    // The label is placed by its bottom left corner, so its scaled height is taken off to put its
    // upper edge at `top`: a text 100 high ends up 75 lower.
    label->setPosition(kMineRowMargin, top - kTipsScale * label->contentSize().height);
    addChild(label);
    return label;
}

// Adds the slider to customCase, which must exist by then for it to show. Returns null if the
// slider can't be made, so the callers check before using it.
engine::Slider* MineLevel::slider(float y, float minimum, float maximum, float value) {
    engine::Slider* s = engine::Slider::create("slider2.png", "slider3.png", "slider1.png");
    if (!s) return nullptr;
    s->setAnchor({1, 0.5f});
    s->setPosition(visible_.width - kSliderMargin, y);
    // The range goes in before the value, so the value is set against its own limits and not the
    // slider's initial ones.
    s->setMinimum(minimum);
    s->setMaximum(maximum);
    s->setValue(value);
    if (customCase) customCase->addChild(s, 2);
    return s;
}

bool MineLevel::init() {
    if (!initPage("mine_difficulty")) return false;
    const float W = visible_.width;
    const shell::GameModel* model = shell::GameModel::shareModel();

    // The presets, then the custom row 128 below them.
    engine::NineSliceSprite* presets = listBlock(W, 3);
    // The centre of a three-row block, one and a half rows below its top. The same distance
    // further down is its lower edge, where the first tips start.
    const float presetY = firstBlockTop() - 1.5f * kMineRowHeight;
    std::vector<engine::MenuItem*> presetItems;
    for (int level = 0; level < kCustomLevel; ++level)
        presetItems.push_back(levelRow(presets, level, rowY(3, level)));
    if (presets) {
        presets->setPosition(W / 2, presetY);
        engine::ButtonMenu* menu = engine::ButtonMenu::create(presetItems);
        menu->setPosition(0, 0);
        presets->addChild(menu, 1);
        addChild(presets);
    }
    tips(presetY - 1.5f * kMineRowHeight);

    engine::NineSliceSprite* custom = listBlock(W, 1);
    const float customY = presetY - 384;
    engine::MenuItem* customItem = levelRow(custom, kCustomLevel, rowY(1, 0));
    if (custom) {
        custom->setPosition(W / 2, customY);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({customItem});
        menu->setPosition(0, 0);
        custom->addChild(menu, 1);
        addChild(custom);
    }
    tips(customY - kMineRowHeight / 2);

    // Needs all four rows, since the stored level may be the custom one. The shift is relative, so
    // running this twice would move the text 160 instead of 80.
    updateSelect(-kCheckShift, true);

    customCase = listBlock(W, 3);
    if (customCase) {
        customCase->setPosition(W / 2, customY - 384);
        customCase->setVisible(model->mineLevel == kCustomLevel);
        addChild(customCase);
    }
    const MineCustom size = storedCustom();
    updateCustom(size.width, size.height, size.mines);
    // The keys end in 1, 2 and 3, in the order width, height, mines; the sliders below use the
    // same rows.
    for (int k = 0; k < 3; ++k)
        customLabels[size_t(k)] =
            rowName(customCase, mineString("mine_custom" + std::to_string(k + 1)), rowY(3, k));

    widthSlider = slider(rowY(3, 0), kCustomMinWidth, kCustomMaxWidth, float(size.width));
    heightSlider = slider(rowY(3, 1), kCustomMinHeight, kCustomMaxHeight, float(size.height));
    // The mine limit depends on the board's size, so widthChanged() and heightChanged() have to
    // renew it.
    mineSlider = slider(rowY(3, 2), kCustomMinMines,
                        float(MineCustom::maxMines(size.width, size.height)), float(size.mines));
    // Handlers only now, so none runs while the values are set.
    if (widthSlider)
        widthSlider->setValueChangedHandler([this](engine::Slider* s) { widthChanged(s); });
    if (heightSlider)
        heightSlider->setValueChangedHandler([this](engine::Slider* s) { heightChanged(s); });
    if (mineSlider)
        mineSlider->setValueChangedHandler([this](engine::Slider* s) { mineChanged(s); });
    return true;
}

// Works on the level stored in the model, so a change of level must call it before storing the new
// one.
void MineLevel::updateSelect(float dx, bool show) {
    const int level = sanitizedLevel(shell::GameModel::shareModel()->mineLevel);
    if (engine::Sprite* check = checkSprites[size_t(level)]) check->setVisible(show);
    if (engine::TextLabel* size = sizeLabels[size_t(level)])
        size->setPosition(size->position().x + dx, size->position().y);
}

void MineLevel::updateCustom(std::int32_t width, std::int32_t height, std::int32_t mines) {
    if (sizeLabels[kCustomLevel])
        sizeLabels[kCustomLevel]->setText(mineFormat("mine_number", {width, height, mines}));
}

void MineLevel::menuLevelCallback(engine::MenuItem* sender) {
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kMineCellSound);
    const int level = sender ? sender->tag() - 1 : -1;
    // Without a sender the level is -1 and nothing changes. Tapping the row already chosen stops
    // here too, or its text would shift once more.
    if (level < 0 || level > kCustomLevel || model->mineLevel == level) return;
    // Undoes the old row while the model still names it. Going from level 0 to 2, row 0's text
    // moves 80 right and loses its check mark, then row 2's text moves 80 left and gains one.
    updateSelect(kCheckShift, false);
    if (customCase) customCase->setVisible(level == kCustomLevel);
    if (engine::Sprite* check = checkSprites[size_t(level)]) check->setVisible(true);
    if (engine::TextLabel* size = sizeLabels[size_t(level)])
        size->setPosition(size->position().x - kCheckShift, size->position().y);
    model->mineLevel = level;
    // The page is a child of the settings panel that opened it, whose difficulty row shows the
    // same name.
    if (auto* panel = dynamic_cast<MineMore*>(parent()))
        if (panel->levelLabel) panel->levelLabel->setText(levelName(level));
}

void MineLevel::widthChanged(engine::Slider* sender) {
    MineCustom custom = storedCustom();
    custom.setWidth(sender ? sender->value() : custom.width);
    // Stored before the mine slider is touched: if its new maximum sets off mineChanged(), that
    // handler starts from the model and must find the new width there.
    keepCustom(custom);
    // A smaller board lowers the mine slider's maximum, which brings its value down to it.
    if (mineSlider)
        mineSlider->setMaximum(float(MineCustom::maxMines(custom.width, custom.height)));
    // Read again instead of reusing `custom`, because the mine count may have been lowered since.
    const MineCustom now = storedCustom();
    updateCustom(now.width, now.height, now.mines);
}

// Takes the same steps as widthChanged() in the same order, as the height limits the mines too.
void MineLevel::heightChanged(engine::Slider* sender) {
    MineCustom custom = storedCustom();
    custom.setHeight(sender ? sender->value() : custom.height);
    keepCustom(custom);
    if (mineSlider)
        mineSlider->setMaximum(float(MineCustom::maxMines(custom.width, custom.height)));
    const MineCustom now = storedCustom();
    updateCustom(now.width, now.height, now.mines);
}

// The mine count limits neither dimension, so no other slider needs adjusting and the values just
// stored can be shown without a second read.
void MineLevel::mineChanged(engine::Slider* sender) {
    MineCustom custom = storedCustom();
    custom.setMines(sender ? sender->value() : custom.mines);
    keepCustom(custom);
    updateCustom(custom.width, custom.height, custom.mines);
}

}  // namespace mine
