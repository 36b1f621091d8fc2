/*
 * Builds the settings panel and writes each choice straight to the shared `GameModel`, so there is
 * nothing to confirm or cancel on closing. Each row is a group of toggles: a tap plays the click,
 * stores the value and calls `choose` to mark one button and unmark its neighbours. `init` marks
 * the stored options through the same `choose`. A theme tap also swaps the pictures of the
 * first-player row. Closing enables the title screen's menu, which was disabled when the panel
 * opened.
 */
#include "games/four/FourOptions.h"

#include <string>

#include "engine/system/Format.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/four/FourMain.h"
#include "games/four/FourPanel.h"
#include "games/four/FourPictures.h"
#include "shell/GameModel.h"

namespace four {
namespace {

// The normal and pressed states use the same frame, so a press does not change the picture; the
// toggle's index shows the choice instead.
engine::ImageButton* picture(const std::string& frame) {
    return engine::ImageButton::create(framePicture(frame), framePicture(frame));
}

// A toggle of the chosen picture ("_s", index 0) and the plain one (index 1).
engine::ToggleButton* toggle(const std::string& name, engine::MenuItem::Callback callback,
                             engine::ImageButton** plainOut = nullptr,
                             engine::ImageButton** chosenOut = nullptr) {
    engine::ImageButton* chosen = picture(name + "_s.png");
    engine::ImageButton* plain = picture(name + ".png");
    // These pointers let `showFirstPlayerTheme` reach the pictures inside the toggle later;
    // callers that never swap pictures leave them out.
    if (plainOut) *plainOut = plain;
    if (chosenOut) *chosenOut = chosen;
    engine::ToggleButton* button =
        engine::ToggleButton::create({chosen, plain}, std::move(callback));
    if (button) button->setScale(kPanelItemScale);
    return button;
}

// A null button is kept out of `items`, so the menu is not handed one. Its field stays null, which
// `choose` allows for.
void place(engine::ToggleButton* button, float x, float y, std::vector<engine::MenuItem*>& items) {
    if (!button) return;
    button->setPosition(x, y);
    items.push_back(button);
}

}  // namespace

FourOptions* FourOptions::createLayer() {
    return engine::create<FourOptions>();
}

bool FourOptions::init() {
    if (!initWithColor({0, 0, 0}, kBackdropOpacity)) return false;
    shell::GameModel* model = shell::GameModel::shareModel();
    engine::Sprite* panel = addPanel(this);
    const float titleY = addTitle(panel, "four_options.png");
    const engine::Size size = panel->contentSize();

    std::vector<engine::MenuItem*> items;
    engine::ImageButton* close = engine::ImageButton::create(
        framePicture("four_closeItem.png"), framePicture("four_closeItem.png"), nullptr,
        [this](engine::MenuItem* s) { menuCloseCallback(s); });
    if (close) {
        close->setPosition(size.width - close->contentSize().width - 16, titleY);
        items.push_back(close);
    }

    // The captions.
    const float themeY = titleY - 164;
    // Measured down from `titleY`, the theme row is at 164, sound at 302, the difficulty caption
    // at 440 with its buttons at 552, and the first-player caption at 690 with its buttons at 802
    // to 804.
    const float soundY = themeY - 138;
    const float difficultyY = soundY - 138;
    const float firstY = soundY - 388;
    const float centreX = size.width / 2;
    struct Caption {
        const char* frame;
        float x, y;
    };
    for (const Caption& c :
         {Caption{"four_theme.png", 276, themeY}, Caption{"four_sound.png", 276, soundY},
          Caption{"four_difficulty.png", centreX, difficultyY},
          Caption{"four_first.png", centreX, firstY}}) {
        engine::Sprite* caption = framePicture(c.frame);
        caption->setScale(kPanelItemScale);
        caption->setPosition(c.x, c.y);
        panel->addChild(caption);
    }

    // The two options of the theme and sound rows stand 32 and 260 right of the centre, beside
    // their captions at x 276.
    const float left = centreX + 32;
    themeButton1 =
        toggle("four_themeItem1", [this](engine::MenuItem* s) { menuTheme1Callback(s); });
    themeButton2 =
        toggle("four_themeItem2", [this](engine::MenuItem* s) { menuTheme2Callback(s); });
    place(themeButton1, left, themeY, items);
    place(themeButton2, left + 228, themeY, items);
    soundOnButton = toggle("four_onItem", [this](engine::MenuItem* s) { menuSoundOnCallback(s); });
    soundOffButton =
        toggle("four_offItem", [this](engine::MenuItem* s) { menuSoundOffCallback(s); });
    place(soundOnButton, left, soundY, items);
    place(soundOffButton, left + 228, soundY, items);
    easyButton = toggle("four_easyItem", [this](engine::MenuItem* s) { menuEasyCallback(s); });
    mediumButton = toggle("four_medItem", [this](engine::MenuItem* s) { menuMedCallback(s); });
    hardButton = toggle("four_hardItem", [this](engine::MenuItem* s) { menuHardCallback(s); });
    place(mediumButton, centreX, difficultyY - 112, items);
    place(easyButton, centreX - 228, difficultyY - 112, items);
    place(hardButton, centreX + 228, difficultyY - 112, items);
    // A stored theme other than 1 counts as 0, so the frame names built from it end in 0 or 1 and
    // nothing else.
    const int theme = model->fourTheme == 1 ? 1 : 0;
    const auto themed = [theme](const char* pattern) {
        return engine::formatBounded(32, pattern, theme);
    };
    // Theme 1 gives `four_blueItem1`, to which `toggle` adds `_s.png` and `.png`. These must stay
    // the same names that `showFirstPlayerTheme` builds, or a theme tap would ask for other frames
    // than opening the panel does.
    blueButton = toggle(
        themed("four_blueItem%d"), [this](engine::MenuItem* s) { menuBlueFirstCallback(s); },
        &blueItem, &blueChosenItem);
    redButton = toggle(
        themed("four_redItem%d"), [this](engine::MenuItem* s) { menuRedFirstCallback(s); },
        &redItem, &redChosenItem);
    bothButton = toggle(
        themed("four_bothItem%d"), [this](engine::MenuItem* s) { menuBothFirstCallback(s); },
        &bothItem, &bothChosenItem);
    place(redButton, centreX, firstY - 112, items);
    place(blueButton, centreX - 228, firstY - 114, items);
    place(bothButton, centreX + 228, firstY - 114, items);

    // The menu sits at the panel's origin, so item positions worked out from the panel's size hold
    // unchanged inside it.
    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kMenuName);

