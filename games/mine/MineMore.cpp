/*
 * Builds the settings panel, slides it over the play screen and handles its rows. The panel is a
 * child of the play screen, and the difficulty and statistics pages are in turn children of the
 * panel. While a page is open the panel's own menus are hidden or disabled, so that taps belong to
 * the page. Going back slides the panel out and only then returns control to the play screen,
 * whereas restarting replaces the whole screen.
 */
#include "games/mine/MineMore.h"

#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "games/mine/MineGame.h"
#include "games/mine/MineLevel.h"
#include "games/mine/MineStats.h"
#include "games/mine/MineStyle.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace mine {
namespace {

constexpr engine::Color kPanelColor{230, 230, 230};

// Both states use the same picture, so a press changes nothing by itself; on and off are told
// apart by which of the toggle's two items is showing.
engine::MenuItem* switchItem(const char* frame) {
    return engine::ImageButton::create(engine::Sprite::createFromFrameName(frame),
                                       engine::Sprite::createFromFrameName(frame));
}

}  // namespace

MineMore* MineMore::createLayer() {
    return engine::create<MineMore>();
}

bool MineMore::init() {
    if (!initWithColor(kPanelColor, 255)) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();

    // Starts one screen width to the right and moves back by as much, so it comes to rest at x 0:
    // with W 1080, from 1080 to 0. The children are placed relative to the panel and travel with
    // it.
    setPosition(W, 0);
    begin(engine::Move::by(kMineSlideSeconds, {-W, 0}));

    // titleBar() is given the address of backMenu to fill in; menuBackCallback() and
    // setButtonsForPage() need that menu later.
    if (engine::NineSliceSprite* bar = titleBar(
            visible, "mine_more", [this](engine::MenuItem* s) { menuBackCallback(s); }, &backMenu))
        addChild(bar, 1);

    // The difficulty and statistics rows.
    engine::NineSliceSprite* list = listBlock(W, 2);
    if (list) {
        list->setPosition(W / 2, H - kMineRowHeight / 2 - 264);
        addChild(list);
        const float upper = rowY(2, 0);
        const float lower = rowY(2, 1);
        rowName(list, mineString("mine_difficulty"), upper);
        rowName(list, mineString("mine_stats"), lower);
        // Stays 0 if no arrow can be made, and the difficulty's name then moves right to the plain
        // margin.
        float arrowWidth = 0;
        for (float y : {upper, lower})
            if (engine::Sprite* arrow = rowArrow(W, y)) {
                arrowWidth = arrow->contentSize().width;
                list->addChild(arrow, 2);
            }
        // Kept in a member because MineLevel rewrites this text when another difficulty is chosen.
        // It ends 0.85 of an arrow's width inside the margin, so an arrow 40 wide moves it 34
        // left.
        levelLabel = rowValue(list, levelName(model->mineLevel),
                              W - 0.85f * arrowWidth - kMineRowMargin, upper);
        const engine::Size rowSize{W, kMineRowHeight + 1};
        engine::ImageButton* levelRow = engine::ImageButton::create(
            rowPicture(rowSize, false, false), rowPicture(rowSize, true, true), nullptr,
            [this](engine::MenuItem* s) { menuLevelCallback(s); });
        engine::ImageButton* statsRow = engine::ImageButton::create(
            rowPicture(rowSize, false, false), rowPicture(rowSize, true, true), nullptr,
            [this](engine::MenuItem* s) { menuStatsCallback(s); });
        // Positions are centres. With rows 128 high, the pictures are 129 high and centred at 191
        // and 65, so they overlap by 3 and leave no gap between the rows.
        if (levelRow) levelRow->setPosition(W / 2, kMineRowHeight + 63);
        if (statsRow) statsRow->setPosition(W / 2, kMineRowHeight - 63);
        listMenu = engine::ButtonMenu::create({levelRow, statsRow});
        listMenu->setPosition(0, 0);
        list->addChild(listMenu, 1);
    }

    // The sound switch.
    const float listY = H - kMineRowHeight / 2 - 264;
    if (engine::NineSliceSprite* sound = listBlock(W, 1)) {
        sound->setPosition(W / 2, listY - 264);
        addChild(sound);
        rowName(sound, mineString("mine_sound"), kMineRowHeight / 2);
        engine::ToggleButton* toggle =
            engine::ToggleButton::create({switchItem("mine_on.png"), switchItem("mine_off.png")},
                                         [this](engine::MenuItem* s) { menuSoundCallback(s); });
        if (toggle) {
            // The index follows the order of the items above: 0 is on, 1 is off.
            toggle->setSelectedIndex(model->sound ? 0 : 1);
            // The toggle is placed by its centre, so half its width is added to the margin to line
            // up its right edge.
            toggle->setPosition(W - kMineRowMargin - toggle->contentSize().width / 2,
                                kMineRowHeight / 2);
        }
        soundMenu = engine::ButtonMenu::create({toggle});
        soundMenu->setPosition(0, 0);
        sound->addChild(soundMenu, 1);
    }

    // The restart row, a button that is its own block.
    const engine::Size rowSize{W, kMineRowHeight};
    // The button shows one picture or the other, so the name and arrow are added to both. Each
    // needs its own copies, because a node has a single parent.
    engine::NineSliceSprite* normal = rowPicture(rowSize, false, true);
    engine::NineSliceSprite* pressed = rowPicture(rowSize, true, true);
    for (engine::NineSliceSprite* picture : {normal, pressed}) {
        if (!picture) continue;
        rowName(picture, mineString("mine_restart"), kMineRowHeight / 2);
        if (engine::Sprite* arrow = rowArrow(W, kMineRowHeight / 2)) picture->addChild(arrow, 2);
    }
    engine::ImageButton* restart = engine::ImageButton::create(
        normal, pressed, nullptr, [this](engine::MenuItem* s) { menuReplayCallback(s); });
    if (restart) restart->setPosition(W / 2, listY - 264 - 200);
    replayMenu = engine::ButtonMenu::create({restart});
    replayMenu->setPosition(0, 0);
    addChild(replayMenu, 1);
    return true;
}

