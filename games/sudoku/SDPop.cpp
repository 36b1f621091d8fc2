/*
 * Fills one overlay class as either the pause or the completed panel and carries out its buttons.
 * popPause or popCompleted lays out the children and sets overlayMode, which the home and replay
 * handlers read later to tell the two apart. Settings, times and the current level live in the
 * shared GameModel, so the handlers work by changing it. Replay and next both end in
 * replaceWithSDGame, which expects the wanted level to be in sdCurrLevel already. Closing instead
 * hands control back to the play screen that is the panel's parent.
 */
#include "games/sudoku/SDPop.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/sudoku/SDGame.h"
#include "games/sudoku/rules/SDPlay.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/Language.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"

namespace sudoku {
namespace {

constexpr const char* kFont = "heiti_s.ttf";
constexpr engine::Color kLight{235, 235, 235};
constexpr float kPressedScale = 0.98f;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// Both looks use the same picture, in two sprites so that the pressed one can be shrunk to 0.98 on
// its own. A missing picture gives null, which callers must expect.
engine::ImageButton* panelButton(const char* frame, float scale,
                                 engine::MenuItem::Callback callback) {
    engine::Sprite* up = engine::Sprite::createFromFrameName(frame);
    engine::Sprite* down = engine::Sprite::createFromFrameName(frame);
    if (!up) return nullptr;
    if (down) down->setScale(kPressedScale);
    engine::ImageButton* button =
        engine::ImageButton::create(up, down, nullptr, std::move(callback));
    if (button) button->setScale(scale);
    return button;
}

// The pair's order matters: index 0 is the "on" picture and index 1 the "off" one. The two halves
// get no callback because the toggle itself reports the tap. If either picture is missing there is
// no toggle at all.
engine::ToggleButton* panelToggle(const char* on, const char* off, bool showsOn,
                                  engine::MenuItem::Callback callback) {
    engine::ImageButton* first = panelButton(on, 1, nullptr);
    engine::ImageButton* second = panelButton(off, 1, nullptr);
    if (!first || !second) return nullptr;
    engine::ToggleButton* toggle =
        engine::ToggleButton::create({first, second}, std::move(callback));
    if (toggle) toggle->setSelectedIndex(showsOn ? 0 : 1);
    return toggle;
}

// The width as drawn, with the node's scale applied. Null counts as 0, so the layout sums still
// work when a picture is missing.
float widthOf(const engine::Node* node) {
    return node ? node->contentSize().width * node->scaleX() : 0;
}

engine::Sprite* separator(engine::Node* parent, float x, float y) {
    engine::Sprite* line = engine::Sprite::createFromFrameName("sd_line.png");
    if (!line) return nullptr;
    line->setScale(0.7f);
    line->setPosition(x, y);
    parent->addChild(line);
    return line;
}

// The text for the key must take hours, minutes and seconds in that order.
std::string timeText(const char* key, int seconds) {
    int h = 0, m = 0, s = 0;
    sdClockFields(seconds, h, m, s);
    return engine::formatLocalized(32, shell::Language::getStringByKey(key), {h, m, s});
}

}  // namespace

// The new screen is built completely before the running one is given up, so a level that fails to
// load leaves the player with a working screen.
bool replaceWithSDGame(int previousLevel) {
    if (SDGame* game = SDGame::createScene()) {
        engine::ScreenRunner::instance().replace(game,
                                                 engine::Transition::fade(SDGame::kFadeSeconds));
        return true;
    }
    engine::log(engine::LogLevel::Error, "game",
                "sudoku: the level cannot be set up; staying on this screen");
    // Puts the model back in step with the screen still showing. For a replay the caller passes
    // the current level, and this changes nothing.
    model()->sdCurrLevel = previousLevel;
    return false;
}

SDPop* SDPop::create() {
    return engine::create<SDPop>();
}

bool SDPop::init() {
    return initWithColor({0, 0, 0}, 225);
}

// Looked up from the parent at each call, so it gives null before the panel is added to a play
// screen and after it is removed.
SDGame* SDPop::game() const {
    return dynamic_cast<SDGame*>(parent());
}

void SDPop::addTitle(const char* key, float lineY) {
    engine::TextStyle style{.fontFile = kFont, .fontSize = 72};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* title =
        engine::TextLabel::create(shell::Language::getStringByKey(key), style);
    if (!title) return;
    title->setColor(kLight);
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    // Half the label's height is added to the gap of 64, so a taller title moves up instead of
    // reaching down towards the line.
    title->setPosition(visible.width / 2, lineY + 64 + title->contentSize().height / 2);
    addChild(title);
}

void SDPop::popPause() {
    overlayMode = kModePause;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    separator(this, W / 2, H / 2);
    engine::Sprite* upper = separator(this, W / 2, H / 2 + 224);
    engine::Sprite* lower = separator(this, W / 2, H / 2 - 224);
    // The title follows the upper separator, or the height that line would have had when its
    // picture is missing. The close button does the same with the lower one.
    addTitle("sd_pause", upper ? upper->position().y : H / 2 + 224);

    shell::GameModel* m = model();
    std::vector<engine::MenuItem*> items;
    // Null items are dropped here, so a missing picture costs one button and not the whole menu.
    auto place = [&](engine::MenuItem* item, float x, float y) {
        if (!item) return;
        item->setPosition(x, y);
        items.push_back(item);
    };
    engine::ImageButton* home =
        panelButton("sd_homeItem.png", 0.75f, [this](engine::MenuItem* s) { menuBackCallback(s); });
    // The home button's drawn width sets the spacing of its row. A picture 200 wide is drawn 150
    // wide, which puts home and rate 270 to either side of the replay button in the middle.
    const float w = widthOf(home);
    place(home, W / 2 - 1.8f * w, H / 2 + 110);
    place(panelButton("sd_replayItem.png", 0.75f,
                      [this](engine::MenuItem* s) { menuReplayCallback(s); }),
          W / 2, H / 2 + 110);
    place(panelButton("sd_rateItem.png", 0.75f,
                      [this](engine::MenuItem* s) { menuReviewCallback(s); }),
          W / 2 + 1.8f * w, H / 2 + 110);
    engine::ToggleButton* sound =
        panelToggle("sd_soundItem_on.png", "sd_soundItem_off.png", m->sound,
                    [this](engine::MenuItem* s) { menuSoundCallback(s); });
    // One drawn width to each side of the middle leaves a gap of one toggle width between the two
    // toggles.
    const float toggleWidth = widthOf(sound);
    place(sound, W / 2 - toggleWidth, H / 2 - 118);
    place(panelToggle("sd_markItem_on.png", "sd_markItem_off.png", m->isSDMark,
                      [this](engine::MenuItem* s) { menuMarkCallback(s); }),
          W / 2 + toggleWidth, H / 2 - 118);
    engine::ImageButton* close = panelButton(
        "sd_closeItem.png", 0.8f, [this](engine::MenuItem* s) { menuResumeCallback(s); });
    const float lowerY = lower ? lower->position().y : H / 2 - 224;
    // The distance below the line grows with the button: a picture 200 wide is drawn 160 wide, and
    // its centre sits 64 + 36 = 100 under the line.
    place(close, W / 2, lowerY - (0.4f * widthOf(close) + 36));

    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    if (!menu) return;
    menu->setPosition(0, 0);
    menu->setColor(kLight);
    addChild(menu, 1, "popMenu");
}

// Takes both times from the model, so the finished game's time and any new best must be stored
// there before this is called.
void SDPop::popCompleted() {
    overlayMode = kModeCompleted;
    shell::GameModel* m = model();
    m->playEffect("num_won.mp3");
    shell::AdUser::sharedUser()->showIntersAd();
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float lowerY = H / 2 - 120;
    const float upperY = H / 2 + 168;
    separator(this, W / 2, lowerY);
    separator(this, W / 2, upperY);
    if (engine::Sprite* cup = engine::Sprite::createFromFrameName("sd_cup.png")) {
        cup->setScale(0.65f);
        cup->setPosition(W / 2, upperY - 112);
        addChild(cup);
    }
    addTitle("sd_win", upperY);

    engine::TextStyle style{.fontFile = kFont, .fontSize = 42, .lineHeight = 64};
    style.align = engine::TextAlign::Center;
    // Measured from a fixed sample at the title's font size, so the height of the time labels does
    // not depend on the translated title. A measure of 80 puts them 40 + 72 = 112 above the lower
    // line.
    const float titleHeight =
        engine::TextLabel::measure("Ag", {.fontFile = kFont, .fontSize = 72}).height;
    // Clamped because it indexes the table of best times.
    const int level = clampSDLevel(m->sdCurrLevel);
    const std::pair<const char*, int> shown[] = {{"sd_current", m->sdElapsed},
                                                 {"sd_best", m->sdTime[level]}};
    for (int i = 0; i < 2; ++i) {
        engine::TextLabel* label =
            engine::TextLabel::create(timeText(shown[i].first, shown[i].second), style);
        if (!label) continue;
        label->setColor(kLight);
        // The first entry, this game's time, goes left of the middle and the best time goes right.
        label->setPosition(W / 2 + (i == 0 ? -240.0f : 240.0f), lowerY + titleHeight / 2 + 72);
        addChild(label);
    }

    std::vector<engine::MenuItem*> items;
    engine::ImageButton* home =
        panelButton("sd_homeItem.png", 0.75f, [this](engine::MenuItem* s) { menuBackCallback(s); });
    // The three buttons share one height, taken from the home button: drawn 150 wide, it gives 60
    // + 64 = 124 below the lower line.
    const float y = lowerY - (0.4f * widthOf(home) + 64);
    auto place = [&](engine::MenuItem* item, float x) {
        if (!item) return;
        item->setPosition(x, y);
        items.push_back(item);
    };
    place(home, W / 4);
    place(panelButton("sd_replayItem.png", 0.75f,
                      [this](engine::MenuItem* s) { menuReplayCallback(s); }),
          W / 2);
    place(
        panelButton("sd_nextItem.png", 0.75f, [this](engine::MenuItem* s) { menuNextCallback(s); }),
        3 * W / 4);
    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    if (!menu) return;
    menu->setPosition(0, 0);
    menu->setColor(kLight);
    addChild(menu, 1, "popMenu");
}

void SDPop::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    // Only leaving from the pause panel counts as a return; leaving after a solved level does not.
    // The count goes up before the list screen is made, so it stands even if that fails.
    if (overlayMode == kModePause) m->returnCount += 1;
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void SDPop::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("item2.mp3");
    // The completed panel already asked for an ad when it opened, so only a replay from the pause
    // panel asks here.
    if (overlayMode == kModePause) shell::AdUser::sharedUser()->showIntersAd();
    replaceWithSDGame(model()->sdCurrLevel);
}

void SDPop::menuReviewCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("item2.mp3");
    shell::AdUser::sharedUser()->openURL(shell::config::kStorePage);
}

void SDPop::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    // The effect is requested before the flip, while the old sound setting still holds.
    m->playEffect("item2.mp3");
    m->sound = !m->sound;
}

void SDPop::menuMarkCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    m->isSDMark = !m->isSDMark;
}

void SDPop::menuResumeCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("item2.mp3");
    // Play resumes before the panel is removed, because game() goes through the parent and would
    // find nothing afterwards.
    if (SDGame* beneath = game()) beneath->resumePlay();
    removeFromParent();
}

void SDPop::menuNextCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* m = model();
    m->playEffect("item2.mp3");
    const int previous = m->sdCurrLevel;
    // The next level is written first because the new play screen reads it from the model. The old
    // one is kept so that a failed set-up can restore it, and a later replay then still means the
    // level just solved.
    m->sdCurrLevel = nextSDLevel(previous);
    replaceWithSDGame(previous);
}

}  // namespace sudoku