    // The chosen option of each row from the model.
    choose({themeButton1, themeButton2}, theme == 0 ? themeButton1 : themeButton2);
    choose({soundOnButton, soundOffButton}, model->sound ? soundOnButton : soundOffButton);
    // Values not tested for fall to the last button: a level of 0 would show as hard, and the
    // model keeps that 0 until a difficulty is tapped. The first-player row below falls back to
    // "both" in the same way.
    choose({easyButton, mediumButton, hardButton}, model->fourLevel == 1   ? easyButton
                                                   : model->fourLevel == 2 ? mediumButton
                                                                           : hardButton);
    choose({blueButton, redButton, bothButton}, model->fourFirst == 1   ? blueButton
                                                : model->fourFirst == 2 ? redButton
                                                                        : bothButton);
    return true;
}

// Sets the index of each button in the row, the tapped one included. Whatever state the tap left
// it in is overridden, so tapping the option already chosen keeps it chosen.
void FourOptions::choose(std::initializer_list<engine::ToggleButton*> row,
                         engine::ToggleButton* chosen) {
    for (engine::ToggleButton* button : row)
        if (button) button->setSelectedIndex(button == chosen ? 0 : 1);
}

void FourOptions::playButtonSound() {
    shell::GameModel::shareModel()->playEffect("item2.mp3");
}

