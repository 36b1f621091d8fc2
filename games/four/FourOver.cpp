/*
 * Builds the result overlay in one pass: init() reads the mode, the result and the theme from the
 * shared model, then hangs the title, a ground picture with the disc or the figures, and the
 * buttons on one panel. It only reads the totals, so the ended game must be booked in the model
 * before the overlay is created, or the total shown lacks it. Both buttons leave through the
 * functions shared with the pause overlay, startNextGame() and showFourTitle().
 */
#include "games/four/FourOver.h"

#include <string>

#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "games/four/FourPanel.h"
#include "games/four/FourPause.h"
#include "games/four/FourPictures.h"
#include "games/four/FourTotalsInModel.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace four {
namespace {

constexpr engine::Color kFigureColour{240, 232, 0};
constexpr float kWinnerDiscScale = 1.6f;

}  // namespace

FourOver* FourOver::createLayer() {
    return engine::create<FourOver>();
}

bool FourOver::init() {
    if (!initWithColor({0, 0, 0}, kBackdropOpacity)) return false;
    shell::GameModel* model = shell::GameModel::shareModel();
    const bool onePlayer = model->isFourOnePlayer;
    // A damaged result shows as a draw rather than asking for a picture that is not there.
    const int result = model->fourResult >= 1 && model->fourResult <= 3 ? model->fourResult : 3;

    engine::Sprite* panel = addPanel(this);
    // The name carries the mode and the result: a game lost to the computer gives
    // "four_win1_2.png". The y that comes back is in panel coordinates, and the ground picture
    // below is placed from it.
    const float titleY =
        addTitle(panel, engine::formatBounded(32, "four_win%d_%d.png", onePlayer ? 1 : 0, result));
    const engine::Size size = panel->contentSize();
    engine::Sprite* ground = framePicture("four_overground.png");
    const engine::Size groundSize = ground->contentSize();
    ground->setPosition(size.width / 2, titleY - groundSize.height - 8);
    panel->addChild(ground);

    if (!onePlayer) {
        // A draw plays the losing sound and still asks for a disc picture: theme 0 with result 3
        // gives "four_chess03.png".
        model->playEffect(result == 3 ? "four_lose.mp3" : "four_win.mp3");
        engine::Sprite* disc = framePicture(discFrame(model->fourTheme, result));
        disc->setPosition(groundSize.width / 2, groundSize.height / 2);
        disc->setScale(kWinnerDiscScale);
        ground->addChild(disc);
    } else {
        // Both tables are indexed by result - 1 and must keep the same order: 1 is won, 2 lost, 3
        // drawn. The range check on the result keeps the index within 0 to 2.
        static constexpr int kPoints[] = {3, 0, 1};
        static constexpr const char* kSounds[] = {"num_won.mp3", "four_lose.mp3", "four_tie.mp3"};
        points = kPoints[result - 1];
        model->playEffect(kSounds[result - 1]);
        engine::Sprite* caption = framePicture("four_overInfo.png");
        caption->setScale(kPanelItemScale);
        const engine::Vec2 at{groundSize.width / 2 - 96, groundSize.height / 2};
        caption->setPosition(at);
        ground->addChild(caption);
        engine::TextStyle style{.fontFile = "arial.ttf", .fontSize = 72, .lineHeight = 114};
        style.align = engine::TextAlign::Center;
        const std::string text = engine::formatBounded(32, "%d\n%d", points, totalPoints(*model));
        if (engine::TextLabel* figures = engine::TextLabel::create(text, style)) {
            figures->setColor(kFigureColour);
            // The content size leaves out the scale, hence the factor: a caption 200 wide shows
            // 170 wide, which puts the figures 85 + 16 = 101 to the right of its position.
            const float captionWidth = caption->contentSize().width * kPanelItemScale;
            figures->setPosition(at.x + captionWidth / 2 + 16, at.y - 16);
            ground->addChild(figures);
        }
    }

    std::vector<engine::MenuItem*> items;
    engine::ImageButton* main =
        panelButton("four_mainItem.png", [this](engine::MenuItem* s) { menuBackCallback(s); });
    // The new-game button is placed from the height of this one, so without the main button
    // neither is added and the menu stays empty.
    if (main) {
        const float mainY = main->contentSize().height / 2 + 56;
        main->setPosition(size.width / 2, mainY);
        items.push_back(main);
        if (auto* again = panelButton("four_newItem.png",
                                      [this](engine::MenuItem* s) { menuReplayCallback(s); })) {
            again->setPosition(size.width / 2, mainY + main->contentSize().height - 8);
            items.push_back(again);
        }
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kMenuName);

    shell::AdUser::sharedUser()->showIntersAd();
    return true;
}

void FourOver::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    startNextGame(false);
}

void FourOver::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    showFourTitle();
}

}  // namespace four
