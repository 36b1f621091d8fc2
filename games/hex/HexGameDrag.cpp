// The play of the hexagon screen: picking a waiting piece, the copy that follows the finger,
// the cells it would fill, the release that places it whole or sends it back, the clearing of
// full lines, the points and their count-up, and the refill of the emptied slot.

#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "games/hex/HexGame.h"
#include "games/hex/HexKeeper.h"
#include "games/hex/HexLayout.h"
#include "games/hex/rules/HexShape.h"
#include "shell/GameModel.h"

namespace hex {
namespace {

constexpr float kDragFrameScale = 0.65f;
constexpr float kDragHexagonScale = 0.86f;
// The dragged copy first shows with its first row this far above the bottom row.
constexpr float kCopyAboveBottomRow = 64;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseBig = 1.4f;
constexpr float kPulseNormal = 1.0f;

constexpr const char* kHintFont = "fonts/arial.ttf";
constexpr float kHintFontSize = 86;
constexpr float kHintRise = 156;

}  // namespace

bool HexGame::touchBegan(const engine::Touch& touch) {
    const engine::Vec2 p = touch.location;
    lastTouch = p;
    if (isOver || isPaused) return false;
    // One drag at a time: a touch that begins during one ends it as a miss.
    if (pickedBlock) {
        cancelDrag();
        return false;
    }
    for (HexBlock* block : troughBlocks) {
        if (!block->isVisible() || !block->boundingBox().contains(p)) continue;
        shell::GameModel::shareModel()->playEffect("hex_pick.mp3");
        isPlaced = false;
        pickedBlock = block;
        dragTouch_ = touch.id;
        createBigBlock(block->blockType, bottomRowY() + kCopyAboveBottomRow);
        block->setVisible(false);
        lines.clear();
        showEmptyCells();
        break;
    }
    // Taken even when it hits no piece; its moves and its end then do nothing.
    return true;
}

void HexGame::createBigBlock(int type, float top) {
    const int slot = pickedBlock ? pickedBlock->troughIndex : 0;
    for (HexCell offset : shapeOf(type)) {
        HexSprite* frame = HexSprite::createSprite(HexSprite::kDragFrame, -1);
        HexSprite* hexagon = HexSprite::createSprite(HexSprite::kHexagon, type);
        if (!frame || !hexagon) continue;
        frame->setScale(kDragFrameScale);
        hexagon->setScale(kDragHexagonScale);
        const engine::Size box = frame->contentSize();
        hexagon->setPosition(box.width / 2, box.height / 2);
        frame->addChild(hexagon);
        frame->setPosition(
            dragHexagonPosition(offset, slot, type, visible_.width, hexagon->contentSize(), top));
        addChild(frame);
        dragSprites.append(frame);
    }
}

void HexGame::showEmptyCells() {
    for (HexBoard* cell : boardCells)
        if (!cell->isFilled) cell->showEmpty();
}

void HexGame::touchMoved(const engine::Touch& touch) {
    if (!pickedBlock || touch.id != dragTouch_) return;
    showEmptyCells();
    const engine::Vec2 d = touch.location - lastTouch;
    lastTouch = touch.location;
    for (HexSprite* hexagon : dragSprites) hexagon->setPosition(hexagon->position() + d);

    targetCells.clear();
    std::vector<HexBoard*> matched;
    for (HexSprite* hexagon : dragSprites) {
        HexBoard* hit = nullptr;
        for (HexBoard* cell : boardCells) {
            if (cellHitRect(cell->position(), cell->contentSize()).contains(hexagon->position())) {
                hit = cell;
                break;
            }
        }
        if (!hit || hit->isFilled) return;
        matched.push_back(hit);
    }
    // The matched cells must be the piece's own shape, each once: a hexagon lying exactly on
    // the shared edge of two cells must not leave the piece short of a cell.
    std::vector<HexCell> cells;
    for (HexBoard* cell : matched) cells.push_back(cell->cell());
    if (matched.empty() || !HexGrid::anchorOf(pickedBlock->blockType, cells)) return;
    for (HexBoard* cell : matched) {
        targetCells.append(cell);
        cell->selectBoard(pickedBlock->blockType);
    }
}

void HexGame::touchEnded(const engine::Touch& touch) {
    if (!pickedBlock || touch.id != dragTouch_) return;
    for (HexSprite* hexagon : dragSprites) hexagon->removeFromParent();
    bool allSelected = !targetCells.empty();
    for (HexBoard* cell : targetCells) allSelected = allSelected && cell->isSelected;
    if (allSelected)
        placePicked();
    else
        missPicked();
    endDrag();
}

void HexGame::cancelDrag() {
    if (!pickedBlock) return;
    for (HexSprite* hexagon : dragSprites) hexagon->removeFromParent();
    for (HexBoard* cell : targetCells)
        if (!cell->isFilled) cell->showEmpty();
    targetCells.clear();
    missPicked();
    endDrag();
}

void HexGame::missPicked() {
    shell::GameModel::shareModel()->playEffect("hex_miss.mp3");
    pickedBlock->setVisible(true);
    pickedBlock = nullptr;
}

void HexGame::endDrag() {
    dragSprites.clear();
    targetCells.clear();
    isPlaced = false;
    isEliminated = false;
    fullLineCount = 0;
    dragTouch_ = -1;
    gameOver();
}

void HexGame::placePicked() {
    HexBlock* block = pickedBlock;
    const int type = block->blockType;
    const int slot = block->troughIndex;
    std::vector<HexCell> cells;
    for (HexBoard* cell : targetCells) cells.push_back(cell->cell());
    const std::optional<HexCell> anchor = HexGrid::anchorOf(type, cells);
    std::optional<HexPlacement> placement;
    if (anchor) placement = play_->place({slot, *anchor}, random_);
    if (!placement) {
        missPicked();
        return;
    }

    for (HexCell cell : placement->filled)
        if (HexBoard* board = cellAt(cell)) board->addBlockToBoard(type);
    isPlaced = true;
    lines = placement->lines;
    fullLineCount = static_cast<int32_t>(lines.size());
    isEliminated = fullLineCount > 0;
    clearLines(*placement);

    shell::GameModel* model = shell::GameModel::shareModel();
    if (!isEliminated) model->playEffect("hex_place.mp3");
    if (scoreLabel)
        scoreLabel->begin(scoreAction(kPulseSeconds, kPulseBig, kPulseNormal, placement->points));
    hintScore(cellCentre(placement->hintCell()), placement->points);

    // The refill: the placed piece leaves, a new one slides into its slot.
    troughBlocks.remove(block);
    block->removeFromParent();
    pickedBlock = nullptr;
    putInSlot(slot, placement->newType, /*slide=*/true);
    refreshFitFlags();
    keepPlacement(*model, *placement);
}

void HexGame::clearLines(const HexPlacement& placement) {
    shell::GameModel* model = shell::GameModel::shareModel();
    for (HexCell cell : placement.freed) {
        if (HexBoard* board = cellAt(cell)) board->isFilled = false;
        model->save_hexBoard(HexGrid::kEmpty, cell.row, cell.column);
    }
    for (size_t i = 0; i < placement.lines.size(); ++i) {
        std::vector<engine::Strong<HexBoard>> members;
        for (HexCell cell : placement.lines[i].cells)
            if (HexBoard* board = cellAt(cell)) members.emplace_back(board);
        const std::string sound =
            engine::formatBounded(32, "hex_clear%d.mp3", static_cast<int>(i) + 1);
        begin(engine::Chain::of(engine::Wait::of(static_cast<double>(i) * kLineDelay),
                                engine::Call::of([members, sound] {
                                    shell::GameModel::shareModel()->playEffect(sound.c_str());
                                    for (const auto& board : members) board->removeBlock();
                                })));
    }
}

engine::Strong<engine::Action> HexGame::scoreAction(float t, float big, float normal, int points) {
    return engine::Together::of(
        engine::Chain::of(engine::Scale::to(t, big), engine::Scale::to(t, normal)),
        engine::Call::of([this, points] { startCountUp(points); }));
}

void HexGame::startCountUp(int points) {
    if (!counter_) return;
    // One timer counts every award still owed: an award made while another is counting adds
    // to it, so both reach the score in full, all within half a second of the last one.
    const int32_t owed = counter_->award(points);
    if (owed <= 0) return;
    engine::Scheduler::instance().every(this, &HexGame::updateScore,
                                        HexScoreCounter::tickInterval(owed));
}

void HexGame::updateScore(float interval) {
    (void)interval;
    if (!counter_ || !counter_->tick()) {
        engine::Scheduler::instance().cancel(this, &HexGame::updateScore);
        return;
    }
    shell::GameModel* model = shell::GameModel::shareModel();
    score = counter_->score();
    model->hexScore = score;
    if (score > model->hexHigh) model->hexHigh = score;
    showScore();
    if (counter_->owed() == 0) {
        engine::Scheduler::instance().cancel(this, &HexGame::updateScore);
        keepScore(*model);
    }
}

void HexGame::hintScore(engine::Vec2 position, int points) {
    engine::TextStyle style{.fontFile = kHintFont, .fontSize = kHintFontSize};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* hint =
        engine::TextLabel::create(engine::formatBounded(64, "%d", points), style);
    if (!hint) return;
    hint->setPosition(position);
    hint->enableShadow(engine::Color{0, 0, 0}, 180, {0, -6});
    addChild(hint);
    hint->begin(engine::Chain::of(
        engine::Scale::to(0.1, 1.3f), engine::Scale::to(0.1, 1.0f), engine::Wait::of(0.35),
        engine::Together::of(engine::Move::by(0.25, {0, kHintRise}), engine::Fade::out(0.35)),
        engine::Detach::of()));
}

}  // namespace hex
