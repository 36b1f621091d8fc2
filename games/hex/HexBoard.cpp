#include "games/hex/HexBoard.h"

#include "engine/core/Actions.h"
#include "games/hex/HexSprite.h"
#include "games/hex/rules/HexShape.h"
#include "shell/GameModel.h"

namespace hex {

HexBoard* HexBoard::createBoard() {
    return engine::createWith<HexBoard>(
        [](HexBoard& cell) { return cell.init() && cell.initWithSprite(); });
}

bool HexBoard::initWithSprite() {
    if (!initWithFrameName("hex_2.png")) return false;
    setScale(kScale);
    isFilled = false;
    setOpacity(kEmptyOpacity);
    return true;
}

void HexBoard::addBlockToBoard(int type) {
    cancelActions();
    isFilled = true;
    isSelected = false;
    setOpacity(255);
    if (isPieceType(type)) setColor(pieceColor(type));
    // The model's accessor takes its column argument first: the cell's row goes there, so
    // the type lands in element column * 9 + row.
    shell::GameModel::shareModel()->save_hexBoard(type, row, column);
}

void HexBoard::removeBlock() {
    if (isFilled) return;
    cancelActions();
    setOpacity(255);
    begin(engine::Chain::of(engine::Tint::to(kFlashSeconds, engine::Color::white()),
                            engine::Wait::of(kHoldSeconds), engine::Call::of([this] {
                                if (!isFilled) setOpacity(kEmptyOpacity);
                            })));
}

void HexBoard::selectBoard(int type) {
    // A flash still running would paint over the target's colour.
    cancelActions();
    isSelected = true;
    setOpacity(kTargetOpacity);
    if (isPieceType(type)) setColor(pieceColor(type));
}

void HexBoard::showEmpty() {
    isSelected = false;
    setOpacity(kEmptyOpacity);
    setColor(engine::Color::white());
}

}  // namespace hex
