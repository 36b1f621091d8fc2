/*
 * Turns touches into drops of waiting pieces and shows the results in the cells, the trough and
 * the score. A drag lives in draggedPiece, copyCells and previewCells: touchBegan starts it,
 * touchMoved updates it, and touchEnded or cancelDrag empties it, while the waiting piece stays
 * hidden in trough. The rules object decides what fits, and the mode's hooks store each change.
 * Points are owed to a ticker and reach the score one at a time. Once no waiting piece is movable,
 * isEnding blocks new drags and a delayed fill leads to the result screen.
 */
#include "games/block/BKPlayScreen.h"

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/system/Format.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/block/BKMenu.h"
#include "games/block/BKText.h"
#include "shell/GameModel.h"
#include "shell/ShellConfig.h"
#include "shell/TouchListening.h"

namespace block {
namespace {

constexpr float kBackScale = 0.95f;
constexpr float kScoreSize = 96;
constexpr float kBoardRaise = 100;
constexpr int kMenuZOrder = 5;
constexpr int kCopyZOrder = 10;
constexpr const char* kOverTimer = "bk_over_delay";

}  // namespace

Random platformRandom() {
    return [] { return engine::random::u32(); };
}

bool BKPlayScreen::init() {
    if (!engine::Screen::init()) return false;
    visible_ = engine::ScreenRunner::instance().visibleSize();
    if (engine::ColorLayer* back = engine::ColorLayer::create(engine::Color::white(), 255))
        addChild(back);
    buildMenu(visible_);
    // This must come before startGame: it sets cell_ and boardMargin, from which the trough, the
    // score label and the drag offset are placed.
    createBoard(visible_);
    startGame(visible_);
    listenForTouches();
    // A kept game left a moment before its end, or a day's first pieces with no room: the end
    // test runs now too, so a game where nothing fits always ends.
    gameOver();
    engine::Scheduler::instance().every(this, &BKPlayScreen::advanceTicker, 0);
    return true;
}

void BKPlayScreen::buildMenu(engine::Size visible) {
    backItem = tintedButton("bk_backItem.png", kBlue, kBluePressed,
                            [this](engine::MenuItem* s) { menuBackCallback(s); });
    if (!backItem) return;
    backItem->setScale(kBackScale);
    const engine::Size size = backItem->contentSize();
    // The button's centre is half its size plus 16 in from the left and top edges. The size is
    // taken unscaled, so at scale 0.95 the visible gap is a little wider than 16.
    backItem->setPosition(size.width / 2 + 16, visible.height - size.height / 2 - 16);
    engine::ButtonMenu* menu = engine::ButtonMenu::create({backItem});
    menu->setPosition(0, 0);
    addChild(menu, kMenuZOrder, kMenuName);
}

void BKPlayScreen::createBoard(engine::Size visible) {
    cell_ = boardCellSize();
    boardMargin = (visible.width - kBoardSize * cell_.width) / 2;
    const float margin = boardMargin;
    // Row 4 is centred kBoardRaise above the middle of the screen, with rows 0 and 8 four cells
    // below and above it. bottomRowY and topRowY repeat this sum, so change all three together.
    boardCells = layBoard(this, [visible, margin](int column, int row, engine::Size w) {
        return engine::Vec2{
            margin + w.width * static_cast<float>(column) + w.width / 2,
            visible.height / 2 + kBoardRaise + w.height * static_cast<float>(row - 4)};
    });
    // boardList leaves out cells that could not be made, so loops over it need no null test.
    // boardCells keeps the gaps, because its index stands for a column and row.
    for (BKBoard* cell : boardCells)
        if (cell) boardList.append(cell);
}

float BKPlayScreen::bottomRowY() const {
    return visible_.height / 2 + kBoardRaise - 4 * cell_.height;
}

float BKPlayScreen::topRowY() const {
    return visible_.height / 2 + kBoardRaise + 4 * cell_.height;
}

// Null means either a position off the board or a cell that could not be made, so callers must
// test it.
BKBoard* BKPlayScreen::cellAt(int column, int row) const {
    return BKGrid::inside(column, row) ? boardCells[BKGrid::index(column, row)] : nullptr;
}

BKNode* BKPlayScreen::pieceInSlot(int slot) const {
    // The list closes up as pieces are used, so a piece's index in it is not its slot.
    for (BKNode* piece : trough)
        if (piece->slot == slot) return piece;
    return nullptr;
}

bool BKPlayScreen::isBlockCanPlace(const BKNode* piece) const {
    return piece && play().board().fits(piece->blockType);
}

BKNode* BKPlayScreen::putPiece(int slot, int type, engine::Vec2 at) {
    BKNode* piece = BKNode::createNode(type);
    if (!piece) {
        engine::logf(engine::LogLevel::Error, "game", "block: no piece of type %d", type);
        return nullptr;
    }
    piece->setPosition(at);
    piece->slot = slot;
    addChild(piece);
    trough.append(piece);
    // A piece that fits nowhere is still added, faint and not movable, because gameOver has to
    // count it.
    if (!isBlockCanPlace(piece)) {
        piece->blockCanTouch(BKNode::kNoFitOpacity);
        piece->isMovable = false;
    }
    return piece;
}

void BKPlayScreen::createBlock(engine::Size visible) {
    const bool isShort = shell::GameModel::shareModel()->isShortScreen;
    for (int slot = 0; slot < kTroughSize; ++slot) {
        const int type = play().slotType(slot);
        // The slot is kept before the empty test, so an empty slot is stored as well.
        keepSlot(type, slot);
        if (type == kEmptySlot) continue;
        // The place depends on the piece's width, which is known only once it exists, so it starts
        // at the origin and is moved below.
        BKNode* piece = putPiece(slot, type, {});
        if (!piece) continue;
        const float w = piece->contentSize().width;
        const float i = static_cast<float>(slot);
        float x;
        // A short screen has four equal gaps, edges included; otherwise each piece is centred in a
        // third of the width. For a width of 900 and pieces of 200, the centres are 175, 450 and
        // 725 on a short screen, and 150, 450 and 750 otherwise.
        if (isShort) {
            const float f = (visible.width - 3 * w) / 4;
            x = f + i * (f + w) + w / 2;
        } else {
            const float f = (visible.width - 3 * w) / 3;
            x = f / 2 + i * (f + w) + w / 2;
        }
        piece->setPosition(x, bottomRowY() - kTroughBelowBoard);
    }
}

// A drop can change the fit both ways: its blocks take room and its cleared lines give room back.
// Every waiting piece is therefore tested again.
void BKPlayScreen::refreshFitFlags() {
    for (BKNode* piece : trough) {
        piece->isMovable = isBlockCanPlace(piece);
        piece->blockCanTouch(piece->isMovable ? BKNode::kFitOpacity : BKNode::kNoFitOpacity);
    }
}

void BKPlayScreen::makeScoreLabel(engine::Size visible) {
    engine::TextStyle style{.fontFile = kNumberFont, .fontSize = kScoreSize};
    style.align = engine::TextAlign::Center;
    scoreLabel = engine::TextLabel::create(engine::formatBounded(32, "%d", score), style);
    if (!scoreLabel) return;
    scoreLabel->setColor(kNavy);
    scoreLabel->setPosition(visible.width / 2, topRowY() + 2 * cell_.height);
    addChild(scoreLabel);
}

void BKPlayScreen::showScore() {
    if (scoreLabel) scoreLabel->setText(engine::formatBounded(32, "%d", score));
}

void BKPlayScreen::listenForTouches() {
    shell::listenToTouches(this, &BKPlayScreen::touchBegan, &BKPlayScreen::touchMoved,
                           &BKPlayScreen::touchEnded,
                           [this](const engine::Touch&) { cancelDrag(); });
}

void BKPlayScreen::clearPreview() {
    for (BKBoard* cell : boardList) cell->clearSelection();
    previewCells.clear();
}

bool BKPlayScreen::touchBegan(const engine::Touch& touch) {
    touchPoint = touch.location;
    // During a drag, or once the game is ending, a new touch picks nothing up.
    if (draggedPiece || isEnding) return true;
    for (BKNode* piece : trough) {
        if (!piece->isMovable || !piece->isVisible() || !piece->boundingBox().contains(touchPoint))
            continue;
        shell::GameModel::shareModel()->playEffect(kButtonSound);
        draggedPiece = piece;
        const float w = piece->contentSize().width;
        // The copy leans towards the middle of the screen: slot 0 shifts right by the board
        // margin, slot 1 left by half of it and slot 2 left by all of it.
        float offset = boardMargin;
        if (piece->slot == 1) offset = -boardMargin / 2;
        if (piece->slot == 2) offset = -boardMargin;
        createThreeBlock(piece->blockType, piece->position().x + w + offset,
                         piece->position().y + 0.75f * w);
        // The piece is only hidden and keeps its slot, so missPiece can bring it back by showing
        // it.
        piece->setVisible(false);
        clearPreview();
        break;
    }
    return true;
}

void BKPlayScreen::createThreeBlock(int type, float x, float y) {
    for (const BKCell& m : maskCells(type)) {
        BKSprite* cell = BKSprite::createSprite(BKSprite::kCopyCell);
        if (!cell) continue;
        const engine::Size size = cell->contentSize();
        // The reference point is one cell right of and below the mask's last cell. With cells of
        // 60 and a point of (500, 300), mask column 4, row 4 goes to (440, 360) and column 0, row
        // 0 to (200, 600).
        cell->setPosition(x + size.width * static_cast<float>(m.column - 5),
                          y + size.height * static_cast<float>(5 - m.row));
        cell->maskColumn = m.column;
        cell->maskRow = m.row;
        addChild(cell, kCopyZOrder);
        copyCells.append(cell);
    }
}

void BKPlayScreen::touchMoved(const engine::Touch& touch) {
    if (!draggedPiece) return;
    // The old preview goes first, so each early return below leaves none, and a release at that
    // moment counts as a miss.
    clearPreview();
    // The copy moves by the finger's step, not to the finger, so it keeps its distance from it.
    const engine::Vec2 d = touch.location - touchPoint;
    touchPoint = touch.location;
    for (BKSprite* cell : copyCells) cell->setPosition(cell->position() + d);

    std::vector<BKBoard*> under;
    for (BKSprite* copy : copyCells) {
        BKBoard* hit = nullptr;
        for (BKBoard* cell : boardList)
            if (cell->boundingBox().contains(copy->position())) {
                hit = cell;
                break;
            }
        // One copy cell off the board or over a block rules out the whole placement.
        if (!hit || hit->isOccupied) return;
        under.push_back(hit);
    }
    // The cells must be the piece's own shape, each once: a copy cell lying exactly on the
    // edge between two cells must not leave the piece short of one.
    std::vector<BKCell> shape;
    for (BKBoard* cell : under) shape.push_back({cell->column, cell->row});
    if (!play().board().anchorOf(draggedPiece->blockType, shape)) return;
    for (size_t k = 0; k < under.size(); ++k) {
        // under was filled in the order of copyCells, so the same k pairs a board cell with the
        // copy cell above it.
        under[k]->selectBoard(copyCells.at(k));
        previewCells.append(under[k]);
    }
}

void BKPlayScreen::touchEnded(const engine::Touch& touch) {
    (void)touch;
    if (!draggedPiece) return;
    for (BKSprite* cell : copyCells) cell->removeFromParent();
    BKNode* piece = draggedPiece;
    // drop stays empty when there is no preview, when the shape has no anchor or when dropPiece
    // refuses; all three count as a miss.
    std::optional<BKDrop> drop;
    if (!previewCells.empty()) {
        std::vector<BKCell> shape;
        for (BKBoard* cell : previewCells) shape.push_back({cell->column, cell->row});
        if (const auto anchor = play().board().anchorOf(piece->blockType, shape))
            drop = dropPiece(piece->slot, anchor->column, anchor->row);
    }
    if (drop)
        placePiece(piece, *drop);
    else
        missPiece(piece);
    // After a drop the piece has left both the trough and the screen, so this bare pointer must
    // not be kept.
    draggedPiece = nullptr;
    previewCells.clear();
    copyCells.clear();
    gameOver();
}

// Does nothing without a drag, so menuBackCallback can call it unconditionally. The board has not
// changed, so no end test is needed.
void BKPlayScreen::cancelDrag() {
    if (!draggedPiece) return;
    for (BKSprite* cell : copyCells) cell->removeFromParent();
    clearPreview();
    missPiece(draggedPiece);
    draggedPiece = nullptr;
    copyCells.clear();
}

void BKPlayScreen::missPiece(BKNode* piece) {
    shell::GameModel::shareModel()->playEffect("bk_miss.mp3");
    piece->setVisible(true);
}

void BKPlayScreen::placePiece(BKNode* piece, const BKDrop& drop) {
    // Placed cells come before cleared ones: a cell in both lists must end up empty, on screen and
    // in what the mode keeps.
    for (const BKCell& c : drop.placed) {
        keepCell(1, c.column, c.row);
        if (BKBoard* cell = cellAt(c.column, c.row)) {
            cell->clearSelection();
            cell->addBlockToBoard();
        }
    }
    for (const BKCell& c : drop.cleared) {
        keepCell(0, c.column, c.row);
        if (BKBoard* cell = cellAt(c.column, c.row)) cell->removeBlock();
    }
    countDrop(drop);

    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("bk_place.mp3");
    if (drop.lines > 0)
        begin(engine::Chain::of(engine::Wait::of(kClearSoundDelay), engine::Call::of([] {
                                    shell::GameModel::shareModel()->playEffect("bk_clear.mp3");
                                })));
    // The points are only owed here; advanceTicker or settleScore adds them to the score later.
    ticker_.add(drop.points, drop.tickInterval);
    tickerFrame_ = engine::ScreenRunner::instance().frameNumber();

    // The slot is read first, since the piece may be gone once the trough and the screen let go of
    // it.
    const int slot = piece->slot;
    keepSlot(kEmptySlot, slot);
    trough.remove(piece);
    piece->removeFromParent();
    // The rules refill the trough the moment its last piece is used.
    if (trough.empty())
        createBlock(visible_);
    else
        refreshFitFlags();
}

void BKPlayScreen::advanceTicker(float dt) {
    if (ticker_.owed() <= 0) return;
    // A drop's points start counting in the frame after it, as a timer set then would.
    if (engine::ScreenRunner::instance().frameNumber() == tickerFrame_) return;
    // One frame may bring several points; each passes through updateScore, so creditPoint runs
    // once per point.
    for (int due = ticker_.advance(dt); due > 0; --due) updateScore(0);
}

void BKPlayScreen::updateScore(float interval) {
    (void)interval;
    score += 1;
    showScore();
    creditPoint();
}

void BKPlayScreen::settleScore() {
    for (int owed = ticker_.flush(); owed > 0; --owed) updateScore(0);
}

void BKPlayScreen::gameOver() {
    // isEnding keeps the timer from being started twice, and an empty trough is no defeat.
    if (isEnding || trough.empty()) return;
    for (BKNode* piece : trough)
        if (piece->isMovable) return;
    // This is set before the delay, so no piece can be picked up while the timer runs.
    isEnding = true;
    engine::Scheduler::instance().after(
        this, kOverTimer, [this](float) { startFill(); }, kOverDelay);
}

void BKPlayScreen::startFill() {
    // Points still ticking in are the game's all the same.
    settleScore();
    // The mode closes its game here, so the owed points had to be credited first.
    fillStarts();
    fillIndex = 0;
    // The first run plus kCellCount - 1 repeats gives one step per cell; updateOver needs them all
    // to reach its last index and leave the screen.
    engine::Scheduler::instance().every(this, &BKPlayScreen::updateOver, kFillInterval,
                                        kCellCount - 1, kFillDelay);
}

void BKPlayScreen::updateOver(float interval) {
    (void)interval;
    const int k = fillIndex;
    if (k >= kCellCount) return;
    if (k % 4 == 0) shell::GameModel::shareModel()->playEffect("bk_place.mp3");
    // A missing cell still uses up its step, so the change of screen comes all the same.
    if (BKBoard* cell = boardCells[static_cast<size_t>(k)]) cell->addBlockToBoard();
    fillIndex += 1;
    if (k == kCellCount - 1) fadeTo(resultScreen());
}

void BKPlayScreen::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    cancelDrag();
    fadeTo(BKMenu::createScene());
}

void BKPlayScreen::onEnter() {
    engine::Screen::onEnter();
    // Owed points are credited when the save notice arrives, so that they are not left out of what
    // is saved.
    engine::NotificationCenter::instance().addObserver(this, shell::config::kNoticeWillSave,
                                                       [this](engine::Counted*) { settleScore(); });
}

void BKPlayScreen::onExit() {
    engine::NotificationCenter::instance().removeObserver(this, shell::config::kNoticeWillSave);
    settleScore();
    engine::Screen::onExit();
}

}  // namespace block