// The panel stays on the play screen until the slide ends; the chained call then hands back the
// input and removes it.
void MineMore::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kMineCellSound);
    // One slide out, however often the button is pressed while it runs.
    if (backMenu) backMenu->setEnabled(false);
    const float W = engine::ScreenRunner::instance().visibleSize().width;
    begin(engine::Chain::of(engine::Move::by(kMineSlideSeconds, {W, 0}), engine::Call::of([this] {
                                // parent() must be asked before removeFromParent(), which cuts the
                                // link and may destroy the panel. That is why the removal comes
                                // last.
                                if (auto* game = dynamic_cast<MineGame*>(parent())) {
                                    game->enableInput();
                                    game->clearPaused();
                                }
                                removeFromParent();
                            })));
}

// The back menu is hidden, not just disabled, while a page is open; the other menus stay visible
// behind it. Menus that were not built are skipped.
void MineMore::setButtonsForPage(bool pageOpen) {
    if (backMenu) backMenu->setVisible(!pageOpen);
    for (engine::ButtonMenu* m : {listMenu, replayMenu, soundMenu})
        if (m) m->setEnabled(!pageOpen);
}

void MineMore::openPage(engine::Node* page) {
    shell::GameModel::shareModel()->playEffect(kMineCellSound);
    // Taken away before the page is added, and given back below if there is no page, since nothing
    // would then be there to close and restore them.
    setButtonsForPage(true);
    if (page)
        addChild(page, kPageZOrder);
    else
        setButtonsForPage(false);
}

void MineMore::menuLevelCallback(engine::MenuItem* sender) {
    (void)sender;
    // A new page is built on each press, so its check mark and sliders start from what the model
    // holds at that moment.
    openPage(MineLevel::createLayer());
}

void MineMore::menuStatsCallback(engine::MenuItem* sender) {
    (void)sender;
    openPage(MineStats::createLayer());
}

void MineMore::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    // The click before the switch: heard when the sound goes off, not when it comes on.
    model->playEffect(kMineCellSound);
    // Only the model's flag changes here; init() reads it to set the toggle the next time a panel
    // is built.
    model->sound = !model->sound;
}

void MineMore::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("mine_start.mp3");
    // Replacing the screen takes this panel away with it, so there is no slide out and no
    // enableInput(). If no new game can be made, the current one stays.
    if (MineGame* game = MineGame::createScene()) engine::ScreenRunner::instance().replace(game);
    shell::AdUser::sharedUser()->showIntersAd();
}

}  // namespace mine