// Swaps pictures inside the existing toggles, which keep their index and callback. The plain and
// the chosen picture both change, because a later `choose` can bring up either.
void FourOptions::showFirstPlayerTheme(int theme) {
    const struct {
        engine::ImageButton* item;
        const char* pattern;
    } pictures[] = {{blueItem, "four_blueItem%d.png"}, {blueChosenItem, "four_blueItem%d_s.png"},
                    {redItem, "four_redItem%d.png"},   {redChosenItem, "four_redItem%d_s.png"},
                    {bothItem, "four_bothItem%d.png"}, {bothChosenItem, "four_bothItem%d_s.png"}};
    for (const auto& p : pictures) {
        if (!p.item) continue;
        const std::string frame = engine::formatBounded(32, p.pattern, theme);
        // Both states need the new frame; with only one changed, the old theme would show up or
        // vanish during a press.
        p.item->setNormalPicture(framePicture(frame));
        p.item->setPressedPicture(framePicture(frame));
    }
}

void FourOptions::menuTheme1Callback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel::shareModel()->fourTheme = 0;
    choose({themeButton1, themeButton2}, themeButton1);
    showFirstPlayerTheme(0);
}

void FourOptions::menuTheme2Callback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel::shareModel()->fourTheme = 1;
    choose({themeButton1, themeButton2}, themeButton2);
    showFirstPlayerTheme(1);
}

void FourOptions::menuSoundOnCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel::shareModel()->sound = true;
    choose({soundOnButton, soundOffButton}, soundOnButton);
}

void FourOptions::menuSoundOffCallback(engine::MenuItem* sender) {
    (void)sender;
    // The click is requested before the flag changes, so a tap that turns sound off asks for it
    // while `sound` is still true.
    playButtonSound();
    shell::GameModel::shareModel()->sound = false;
    choose({soundOnButton, soundOffButton}, soundOffButton);
}

void FourOptions::menuEasyCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel::shareModel()->fourLevel = 1;
    choose({easyButton, mediumButton, hardButton}, easyButton);
}

void FourOptions::menuMedCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel::shareModel()->fourLevel = 2;
    choose({easyButton, mediumButton, hardButton}, mediumButton);
}

void FourOptions::menuHardCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel::shareModel()->fourLevel = 3;
    choose({easyButton, mediumButton, hardButton}, hardButton);
}

void FourOptions::menuBlueFirstCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel* model = shell::GameModel::shareModel();
    model->fourFirst = 1;
    // Written along with the setting because `FourMain::init`, which derives the starting player
    // from it, has already run for this title screen. Without this line the choice would not reach
    // the next game started from here.
    model->fourStartPlayer = 1;
    choose({blueButton, redButton, bothButton}, blueButton);
}

void FourOptions::menuRedFirstCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel* model = shell::GameModel::shareModel();
    model->fourFirst = 2;
    model->fourStartPlayer = 2;
    choose({blueButton, redButton, bothButton}, redButton);
}

void FourOptions::menuBothFirstCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    shell::GameModel* model = shell::GameModel::shareModel();
    model->fourFirst = 3;
    // Player 1 starts the next game, as with the blue choice. The stored 3 is what tells the two
    // apart, also when the panel is opened again.
    model->fourStartPlayer = 1;
    choose({blueButton, redButton, bothButton}, bothButton);
}

void FourOptions::menuCloseCallback(engine::MenuItem* sender) {
    (void)sender;
    playButtonSound();
    // Comes before the removal, while `parent()` still leads to the title screen. Under a parent
    // of another type the panel simply closes.
    if (auto* title = dynamic_cast<FourMain*>(parent()))
        if (auto* menu = dynamic_cast<engine::ButtonMenu*>(title->childByName(FourMain::kMenuName)))
            menu->setEnabled(true);
    // Has to stay last: leaving the parent may free the panel, so no member may be used after it.
    removeFromParent();
}

}  // namespace four
