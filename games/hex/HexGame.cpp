/*
 * Builds the hexagon game's screen and ties its sprites to the rules object in play_ and to the
 * values kept in the shared model. A start either deals a new game or rebuilds the kept one, and
 * each piece put in the trough is written to the model as it is shown. Pieces carry a flag saying
 * whether they fit the grid, and the game ends when no waiting piece has it set. Points still
 * being counted up are settled before a save and on leaving the screen.
 */
#include "games/hex/HexGame.h"

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/hex/HexKeeper.h"
#include "games/hex/HexLayout.h"
#include "games/hex/HexOver.h"
#include "games/hex/rules/HexScoreText.h"
#include "shell/FrameButton.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"
#include "shell/TouchListening.h"

namespace hex {
namespace {

constexpr engine::Color kBackground{35, 33, 33};
constexpr const char* kButtonSound = "item2.mp3";
constexpr const char* kScoreFont = "arial.ttf";
constexpr float kScoreFontSize = 100;
constexpr float kHighScale = 0.4f;
constexpr float kHighRowFactor = 0.75f;
constexpr int kMenuZOrder = 1;

}  // namespace

// These three calls pass the rules' requests for numbers, seeding and time on to the engine; the
// game hands this object to the rules both when dealing and when resuming.
int32_t HexPlatformRandom::rand() {
    return engine::random::rand();
}
void HexPlatformRandom::srand(uint32_t seed) {
    engine::random::srand(seed);
}
int64_t HexPlatformRandom::time() {
    return engine::Clock::instance().time();
}

HexGame* HexGame::createScene() {
    return engine::create<HexGame>();
}

HexGame::~HexGame() = default;

// The order matters. The menu takes its height from the score label, and the trough takes its
// height from the hexagon size that createBoard records, so both must exist before startGame
// places pieces.
bool HexGame::init() {
    if (!engine::Screen::init()) return false;
    engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    // Kept as a member because the cell and slot positions are worked out again later, outside
    // init.
    visible_ = visible;
    shell::GameModel* model = shell::GameModel::shareModel();

    if (engine::ColorLayer* back = engine::ColorLayer::create(kBackground, 255)) addChild(back);
    buildScoreRow(visible);
    buildMenu(visible);
    createBoard(visible);
    startGame(model->isHexNew, visible);
    listenForTouches();
    return true;
}

void HexGame::buildScoreRow(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();
    engine::TextStyle style{.fontFile = kScoreFont, .fontSize = kScoreFontSize};
    style.align = engine::TextAlign::Center;

    scoreLabel = engine::TextLabel::create("0", style);
    if (!scoreLabel) return;
    const float h = scoreLabel->contentSize().height;
    scoreLabel->setPosition(W / 2, H - 0.75f * h + 12);
    addChild(scoreLabel);
    const float rowY = scoreLabel->position().y - kHighRowFactor * h;

    highLabel = engine::TextLabel::create(groupedNumber(model->hexHigh), style);
    if (highLabel) {
        highLabel->setScale(kHighScale);
        highLabel->setPosition(0.52f * W, rowY);
        addChild(highLabel);
    }
    highIcon = engine::Sprite::createFromFrameName("hex_high.png");
    if (highIcon) {
        highIcon->setScale(kHighScale);
        const float labelWidth = highLabel ? highLabel->contentSize().width : 0;
        // A first placing from the label's own width; layoutHighRow below replaces it when it can
        // work out the row.
        highIcon->setPosition(0.52f * W - labelWidth / 2, rowY + 6);
        addChild(highIcon);
    }
    layoutHighRow();
}

void HexGame::buildMenu(engine::Size visible) {
    (void)visible;
    pauseItem = shell::frameButton("hex_pause_item.png",
                                   [this](engine::MenuItem* s) { menuPauseCallback(s); });
    homeItem = shell::frameButton("hex_home_item.png",
                                  [this](engine::MenuItem* s) { menuHomeCallback(s); });
    const float scoreY = scoreLabel ? scoreLabel->position().y : visible.height;
    if (pauseItem) pauseItem->setPosition(pauseItem->contentSize().width / 2 + 24, scoreY - 14);
    if (homeItem) {
        // Home takes the pause button's place and starts hidden, so the two would overlap if both
        // were shown.
        homeItem->setPosition(
            pauseItem ? pauseItem->position()
                      : engine::Vec2{homeItem->contentSize().width / 2 + 24, scoreY - 14});
        homeItem->setVisible(false);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create({pauseItem, homeItem});
    menu->setPosition(0, 0);
    // The name is how menuPauseCallback finds the menu again to disable it.
    addChild(menu, kMenuZOrder, kMenuName);
}

void HexGame::createBoard(engine::Size& visible) {
    for (HexCell cell : allBoardCells()) {
        HexBoard* board = HexBoard::createBoard();
        if (!board) continue;
        // The first cell made supplies the size that cellCentre, and through it the trough's
        // height, is computed from.
        if (hexagon_.width == 0) hexagon_ = board->contentSize();
        boardGrid[cell.row][cell.column] = board;
        board->setPosition(cellPosition(cell, visible, spacingOf(board->contentSize())));
        addChild(board);
        board->row = cell.row;
        board->column = cell.column;
        // Each cell is held both by row and column, for lookup, and in a flat list. A cell whose
        // sprite could not be made is skipped, so users of cellAt test for null.
        boardCells.append(board);
    }
}

// Fills the board and the trough from a fresh deal or from the kept values. In both branches play_
// is set before any piece is created, because createBlock asks it whether the piece fits; without
// it each piece would be marked as unplaceable.
void HexGame::startGame(bool isNew, engine::Size& visible) {
    (void)visible;
    shell::GameModel* model = shell::GameModel::shareModel();
    if (isNew) {
        // Cleared so that the next visit resumes this game; gameOver sets it again.
        model->isHexNew = false;
        play_.emplace(HexPlay::newGame(random_));
        for (int slot = 0; slot < kHexTroughSize; ++slot)
            putInSlot(slot, play_->typeIn(slot), /*slide=*/true);
        // The previous game's cells are still in the model and would come back on a resume if they
        // were not overwritten.
        for (int i = 0; i < kHexGridSize; ++i)
            for (int j = 0; j < kHexGridSize; ++j) model->save_hexBoard(HexGrid::kEmpty, i, j);
        score = 0;
        model->hexScore = 0;
        if (scoreLabel) scoreLabel->setText("0");
        counter_.emplace(0, model->hexHigh);
        keepWholeGame(*model);
        return;
    }

    HexResumed resumed = resumeGame(model->get_hexBoard(), model->get_hexTrough(), random_);
    if (resumed.isMended()) {
        // A damaged kept game: what could not be read is dropped or drawn afresh, and the
        // mended values go back to the model and the store.
        for (int index : resumed.clearedEntries) {
            // The log line reads the bad value, so it comes before the element is overwritten.
            engine::logf(engine::LogLevel::Warn, "game",
                         "hexagon: kept board element %d held %d; counted as empty", index,
                         model->hexBoard[index]);
            model->hexBoard[index] = HexGrid::kEmpty;
        }
        // The model still holds the old piece values here; putInSlot replaces them further down,
        // after which the log could no longer show them.
        for (int slot : resumed.redrawnSlots)
            engine::logf(engine::LogLevel::Warn, "game",
                         "hexagon: kept piece of slot %d was %d, not a piece; drawn afresh", slot,
                         model->hexTrough[slot]);
    }
    play_.emplace(resumed.play);
    // addBlockToBoard also writes the type to the model, so filling the sprites puts the grid's
    // values back there too.
    for (HexCell cell : allBoardCells())
        if (play_->grid().isFilled(cell))
            if (HexBoard* board = cellAt(cell)) board->addBlockToBoard(play_->grid().typeAt(cell));
    for (int slot = 0; slot < kHexTroughSize; ++slot)
        putInSlot(slot, play_->typeIn(slot), /*slide=*/false);
    score = model->hexScore;
    counter_.emplace(score, model->hexHigh);
    showScore();
    // Kept after the loops above, when the model holds the mended cells and the redrawn pieces.
    if (resumed.isMended()) keepWholeGame(*model);
    // A game kept just before its end resumes on a board where nothing fits: it ends now.
    gameOver();
}

// Makes a piece, adds it to the screen and to the waiting list, and judges at once whether it
// fits. The caller still has to set its position and slot number. Null when the sprite cannot be
// made, and then nothing is added.
HexBlock* HexGame::createBlock(int type) {
    HexBlock* block = HexBlock::createBlock(type);
    if (!block) return nullptr;
    if (pieceSize_.width == 0) pieceSize_ = block->contentSize();
    addChild(block);
    troughBlocks.append(block);
    if (!isBlockCanPlace(block)) block->canPlace = false;
    return block;
}

bool HexGame::isBlockCanPlace(const HexBlock* block) const {
    return block && play_ && play_->grid().fits(block->blockType);
}

// Shows a piece in a slot, sliding in for a new deal or standing in place for a resumed one. The
// type is saved even when no sprite could be made, so the kept trough follows the rules object and
// not the picture.
HexBlock* HexGame::putInSlot(int slot, int type, bool slide) {
    HexBlock* block = createBlock(type);
    if (block) {
        const float W = visible_.width;
        const engine::Vec2 place = slotPosition(slot, W, slotY());
        if (slide) {
            block->setPosition(slotStartPosition(slot, W, block->contentSize().width, slotY()));
            block->begin(engine::Move::to(kSlideSeconds, place));
        } else {
            block->setPosition(place);
        }
        block->troughIndex = slot;
    }
    shell::GameModel::shareModel()->save_hexTrough(type, slot);
    return block;
}

// The flags are a snapshot of the grid at the time they were set, so they need this after cells
// are filled or cleared and before gameOver reads them.
void HexGame::refreshFitFlags() {
    for (HexBlock* block : troughBlocks) block->canPlace = isBlockCanPlace(block);
}

HexBoard* HexGame::cellAt(HexCell cell) const {
    return isBoardCell(cell) ? boardGrid[cell.row][cell.column] : nullptr;
}

// Slots are found by the number each piece carries, not by its place in the list; null means no
// piece waits there.
HexBlock* HexGame::blockInSlot(int slot) const {
    for (HexBlock* block : troughBlocks)
        if (block->troughIndex == slot) return block;
    return nullptr;
}

engine::Vec2 HexGame::cellCentre(HexCell cell) const {
    return cellPosition(cell, visible_, spacingOf(hexagon_));
}

float HexGame::bottomRowY() const {
    return cellCentre({kHexGridSize - 1, kHexGridSize - 1}).y;
}

// Measured down from the centre of the lowest row, so the trough moves with the board on screens
// of other sizes.
float HexGame::slotY() const {
    return bottomRowY() - kTroughBelowBoard;
}

// The high score is read from the model, so a new high must be stored there before this is called.
void HexGame::showScore() {
    if (scoreLabel) scoreLabel->setText(groupedNumber(score));
    if (highLabel) highLabel->setText(groupedNumber(shell::GameModel::shareModel()->hexHigh));
    layoutHighRow();
}

// Run again after each score change because the row depends on the high score. When no places can
// be worked out, the label and icon stay where they are.
void HexGame::layoutHighRow() {
    if (!scoreLabel) return;
    HexHighRow places;
    if (!highRowPlaces(shell::GameModel::shareModel()->hexHigh, scoreLabel->position(),
                       scoreLabel->contentSize().height, kHighRowFactor, places))
        return;
    if (highLabel) highLabel->setPosition(places.label);
    if (highIcon) highIcon->setPosition(places.icon);
}

// Ends the game if no waiting piece can be placed. It trusts the canPlace flags instead of testing
// the grid again, and an empty trough does not count as an end. Setting isOver at once keeps a
// second call during the delay from starting another ending.
void HexGame::gameOver() {
    if (troughBlocks.empty() || isOver) return;
    for (HexBlock* block : troughBlocks)
        if (block->canPlace) return;
    isOver = true;
    begin(engine::Chain::of(engine::Wait::of(kOverDelay), engine::Call::of([this] {
                                shell::GameModel* model = shell::GameModel::shareModel();
                                model->playEffect("hex_over.mp3");
                                // Set after the wait, not when the end is found: until then the
                                // kept game is still this one, and resuming it reaches the same
                                // end through startGame.
                                model->isHexNew = true;
                                keepNewGameFlag(*model);
                                if (HexOver* overlay = HexOver::createLayer())
                                    addChild(overlay, kResultZOrder);
                            })));
}

void HexGame::menuPauseCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    // Another finger on the button while one drags a piece: the piece goes back first.
    cancelDrag();
    isPaused = true;
    // The menu is disabled so its buttons do not react beneath the pause layer.
    if (auto* menu = dynamic_cast<engine::ButtonMenu*>(childByName(kMenuName)))
        menu->setEnabled(false);
    if (shell::PauseLayer* pause = shell::PauseLayer::createLayer()) {
        pause->mode = shell::PauseLayer::kModeHex;
        addChild(pause, shell::PauseLayer::kZOrder);
    }
}

void HexGame::menuHomeCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void HexGame::onEnter() {
    engine::Screen::onEnter();
    // A save may come while points are still being counted up, so the notice settles them first
    // and the full score is what gets kept.
    engine::NotificationCenter::instance().addObserver(
        this, shell::config::kNoticeWillSave, [this](engine::Counted*) { settleCountUp(); });
}

void HexGame::onExit() {
    // The observer captures this screen, so it is removed before the screen goes.
    engine::NotificationCenter::instance().removeObserver(this, shell::config::kNoticeWillSave);
    settleCountUp();
    engine::Screen::onExit();
}

// Credits all points still owed at once. The counter's results go to the model first, since
// keepScore and showScore both read from it. With nothing owed it returns early, so a save notice
// followed by leaving the screen does not store the score twice.
void HexGame::settleCountUp() {
    if (!counter_ || counter_->owed() <= 0) return;
    counter_->settle();
    score = counter_->score();
    shell::GameModel* model = shell::GameModel::shareModel();
    model->hexScore = counter_->score();
    model->hexHigh = counter_->high();
    keepScore(*model);
    showScore();
}

void HexGame::listenForTouches() {
    // A touch that the system cancels is treated like a dropped drag: the piece goes back.
    shell::listenToTouches(this, &HexGame::touchBegan, &HexGame::touchMoved, &HexGame::touchEnded,
                           [this](const engine::Touch&) { cancelDrag(); });

    // The single-touch listener follows one finger; this one sees the others, so that a
    // second finger during a drag sends the piece back instead of being ignored.
    engine::MultiTouchListener* fingers = engine::MultiTouchListener::create();
    // The dragging finger can be reported here as well, so its id is compared; without that check
    // a drag could cancel itself.
    fingers->onBegan = [this](const std::vector<engine::Touch>& touches) {
        for (const engine::Touch& touch : touches)
            if (pickedBlock && touch.id != dragTouch_) cancelDrag();
    };
    engine::TouchDispatcher::instance().add(this, fingers);
}

}  // namespace hex
