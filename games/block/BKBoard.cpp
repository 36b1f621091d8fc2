/*
 * Keeps one board cell: its picture, an optional block and an optional count that must be used up
 * before the block goes. removeBlock is the hit: it lowers the count, or with the count at 0 frees
 * the cell. The state changes at once while the pictures catch up through short action chains, so
 * a further hit can arrive in mid-animation and each branch cancels the chain still running on its
 * picture.
 */
#include "games/block/BKBoard.h"

#include "engine/core/Actions.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"

namespace block {
namespace {

constexpr double kFlashHalf = 0.125;
constexpr double kCountHalf = 0.15;
constexpr float kFlashScale = 0.98f;

}  // namespace

BKBoard* BKBoard::createBoard(bool checkered) {
    return engine::createWith<BKBoard>([checkered](BKBoard& cell) {
        if (!cell.init() || !cell.initWithSprite()) return false;
        // The darker boxes only change the picture; a missing one keeps the plain cell.
        if (checkered) cell.showFrame("bk_board2.png");
        return true;
    });
}

bool BKBoard::initWithSprite() {
    if (!initWithFrameName("bk_board1.png")) return false;
    number = 0;
    isOccupied = false;
    return true;
}

void BKBoard::selectBoard(BKSprite* copyCell) {
    (void)copyCell;
    isSelected = !isSelected;
    setColor(kSelectedTint);
}

void BKBoard::clearSelection() {
    isSelected = false;
    setColor(engine::Color::white());
}

void BKBoard::addBlockToBoard() {
    // Set before the sprite is made, so the cell counts as occupied even if the picture cannot be
    // created.
    isOccupied = true;
    BKSprite* block = BKSprite::createSprite(BKSprite::kBlock);
    if (!block) return;
    const engine::Size size = contentSize();
    block->setPosition(size.width / 2, size.height / 2);
    addChild(block);
    blockSprite = block;
    // The number stays on top of the block.
    if (numberLabel) numberLabel->setZOrder(1);
}

void BKBoard::addValueToBoard() {
    if (number == 0) return;
    engine::TextStyle style{.fontFile = kNumberFont, .fontSize = kNumberSize};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label =
        engine::TextLabel::create(engine::formatBounded(32, "%d", number), style);
    if (!label) return;
    const engine::Size size = contentSize();
    label->setPosition(size.width / 2, size.height / 2);
    addChild(label, 1);
    numberLabel = label;
}

void BKBoard::removeBlock() {
    // A cell with number 2 takes three hits: 2 to 1, 1 to 0, and the third removes the block.
    if (number == 0) {
        isOccupied = false;
        BKSprite* block = blockSprite;
        if (!block) return;
        // A second hit in the same clear restarts the flash on the same picture.
        block->cancelActions();
        block->showFrame(BKSprite::kFlashFrame);
        block->setScale(kFlashScale);
        block->setOpacity(255);
        block->begin(engine::Chain::of(engine::Fade::to(kFlashHalf, 150),
                                       engine::Fade::to(kFlashHalf, 255),
                                       engine::Call::of([this, block] {
                                           // The flash lasts 0.25 s, in which a new block may have
                                           // been put here; the pointer is cleared only if it
                                           // still means the flashed one.
                                           if (blockSprite == block) blockSprite = nullptr;
                                           block->removeFromParent();
                                       })));
        return;
    }
    engine::TextLabel* label = numberLabel;
    if (number == 1) {
        number = 0;
        // Forgotten at once, so later calls leave the fading label alone; the chain detaches it at
        // the end. The block stays until the next hit.
        numberLabel = nullptr;
        if (!label) return;
        // A count-down still running on the label would show a number again.
        label->cancelActions();
        label->begin(engine::Chain::of(engine::Fade::to(kFlashHalf, 150),
                                       engine::Fade::to(kFlashHalf, 255), engine::Detach::of()));
        return;
    }
    number -= 1;
    if (!label) return;
    // The callback runs 0.3 s later, so it takes a copy of the number as it is now. If a second
    // hit cancels the chain first, its text is skipped: quick hits on 3 go straight to showing 1.
    const int shown = number;
    label->cancelActions();
    label->begin(engine::Chain::of(engine::Fade::to(kCountHalf, 180),
                                   engine::Fade::to(kCountHalf, 255),
                                   engine::Call::of([label, shown] {
                                       label->setText(engine::formatBounded(32, "%d", shown));
                                   })));
}

}  // namespace block
