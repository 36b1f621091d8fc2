/*
 * Builds the level list in two batches, so the slide-in starts with at most 40 rows. init parks
 * the layer one screen width to the right, fills the container with the rows near the highest open
 * level and starts the slide; the last step of that chain adds the rest through addOtherLevel.
 * Both batches go through addRow, which files each row in rows_ under its level. The back button
 * slides the layer out again before play resumes.
 */
#include "games/sudoku/SDLevel.h"

#include "data/SudokuLevels.h"
#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"
#include "games/sudoku/SDGame.h"
#include "games/sudoku/SDSprite.h"
#include "games/sudoku/rules/SDLevelList.h"
#include "games/sudoku/rules/SDPlay.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace sudoku {
namespace {

constexpr engine::Color kBarText{50, 50, 50};
constexpr engine::Color kHighest{180, 180, 180};

}  // namespace

SDLevel* SDLevel::create() {
    return engine::create<SDLevel>();
}

bool SDLevel::init() {
    if (!initWithColor({230, 230, 230}, 255)) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    setPosition(W, 0);
    // The saved value is clamped first because it selects the batch and indexes rows_. An open
    // level of 50 builds rows 30 to 69 now and leaves 0 to 29 and 70 to 199 for later.
    const int open = clampSDOpenLevel(shell::GameModel::shareModel()->sdLevel);
    firstRow = sdFirstRow(open);
    endRow = sdEndRow(open);
    container_ = engine::Layer::create();
    // The full height is set before any row exists, so row positions and the opening offset hold
    // while the later rows are still absent.
    container_->setContentSize({W, kSDListHeight});

    if (engine::NineSliceSprite* bar = engine::NineSliceSprite::create("sd_levelBar.png")) {
        bar->setPreferredSize({W, kSDListBar});
        bar->setPosition(W / 2, H - kSDListBar / 2);
        engine::Sprite* up = engine::Sprite::createFromFrameName("sd_back1.png");
        engine::Sprite* down = engine::Sprite::createFromFrameName("sd_back2.png");
        if (up) {
            engine::ImageButton* back = engine::ImageButton::create(
                up, down, nullptr, [this](engine::MenuItem* s) { menuBackCallback(s); });
            back->setColor(kBarText);
            back->setPosition(back->contentSize().width / 2, 64);
            engine::ButtonMenu* menu = engine::ButtonMenu::create({back});
            menu->setPosition(0, 0);
            bar->addChild(menu, 1);
        }
        engine::TextStyle style{.fontFile = "heiti_s.ttf", .fontSize = 58, .bold = true};
        style.align = engine::TextAlign::Center;
        if (engine::TextLabel* title =
                engine::TextLabel::create(shell::Language::getStringByKey("sd_select"), style)) {
            title->setColor(kBarText);
            title->setPosition(W / 2, kSDListBar / 2);
            bar->addChild(title);
        }
        addChild(bar, 2);
    }

    // Moves from x = W to 0; with the wait, the other rows come 0.4 seconds after the start.
    begin(engine::Chain::of(engine::Move::by(kSlideSeconds, {-W, 0}), engine::Wait::of(0.2),
                            engine::Call::of([this, visible] { addOtherLevel(visible); })));

    for (int i = firstRow; i < endRow; ++i) addRow(i, W);
    // The bound keeps an open level of kSDLevels from indexing past the rows, and the null test
    // covers a row that could not be made.
    if (open < kSDLevels && rows_[open]) rows_[open]->setColor(kHighest);

    scrollView_ = engine::ScrollView::create({W, H - kSDListBar}, container_);
    scrollView_->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView_->setTouchEnabled(true);
    scrollView_->setPosition(0, 0);
    addChild(scrollView_, 1);
    scrollView_->setContentOffset({0, sdStartOffset(open, H - kSDListBar)});
    return true;
}

void SDLevel::addRow(int level, float width) {
    // A level that already has a row is left alone, so overlapping ranges cannot stack two rows.
    if (level < 0 || level >= kSDLevels || rows_[level]) return;
    SDSprite* row = SDSprite::createSprite(level);
    if (!row) return;
    row->setPosition(width / 2, sdRowY(level));
    container_->addChild(row);
    rows_[level] = row;
}

void SDLevel::addOtherLevel(engine::Size visibleSize) {
    for (int i = 0; i < firstRow; ++i) addRow(i, visibleSize.width);
    for (int i = endRow; i < kSDLevels; ++i) addRow(i, visibleSize.width);
}

void SDLevel::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item2.mp3");
    const float W = engine::ScreenRunner::instance().visibleSize().width;
    // Play resumes only after the slide out. resumePlay must come before removeFromParent, since
    // the game is found through parent().
    begin(engine::Chain::of(engine::Move::by(kSlideSeconds, {W, 0}), engine::Call::of([this] {
                                if (SDGame* game = dynamic_cast<SDGame*>(parent()))
                                    game->resumePlay();
                                removeFromParent();
                            })));
}

}  // namespace sudoku
