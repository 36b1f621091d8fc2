/*
 * Builds and runs the pop-up that offers one item for a rewarded ad. `create` calls `build`, which
 * reads the item from the model's `dotRewardKind`, so the opener must set that before calling.
 * `build` drops a stretched panel in from above and hangs the texts, the picture and both buttons
 * on it. Either button ends in `close`, which tells the game the offer is over and takes the layer
 * off the screen; the get button then asks for the ad. Nothing here adds the item.
 */
#include "games/dot/DotReward.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/dot/DotGame.h"
#include "games/dot/rules/DotPlay.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace dot {
namespace {

constexpr engine::Color kBackdrop{50, 50, 50};
constexpr engine::Color kDark{80, 80, 80};
constexpr engine::Color kGet{120, 195, 150};
constexpr engine::Color kGetPressed{80, 160, 115};
constexpr engine::Color kPressedGrey{180, 180, 180};

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// Makes a centred label. Captions asked for at size 80 are shrunk by their callers with
// `setScale`, so the title shows at 72, the get caption at 52 and the tip at 40.
engine::TextLabel* text(const std::string& value, float size, const char* font = "heiti_s.ttf") {
    engine::TextStyle style{.fontFile = font, .fontSize = size};
    style.align = engine::TextAlign::Center;
    return engine::TextLabel::create(value, style);
}

// One state of the get button. Plate, video icon and caption are siblings under a plain node, so
// the colour is set on the plate alone. Only a missing plate gives null; a missing icon or caption
// is left out. It is called once per button state, since a node can hang under just one parent.
engine::Node* getPicture(engine::Color colour) {
    engine::Sprite* plate = engine::Sprite::createFromFrameName("dot_windowItem.png");
    if (!plate) return nullptr;
    plate->setColor(colour);
    const engine::Size size = plate->contentSize();
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(size);
    plate->setPosition(size.width / 2, size.height / 2);
    holder->addChild(plate);
    if (engine::Sprite* video = engine::Sprite::createFromFrameName("dot_video.png")) {
        video->setPosition(size.width - 60, size.height / 2);
        holder->addChild(video);
    }
    if (engine::TextLabel* label = text(shell::Language::getStringByKey("dot_reward_get"), 80)) {
        label->setScale(0.65f);
        // The caption sits 24 left of the centre, which leaves room for the video icon at the
        // right end.
        label->setPosition(size.width / 2 - 24, size.height / 2);
        holder->addChild(label);
    }
    return holder;
}

}  // namespace

// Returns null when the layer or its panel cannot be made, so the opener has to check before
// adding it.
DotReward* DotReward::create(DotGame* game) {
    DotReward* offer = engine::create<DotReward>();
    if (offer && !offer->build(game)) return nullptr;
    return offer;
}

