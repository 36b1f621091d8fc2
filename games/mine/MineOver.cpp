/*
 * Shows the result of a finished board as a panel over a dimmed play screen. init() makes only the
 * dimming; mineWin() or mineLost() then builds the panel, its texts and its two buttons. One of
 * the two should be called once per overlay, as each builds a panel of its own. The buttons either
 * replace the whole screen or, after a loss, remove the overlay and give the play screen its input
 * back.
 */
#include "games/mine/MineOver.h"

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/mine/MineGame.h"
#include "games/mine/MineStyle.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace mine {
namespace {

// Texts and buttons are placed in the panel's own coordinates from this size, which makes its
// middle 320, 200.
constexpr engine::Size kPanelSize{640, 400};
constexpr float kTitleSize = 64;
constexpr float kTextSize = 52;
constexpr engine::Color kWinColor{90, 190, 0};
constexpr engine::Color kLostColor{240, 50, 50};

// Returns null without the background picture; if just the label fails, the button is left blank
// but still works.
engine::Sprite* overPicture(const std::string& text) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName("btn_over.png");
    if (!picture) return nullptr;
    if (engine::TextLabel* label = mineLabel(text, kTextSize, kMineDark, {0.5f, 0.5f})) {
        label->setPosition(picture->contentSize().width / 2, picture->contentSize().height / 2);
        picture->addChild(label);
    }
    return picture;
}

engine::ImageButton* overButton(const char* key, engine::MenuItem::Callback callback) {
    const std::string text = mineString(key);
    // The picture is built twice because the normal and pressed states each need their own node,
    // even though they look alike.
    return engine::ImageButton::create(overPicture(text), overPicture(text), nullptr, callback);
}

}  // namespace

MineOver* MineOver::createLayer() {
    return engine::create<MineOver>();
}

bool MineOver::init() {
    // Black at opacity 180 of 255, about 71 percent, so the board stays visible underneath.
    return initWithColor({0, 0, 0}, kDimOpacity);
}

// Leaves overCase null if the picture can't be made; mineWin() and mineLost() test for that before
// adding anything.
void MineOver::buildPanel() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    overCase = engine::NineSliceSprite::create("mine_over.png");
    if (!overCase) return;
    overCase->setPreferredSize(kPanelSize);
    overCase->setPosition(visible.width / 2, visible.height / 2);
    addChild(overCase);
    // Grows to 1.1 and settles back to 1.0, a tenth of a second each. The children scale with the
    // panel, so they can be added after this starts.
    overCase->begin(engine::Chain::of(engine::Scale::to(0.1, 1.1f), engine::Scale::to(0.1, 1.0f)));
}

// Needs overCase to be set, as it adds the menu to it without a check.
void MineOver::buttons(const char* leftKey, engine::MenuItem::Callback left) {
    engine::ImageButton* first = overButton(leftKey, std::move(left));
    engine::ImageButton* second =
        overButton("mine_restart", [this](engine::MenuItem* s) { menuReplayCallback(s); });
    const float middle = kPanelSize.width / 2;
    if (first) {
        const engine::Size size = first->contentSize();
        // Each button stands 20 from the middle line. If it is 240 wide, the centres are at 180
        // and 460 with 40 between the edges. Its centre is one button height above the foot,
        // leaving half a height free below.
        first->setPosition(middle - size.width / 2 - 20, size.height);
    }
    if (second) {
        const engine::Size size = second->contentSize();
        second->setPosition(middle + size.width / 2 + 20, size.height);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create({first, second});
    menu->setPosition(0, 0);
    overCase->addChild(menu, 1);
}

void MineOver::mineWin() {
    buildPanel();
    if (!overCase) return;
    const engine::Vec2 middle{kPanelSize.width / 2, kPanelSize.height / 2};
    if (engine::TextLabel* title =
            mineLabel(mineString("mine_win"), kTitleSize, kWinColor, {0.5f, 0.5f}, true)) {
        title->setPosition(middle.x, middle.y + 108);
        overCase->addChild(title);
    }
    // The time comes from the model, so the winning time must be stored there before mineWin() is
    // called.
    const int32_t seconds = shell::GameModel::shareModel()->mineWinTime;
    if (engine::TextLabel* time =
            mineLabel(mineFormat("mine_cost", {seconds}), kTextSize, kMineDark, {0.5f, 0.5f})) {
        time->setPosition(middle.x, middle.y + 24);
        overCase->addChild(time);
    }
    buttons("mine_back", [this](engine::MenuItem* s) { menuBackCallback(s); });
}

void MineOver::mineLost() {
    buildPanel();
    if (!overCase) return;
    if (engine::TextLabel* title =
            mineLabel(mineString("mine_over"), kTitleSize, kLostColor, {0.5f, 0.5f}, true)) {
        // Lower than the winning title, at 272 instead of 308, because no time line follows it.
        title->setPosition(kPanelSize.width / 2, kPanelSize.height / 2 + 72);
        overCase->addChild(title);
    }
    buttons("mine_cancel", [this](engine::MenuItem* s) { menuCloseCallback(s); });
}

void MineOver::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    // Unlike the play screen's back button, this one leaves the return counter alone.
    shell::GameModel::shareModel()->playEffect("item5.mp3");
    // If the game list can't be made, nothing is replaced and the result stays open.
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void MineOver::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("mine_start.mp3");
    // Replaces the screen as the settings panel's restart does, but without asking for an ad.
    if (MineGame* game = MineGame::createScene()) engine::ScreenRunner::instance().replace(game);
}

void MineOver::menuCloseCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item5.mp3");
    // Done while the overlay still has a parent. Unlike the settings panel's way back, this
    // doesn't call clearPaused().
    if (auto* game = dynamic_cast<MineGame*>(parent())) game->enableInput();
    removeFromParent();
}

}  // namespace mine
