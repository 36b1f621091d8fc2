/*
 * Lets the player type a level number on a panel over the title screen and opens that level. The
 * edit box reports here as its delegate: each change only recolours the text, while a confirmed
 * entry is stored in enteredLevel, the one value OK looks at. OK writes the number into the shared
 * GameModel and replaces the screen with the game. Cancel enables the title screen's menu again
 * and removes the panel. Both find the title screen through parent(), so this layer has to be its
 * direct child.
 */
#include "games/pin/PinSelect.h"

#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/pin/PinGame.h"
#include "games/pin/PinMain.h"
#include "games/pin/rules/PinProgress.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace pin {
namespace {

constexpr engine::Color kRed{255, 0, 0};

// The highest level reached, inside the tables even when the stored value is damaged.
int highestLevel() {
    return clampPinLevel(shell::GameModel::shareModel()->pinMaxLevel);
}

// Black, centred text in the game's font, shared by the panel's title, its hint and the button
// labels. Null when the label cannot be made, so callers check before placing it.
engine::TextLabel* makeText(const std::string& text, float size, float lineHeight = 0) {
    engine::TextStyle style{.fontFile = shell::Language::getStringByKey("pin_font"),
                            .fontSize = size};
    style.lineHeight = lineHeight;
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (label) label->setColor(engine::Color::black());
    return label;
}

// "pin_item.png" with `key`'s text centred on both faces.
engine::ImageButton* panelButton(const char* key, engine::MenuItem::Callback callback) {
    engine::Sprite* normal = pinButtonPicture("pin_item.png", false);
    engine::Sprite* pressed = pinButtonPicture("pin_item.png", true);
    // Both faces get their own copy of the text, so it stays visible while the button is pressed.
    // A face that failed to load is skipped.
    for (engine::Sprite* face : {normal, pressed}) {
        if (!face) continue;
        if (engine::TextLabel* text = makeText(shell::Language::getStringByKey(key), 64)) {
            text->setPosition(face->contentSize().width / 2, face->contentSize().height / 2);
            face->addChild(text);
        }
    }
    return engine::ImageButton::create(normal, pressed, nullptr, std::move(callback));
}

}  // namespace

PinSelect* PinSelect::createLayer() {
    return engine::create<PinSelect>();
}

PinSelect::~PinSelect() {
    // The box holds a pointer to this layer and is a child of the panel, so it can still exist
    // after this destructor has run. Clearing the delegate keeps it from calling into a destroyed
    // object.
    if (editBox_) editBox_->setDelegate(nullptr);
}

bool PinSelect::init() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    // Black at an opacity of 200 out of 255 darkens the title screen to roughly a fifth of its
    // brightness but leaves it recognisable.
    if (!engine::ColorLayer::initWithColor(engine::Color::black(), 200, visible.width,
                                           visible.height))
        return false;

    engine::Sprite* board = engine::Sprite::createFromFrameName("pin_select.png");
    if (!board) return false;
    board->setPosition(visible.width / 2, 0.65f * visible.height);
    addChild(board, 1, kPanelTag);
    // Everything below is a child of the panel and is placed in its coordinates, as shares of its
    // size plus fixed offsets. On a panel 1000 high the centres are at 874 for the title, 736 for
    // the hint, 528 for the box, 286 for OK and 102 for Cancel.
    const float pw = board->contentSize().width;
    const float ph = board->contentSize().height;

    if (engine::TextLabel* title = makeText(shell::Language::getStringByKey("pin_select"), 86)) {
        title->setPosition(pw / 2, 0.85f * ph + 24);
        board->addChild(title);
    }
    // The hint names the same clamped limit that the red text and OK are checked against.
    const std::string info = engine::formatLocalized(
        64, shell::Language::getStringByKey("pin_select_info"), {highestLevel()});
    if (engine::TextLabel* text = makeText(info, 50, 64)) {
        text->setPosition(pw / 2, 0.8f * ph - 64);
        board->addChild(text);
    }

    engine::ImageButton* ok =
        panelButton("pin_done", [this](engine::MenuItem* s) { menuOkCallback(s); });
    engine::ImageButton* cancel =
        panelButton("pin_cancel", [this](engine::MenuItem* s) { menuCancelCallback(s); });
    if (ok) ok->setPosition(pw / 2, 0.35f * ph - 64);
    if (cancel) cancel->setPosition(pw / 2, 0.15f * ph - 48);
    engine::ButtonMenu* buttons = engine::ButtonMenu::create({ok, cancel});
    if (buttons) {
        // With the menu at the panel's origin, the positions given to the two buttons count as
        // panel coordinates.
        buttons->setPosition(0, 0);
        board->addChild(buttons, 1, kMenuTag);
    }

    editBox_ = engine::EditBox::create({556, 120}, engine::NineSliceSprite::create("pin_edit.png"));
    // The panel also opens without a box; enteredLevel then stays 0, which is below the first
    // level.
    if (editBox_) {
        editBox_->setPosition(0.5f * pw - 48, 0.6f * ph - 72);
        editBox_->setTextColor(engine::Color::black());
        editBox_->setInputMode(engine::EditBox::InputMode::Numeric);
        editBox_->setReturnKey(engine::EditBox::ReturnKey::Done);
        // Six digits make 999999 the largest entry, which fits easily in an int.
        editBox_->setMaxLength(kMaxDigits);
        editBox_->setDelegate(this);
        board->addChild(editBox_, 1);
    }
    return true;
}

engine::Sprite* PinSelect::panel() const {
    return dynamic_cast<engine::Sprite*>(childByTag(kPanelTag));
}

void PinSelect::textChanged(engine::EditBox& box, const std::string& text) {
    engine::log(engine::LogLevel::Info, "game", "正在输入");
    // The colour is set on every change, in both directions, so deleting a digit turns a red
    // number black again. With 12 as the highest level, 13 is red and 1 is black.
    box.setTextColor(pinEntryTooHigh(text, highestLevel()) ? kRed : engine::Color::black());
}

void PinSelect::editingConfirmed(engine::EditBox& box) {
    engine::log(engine::LogLevel::Info, "game", "输入完成");
    // Typing alone does not reach this field; only a confirmed entry does.
    enteredLevel = pinEnteredNumber(box.text());
}

void PinSelect::menuOkCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(PinMain::kButtonSound);
    // A refused number leaves the panel open and the model untouched, so the player can correct
    // it. The starting value of 0 is refused as well.
    if (!pinEntryOpens(enteredLevel, highestLevel())) return;
    if (auto* title = dynamic_cast<PinMain*>(parent())) {
        if (engine::Node* logo = title->logo()) logo->setVisible(false);
        if (engine::Node* menu = title->menu()) menu->setVisible(false);
    }
    // Only the panel is hidden; the dark layer itself stays until the screen is replaced.
    if (engine::Node* board = panel()) board->setVisible(false);
    // Stored before the game screen is created, so that the level is already in the model when
    // that screen sets itself up.
    model->pinCurrLevel = enteredLevel;
    if (PinGame* game = PinGame::createScene())
        engine::ScreenRunner::instance().replace(
            game, engine::Transition::slideFromBottom(PinMain::kPlaySlideSeconds));
}

void PinSelect::menuCancelCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(PinMain::kButtonSound);
    if (auto* title = dynamic_cast<PinMain*>(parent()))
        if (engine::ButtonMenu* menu = title->menu()) menu->setEnabled(true);
    // Has to come last: it detaches the layer from its parent, which is needed above, and may end
    // the layer's life.
    removeFromParent();
}

}  // namespace pin