// Fails only on the base layer or the panel frame; every other piece is skipped if it cannot be
// made, and the panel opens without it.
bool DotReward::build(DotGame* game) {
    if (!initWithColor(kBackdrop, 120)) return false;
    game_ = game;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    engine::NineSliceSprite* panel = engine::NineSliceSprite::create("dot_window.png");
    if (!panel) return false;
    const engine::Size own = panel->contentSize();
    // The panel is stretched to 90% of its frame's width and 85% of its height. All places below
    // are counted in this new size from the panel's lower left corner, so `ph - 82` is 82 under
    // the top edge.
    const float pw = own.width * 0.9f;
    const float ph = own.height * 0.85f;
    panel->setContentSize({pw, ph});
    // Starts half a panel height above the middle, drops to 16 below it, springs to 12 above and
    // settles in the middle after 0.35 seconds.
    panel->setPosition(W / 2, H / 2 + ph / 2);
    addChild(panel);
    panel->begin(engine::Chain::of(engine::Move::to(0.15, {W / 2, H / 2 - 16}),
                                   engine::Move::to(0.1, {W / 2, H / 2 + 12}),
                                   engine::Move::to(0.1, {W / 2, H / 2})));

    // Read once: a later change of the model's kind does not alter a panel that is already open.
    const int kind = model()->dotRewardKind;
    const char* title = kind == kRewardErase     ? "dot_erse"
                        : kind == kRewardShuffle ? "dot_shuffle"
                        : kind == kRewardArrow   ? "dot_arrow"
                                                 : nullptr;
    // Picture and amount fall back to the arrow's for an unknown kind, but the null `title` then
    // keeps both from being drawn and leaves a blank heading.
    const char* picture = kind == kRewardErase     ? "dot_erseItem1.png"
                          : kind == kRewardShuffle ? "dot_shuffleItem1.png"
                                                   : "dot_arrowItem1.png";
    const char* amount = kind == kRewardErase ? "+3" : kind == kRewardShuffle ? "+5" : "+1";
    if (engine::TextLabel* label = text(title ? shell::Language::getStringByKey(title) : " ", 80)) {
        label->setScale(0.9f);
        label->setColor(kDark);
        label->setPosition(pw / 2, ph - 82);
        panel->addChild(label, 2);
    }
    if (title) {
        if (engine::Sprite* item = engine::Sprite::createFromFrameName(picture)) {
            item->setScale(1.25f);
            const engine::Vec2 at{pw / 2, ph / 2 + 88};
            item->setPosition(at);
            panel->addChild(item, 2);
            if (engine::Sprite* holder = engine::Sprite::createFromFrameName("dot_addCase.png")) {
                // The item is drawn at 1.25, so 0.625 of its own height reaches from its centre to
                // its lower edge. The amount's holder is centred 12 above that edge: with a height
                // of 200 it stands 125 - 12 = 113 under the item's centre.
                holder->setPosition(at.x, at.y - 0.625f * item->contentSize().height + 12);
                panel->addChild(holder, 5);
                if (engine::TextLabel* plus = text(amount, 44, "arial.ttf")) {
                    plus->setColor(kDark);
                    const engine::Size size = holder->contentSize();
                    plus->setPosition(size.width / 2, size.height / 2);
                    holder->addChild(plus);
                }
            }
        }
    }
    if (engine::TextLabel* tip = text(shell::Language::getStringByKey("dot_reward_tips"), 80)) {
        tip->setScale(0.5f);
        tip->setColor(kDark);
        tip->setPosition(pw / 2, 320);
        panel->addChild(tip, 2);
    }
    std::vector<engine::MenuItem*> buttons;
    engine::ImageButton* get = engine::ImageButton::create(
        getPicture(kGet), getPicture(kGetPressed), nullptr, [this](engine::MenuItem*) {
            // `close` may free this layer, so what follows it must not touch a member; the ad call
            // goes through the shared object only. The model's `dotRewardKind` is left as it is.
            model()->playEffect("dot_button.mp3");
            close();
            shell::AdUser::sharedUser()->showRewardedAd();
        });
    if (get) {
        get->setTag(kGetTag);
        get->setPosition(pw / 2 + 98, get->contentSize().height / 2 + 42);
        buttons.push_back(get);
    }
    engine::Sprite* closed = engine::Sprite::createFromFrameName("dot_close.png");
    // A second sprite of the same frame, because the pressed state needs its own grey tint.
    engine::Sprite* closedPressed = engine::Sprite::createFromFrameName("dot_close.png");
    if (closedPressed) closedPressed->setColor(kPressedGrey);
    engine::ImageButton* closeButton =
        engine::ImageButton::create(closed, closedPressed, nullptr, [this](engine::MenuItem*) {
            model()->playEffect("dot_button.mp3");
            close();
        });
    if (closeButton) {
        closeButton->setTag(kCloseTag);
        closeButton->setPosition(98, 98);
        buttons.push_back(closeButton);
    }
    if (engine::ButtonMenu* menu = engine::ButtonMenu::create(buttons)) {
        // With the menu at the panel's origin, the button places above count as panel coordinates.
        menu->setPosition(0, 0);
        panel->addChild(menu, 2);
    }
    return true;
}

// The game is told first, while the pointer still holds. Clearing it keeps a second call from
// reporting twice, and the removal comes last because it may free this object.
void DotReward::close() {
    if (game_) game_->offerClosed();
    game_ = nullptr;
    removeFromParent();
}

}  // namespace dot
