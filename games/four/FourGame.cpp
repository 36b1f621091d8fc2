/*
 * Runs the four-in-a-row screen: it turns touches into moves, shows them as falling discs and
 * leaves the rules to match_. A touch selects and previews a column, its end makes the move in
 * match_ and starts the fall, and once the disc has landed gameOver passes the turn or ends the
 * game. phase_ and overlayOpen_ decide through refreshTouches whether touches count. The position
 * is held twice, in match_ and in the cells, emptyInColumn, moveHistory and discs, so a drop or an
 * undo has to change both.
 */
#include "games/four/FourGame.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/ImageCache.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/four/FourOver.h"
#include "games/four/FourPause.h"
#include "games/four/FourPictures.h"
#include "games/four/FourTotalsInModel.h"
#include "games/four/rules/FourTotals.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"

namespace four {
namespace {

constexpr const char* kButtonSound = "item2.mp3";
constexpr double kBounceSeconds = 0.25;
constexpr float kFirstBounce = 140;
constexpr float kSecondBounce = 70;
constexpr float kLandedScale = 1.2f;
constexpr double kBlinkSeconds = 0.5;
constexpr uint8_t kBlinkOpacity = 200;
constexpr double kComputerDelay = 0.1;

engine::ImageButton* imageButton(const char* frame, engine::MenuItem::Callback callback) {
    return engine::ImageButton::create(framePicture(frame), framePicture(frame), nullptr,
                                       std::move(callback));
}

}  // namespace

FourGame* FourGame::createScene() {
    return engine::create<FourGame>();
}

bool FourGame::init() {
    if (!engine::Screen::init()) return false;
    shell::GameModel* model = shell::GameModel::shareModel();
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const bool shortScreen = model->isShortScreen;

    buildBars(visible, shortScreen);

    engine::Sprite* boardPicture = filePicture("four_board.png");
    boardPicture->setPosition(visible.width / 2, visible.height / 2 + 4);
    boardPicture->setScale(kBoardScale);
    addChild(boardPicture, kBoardZ);
    engine::Size boardSize = boardPicture->contentSize();
    if (boardSize.height <= 0) boardSize = {960, 900};  // the picture's size, for the layout
    // This cell is not added to the scene; it is made for its height, which the layout needs
    // before the real cells can be placed. 112 is also the height a cell takes when its picture is
    // missing.
    FourBoard* probe = FourBoard::createBoard();
    layout_ = FourLayout::make(visible, shortScreen, boardSize,
                               probe ? probe->contentSize().height : 112);

    match_.emplace(againstComputer(), validStartPlayer(model->fourStartPlayer));
    currentPlayer = match_->currentPlayer();
    dropRow = selectedColumn = -1;
    hoverY = layout_.hoverY();
    arrowY = layout_.arrowY();
    arrow = framePicture("four_arrow.png");
    arrow->setScale(0.7f);
    arrow->setVisible(false);
    addChild(arrow);

    // Both builders depend on the layout made above: the score area is measured from arrowY, and
    // the cells take their places from layout_.
    buildScoreArea(visible);
    buildCells();

    // The first move: a person's, or the computer's after a moment.
    if (currentPlayer == 2 && againstComputer()) {
        phase_ = Phase::ComputerToMove;
        engine::Scheduler::instance().after(this, &FourGame::autoFirst, 0.5);
    } else {
        phase_ = Phase::HumanToMove;
    }
    showPlates();
    // The phase has to be settled by now, because the touch flag is derived from it.
    refreshTouches();
    updatePlayed();

    engine::TouchListener* listener = engine::TouchListener::create();
    // The same touch goes on to other listeners, so the board does not keep it from the buttons.
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    listener->onCancelled = [this](const engine::Touch& touch) { touchCancelled(touch); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

void FourGame::buildBars(engine::Size visible, bool shortScreen) {
    const float w = visible.width;
    const float h = visible.height;
    engine::Sprite* background = filePicture(shortScreen ? "four_game2.png" : "four_game.png");
    background->setPosition(w / 2, h / 2 + 32);
    addChild(background);

    engine::Sprite* top =
        shortScreen ? filePicture("four_topbar2.png") : framePicture("four_topbar.png");
    engine::Sprite* bottom =
        shortScreen ? filePicture("four_bottombar2.png") : framePicture("four_bottombar.png");
    const float topHeight = top->contentSize().height;
    const float bottomHeight = bottom->contentSize().height;
    // On a short screen the bars are pushed partly over the edges, which gives the board more
    // room: with h 1000 and a bar 120 high the top bar's centre goes from 940 to 996, and 56 units
    // of it lie off the screen.
    top->setPosition(w / 2, h - topHeight / 2 + (shortScreen ? 56 : 0));
    bottom->setPosition(w / 2, bottomHeight / 2 - (shortScreen ? 42 : 0));
    addChild(top);
    addChild(bottom);
    engine::Sprite* logo = framePicture("four_logo.png");
    // The logo is a child of the bar, so its place is in the bar's own space and it moves with the
    // bar.
    logo->setPosition(w / 2, topHeight / 2 + (shortScreen ? 54 : 82));
    logo->setScale(shortScreen ? 0.6f : 0.7f);
    top->addChild(logo);

    engine::ImageButton* pause =
        imageButton("four_pauseItem.png", [this](engine::MenuItem* s) { menuPauseCallback(s); });
    engine::ImageButton* undo =
        imageButton("four_undoItem.png", [this](engine::MenuItem* s) { menuUndoCallback(s); });
    std::vector<engine::MenuItem*> items;
    if (pause) {
        pause->setPosition(74, h - (shortScreen ? 50 : 106));
        pause->setScale(0.85f);
        items.push_back(pause);
    }
    if (undo) {
        undo->setPosition(w - 42, h - (shortScreen ? 46 : 102));
        undo->setScale(0.85f);
        items.push_back(undo);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    menu->setPosition(0, 0);
    // The name is how gameMenu() finds the menu later to switch it on or off.
    addChild(menu, 1, kMenuName);
}

void FourGame::buildScoreArea(engine::Size visible) {
    shell::GameModel* model = shell::GameModel::shareModel();
    const float w = visible.width;
    float y = arrowY - 132;
    // Short screens less than 1.5 times as high as wide get the area 44 higher: at 640 by 900 the
    // ratio is about 1.41, so it lies 88 under the arrow instead of 132.
    if (model->isShortScreen && visible.height / visible.width < 1.5f) y += 44;

    engine::Sprite* ground = framePicture("four_scoreground.png");
    ground->setPosition(w / 2, y);
    ground->setScale(0.7f);
    addChild(ground);

    const bool twoPlayers = !againstComputer();
    player1Picture = framePicture(playerFrame(twoPlayers, 1, false));
    player2Picture = framePicture(playerFrame(twoPlayers, 2, false));
    player1Picture->setPosition(w / 2 - 236, y + 8);
    player2Picture->setPosition(w / 2 + 236, y + 8);
    for (engine::Sprite* plate : {player1Picture, player2Picture}) {
        plate->setScale(0.7f);
        addChild(plate);
    }
    for (int player = 1; player <= 2; ++player) {
        engine::Sprite* disc = framePicture(discFrame(model->fourTheme, player));
        disc->setPosition(w / 2 + (player == 1 ? -400.0f : 400.0f), y + 8);
        disc->setScale(0.75f);
        addChild(disc);
    }
    // The labels are not kept in fields, so these figures stay as the model held them when the
    // scene was built.
    const int wins[2] = {model->fourPlayerWins1, model->fourPlayerWins2};
    for (int k = 0; k < 2; ++k) {
        engine::BitmapFontLabel* count =
            engine::BitmapFontLabel::create(std::to_string(wins[k]), "four_number.fnt");
        count->setPosition(w / 2 + (k == 0 ? -73.0f : 75.0f), y - 8);
        count->setScale(0.8f);
        addChild(count);
    }
}

// Each cell is kept both in board, for access by row and column, and in cells, for the hit test.
// Its own row and column lead back from a touched cell to its place.
void FourGame::buildCells() {
    for (int row = 5; row >= 0; --row) {
        for (int column = 0; column < 7; ++column) {
            FourBoard* cell = FourBoard::createBoard();
            cell->setPosition(layout_.cell(row, column));
            cell->row = row;
            cell->column = column;
            addChild(cell, kCellZ);
            board[row][column] = cell;
            cells.append(cell);
        }
    }
    // These are counts of empty cells. As row 0 is the top, the count after a drop is also the row
    // the disc took: the first disc lowers 6 to 5 and lies in row 5.
    emptyInColumn.fill(6);
}

void FourGame::showPlates() {
    const bool twoPlayers = !againstComputer();
    showPicture(player1Picture, playerFrame(twoPlayers, 1, currentPlayer == 1));
    showPicture(player2Picture, playerFrame(twoPlayers, 2, currentPlayer == 2));
}

// Has to follow a change of phase_ or overlayOpen_, or the flag keeps its old answer.
void FourGame::refreshTouches() {
    isTouchEnabled = phase_ == Phase::HumanToMove && !overlayOpen_;
}

// --- Touches ------------------------------------------------------------------------------

FourBoard* FourGame::cellUnder(engine::Vec2 location) const {
    // The test uses the cells' boxes, so transparent cells are found too; a point beside the board
    // gives null.
    for (FourBoard* cell : cells)
        if (cell->worldBox().contains(location)) return cell;
    return nullptr;
}

engine::Vec2 FourGame::hoverPoint(int column) const {
    return {board[0][column]->position().x, hoverY};
}

// Null when the column is full, for which landingRow gives a negative row.
FourBoard* FourGame::landingCell(int column) const {
    const int row = match_->grid().landingRow(column);
    return row < 0 ? nullptr : board[row][column];
}

void FourGame::selectColumn(FourBoard* cell) {
    selectedColumn = cell->column;
    showChess(selectedColumn);
}

bool FourGame::touchBegan(const engine::Touch& touch) {
    // A selected column belongs to a touch already under way, so a second finger is refused.
    if (!isTouchEnabled || selectedColumn >= 0) return false;
    if (FourBoard* cell = cellUnder(touch.location)) {
        selectColumn(cell);
        resetChess(hoverPoint(cell->column));
    }
    // Also true beside the board, so that the finger can slide onto a column later; touchMoved
    // then makes the first selection.
    return true;
}

void FourGame::touchMoved(const engine::Touch& touch) {
    if (!isTouchEnabled) return;
    FourBoard* cell = cellUnder(touch.location);
    // Off the board or within the same column nothing changes, so a finger lifted beside the board
    // still drops into the last column it was over.
    if (!cell || cell->column == selectedColumn) return;
    shell::GameModel::shareModel()->playEffect("four_move.mp3");
    if (selectedColumn < 0) {
        selectColumn(cell);
        resetChess(hoverPoint(cell->column));
        return;
    }
    // selectColumn overwrites the old column number, so the old preview has to be cleared first.
    hideChess(selectedColumn);
    selectColumn(cell);
    if (hoverDisc) hoverDisc->setPosition(hoverPoint(cell->column));
}

void FourGame::touchEnded(const engine::Touch& touch) {
    (void)touch;
    if (selectedColumn < 0) return;
    // The preview has to go before the drop: chessDown lowers emptyInColumn, and hideChess would
    // then miss the landing cell.
    hideChess(selectedColumn);
    // A touch that outlived the person's turn (the pause overlay opened meanwhile), or one
    // over a full column, drops nothing.
    FourBoard* target = isTouchEnabled ? landingCell(selectedColumn) : nullptr;
    if (!target) {
        dropHoverDisc();
        return;
    }
    dropRow = target->row;
    chessDown(target->position());
}

void FourGame::touchCancelled(const engine::Touch& touch) {
    (void)touch;
    if (selectedColumn < 0) return;
    hideChess(selectedColumn);
    dropHoverDisc();
}

// Gives up the selection without a move. Clearing selectedColumn is what lets touchBegan accept a
// new touch.
void FourGame::dropHoverDisc() {
    if (hoverDisc) hoverDisc->removeFromParent();
    hoverDisc = nullptr;
    dropRow = selectedColumn = -1;
}

// Shows the current player's disc in the empty cells of a column, from the top down to the first
// filled one. With discs in rows 5 and 4 it shows rows 0 to 3 and stores 4 in emptyInColumn; a
// full column stops at row 0 and shows none.
void FourGame::showChess(int column) {
    const std::string frame = discFrame(shell::GameModel::shareModel()->fourTheme, currentPlayer);
    for (int row = 0; row < 6; ++row) {
        FourBoard* cell = board[row][column];
        if (cell->state != 0) {
            emptyInColumn[column] = row;
            break;
        }
        showPicture(cell, frame);
        cell->setOpacity(kPreviewOpacity);
    }
}

// Relies on the count that showChess left for this column, so it has to run before that count
// changes. The second bound keeps the index inside the six rows.
void FourGame::hideChess(int column) {
    for (int row = 0; row < emptyInColumn[column] && row < 6; ++row)
        board[row][column]->setOpacity(0);
}

void FourGame::resetChess(engine::Vec2 position) {
    // A disc left from before is removed, or it would stay on the screen with nothing pointing to
    // it.
    if (hoverDisc) hoverDisc->removeFromParent();
    hoverDisc = framePicture(discFrame(shell::GameModel::shareModel()->fourTheme, currentPlayer));
    hoverDisc->setPosition(position);
    addChild(hoverDisc, kCellZ);
}

// --- The drop and the end of a move ---------------------------------------------------------

void FourGame::chessDown(engine::Vec2 target) {
    // The phase changes first, so that neither a new touch nor an undo can act while the disc
    // falls.
    phase_ = Phase::Dropping;
    refreshTouches();
    std::optional<FourDrop> drop = match_->drop(selectedColumn);
    if (!drop || !hoverDisc) {
        // The column filled meanwhile: nothing is dropped and the same player moves again.
        engine::logf(engine::LogLevel::Warn, "game", "four in a row: no room in column %d",
                     selectedColumn);
        dropHoverDisc();
        phase_ = Phase::HumanToMove;
        if (currentPlayer == 2 && againstComputer()) phase_ = Phase::ComputerToMove;
        refreshTouches();
        return;
    }
    // The rules already know the outcome, though the disc is still to fall; lastDrop_ keeps it
    // until gameOver reads it after the landing.
    lastDrop_ = drop;
    // Read after the move, the count has already gone down by one and equals the row of the new
    // disc: 3 empty cells become 2, and the disc is in row 2.
    emptyInColumn[selectedColumn] = match_->grid().emptyInColumn(selectedColumn);
    dropRow = emptyInColumn[selectedColumn];
    FourBoard* cell = board[dropRow][selectedColumn];
    cell->state = currentPlayer;
    // The cell and its disc are recorded together; takeBackDisc removes the last of each list and
    // relies on them matching.
    moveHistory.append(cell);
    discs.append(hoverDisc);

    engine::Sprite* disc = hoverDisc;
    const engine::Vec2 arrowAt{cell->position().x, arrowY};
    // The fall, the sound and two bounces on the spot, 140 and then 70 high, run in order.
    // gameOver is called last, so the turn passes only when the disc lies still, half a second
    // after it first lands.
    disc->begin(engine::Chain::of(
        engine::Move::to(fallSeconds(dropRow), target),
        engine::Call::of([] { shell::GameModel::shareModel()->playEffect("four_drop.mp3"); }),
        engine::Hop::to(kBounceSeconds, target, kFirstBounce, 1),
        engine::Hop::to(kBounceSeconds, target, kSecondBounce, 1),
        engine::Call::of([this, disc, arrowAt] {
            disc->setScale(kLandedScale);
            arrowPosition(arrowAt);
            gameOver();
        })));
}

// Collects the cells of the line through the given disc into winCells, where gameAction finds
// them. Old cells are cleared first, so the size test counts this line alone.
bool FourGame::winGame(int player, int row, int column) {
    winCells.clear();
    for (const FourCell& cell : match_->grid().winLine(player, row, column))
        winCells.append(board[cell.row][cell.column]);
    return winCells.size() >= 4;
}

bool FourGame::isDraw(const std::array<int, 7>& counts) {
    for (int count : counts)
        if (count > 0) return false;
    return true;
}

void FourGame::gameOver() {
    // Taking the result out of lastDrop_ makes a drop count once: a second call finds it empty and
    // returns before the totals are touched.
    if (!lastDrop_) return;
    const FourDrop drop = *lastDrop_;
    lastDrop_.reset();
    shell::GameModel* model = shell::GameModel::shareModel();
    const int row = drop.move.cell.row;
    const int column = drop.move.cell.column;
    if (drop.result == FourResult::None) {
        turnPlayer();
        return;
    }
    phase_ = Phase::Over;
    refreshTouches();
    if (engine::ButtonMenu* menu = gameMenu()) menu->setEnabled(false);
    addGameEnd(*model, drop.result, againstComputer());
    if (drop.result == FourResult::Draw) {
        // fourResult is 1 or 2 for the winner and 3 for a draw, and is set before the overlay is
        // created. A draw has no line to blink, so its overlay comes at once.
        model->fourResult = 3;
        addPopLayer(0);
        return;
    }
    const int winner = drop.result == FourResult::Player1Won ? 1 : 2;
    model->fourResult = winner;
    // Called for the cells it collects; the winner is already known from the drop.
    winGame(winner, row, column);
    gameAction(winner);
}

// Two rounds of half a second up and half a second down, 2 seconds in all. It ends at opacity 0,
// which hides the cell again and leaves the disc in view.
engine::Strong<engine::Action> FourGame::overAction() {
    return engine::Loop::of(engine::Chain::of(engine::Fade::to(kBlinkSeconds, kBlinkOpacity),
                                              engine::Fade::to(kBlinkSeconds, 0)),
                            2);
}

void FourGame::gameAction(int player) {
    if (winCells.size() < 4) return;
    const std::string frame = winDiscFrame(shell::GameModel::shareModel()->fourTheme, player);
    for (FourBoard* cell : winCells) {
        // The discs were added at the same order as the cells but later, so a cell has to be
        // raised to be seen over its disc.
        cell->setZOrder(kWinCellZ);
        showPicture(cell, frame);
        cell->begin(overAction());
    }
    engine::Scheduler::instance().after(this, &FourGame::addPopLayer, kResultDelay);
}

void FourGame::turnPlayer() {
    currentPlayer = currentPlayer == 1 ? 2 : 1;
    phase_ = currentPlayer == 2 && againstComputer() ? Phase::ComputerToMove : Phase::HumanToMove;
    showPlates();
    dropRow = selectedColumn = -1;
    // This only lets go of the disc, which stays on the board and in discs. With the pointer still
    // set, the next resetChess would remove it as a leftover.
    hoverDisc = nullptr;
    refreshTouches();
    if (phase_ == Phase::ComputerToMove)
        engine::Scheduler::instance().after(this, &FourGame::autoChess, kComputerDelay);
}

void FourGame::autoFirst(float dt) {
    (void)dt;
}

void FourGame::autoChess(float dt) {
    (void)dt;
}

// False is for an open overlay, true gives control back. Once the game is over the buttons stay
// off even for true.
void FourGame::layerEnable(bool flag) {
    overlayOpen_ = !flag;
    if (engine::ButtonMenu* menu = gameMenu()) menu->setEnabled(flag && phase_ != Phase::Over);
    refreshTouches();
}

// Runs from the scheduler after a win and directly, with 0, after a draw. The loop walks a copy of
// the children, because removeFromParent changes the real list.
void FourGame::addPopLayer(float dt) {
    (void)dt;
    // A game that ended behind the pause overlay: the result replaces it.
    for (engine::Node* child : std::vector<engine::Node*>(children()))
        if (dynamic_cast<FourPause*>(child)) child->removeFromParent();
    if (FourOver* overlay = FourOver::createLayer()) addChild(overlay, kOverlayZ);
}

void FourGame::updatePlayed() {
    addGameStart(*shell::GameModel::shareModel(), againstComputer());
}

void FourGame::arrowPosition(engine::Vec2 position) {
    if (!arrow) return;
    arrow->setPosition(position);
    arrow->setVisible(true);
}

// --- Buttons --------------------------------------------------------------------------------

void FourGame::menuPauseCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    if (FourPause* overlay = FourPause::createLayer()) addChild(overlay, kOverlayZ);
    // Blocks new touches and the buttons, but does not stop a disc already falling, so the game
    // can end behind the overlay.
    layerEnable(false);
    shell::AdUser::sharedUser()->showIntersAd();
}

void FourGame::menuUndoCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    // Only while a person is to move: never during a drop or the computer's move.
    if (!isTouchEnabled || selectedColumn >= 0 || !match_->canUndo()) return;
    const std::vector<FourMove> taken = match_->undo();
    if (arrow) arrow->setVisible(false);
    // match_ decides how many moves go back; taking the same number of discs off the board keeps
    // the two in step.
    for (size_t k = 0; k < taken.size(); ++k) takeBackDisc();
    // With two players the turn goes to the other one. Against the computer it is not passed, so
    // the person moves again.
    if (!againstComputer()) turnPlayer();
}

// Reverses the records of one chessDown, newest first, as it works on the last entry of each list.
// A disc in row 3 left a count of 3, which becomes 4 again.
void FourGame::takeBackDisc() {
    if (FourBoard* cell = moveHistory.last()) {
        cell->state = 0;
        emptyInColumn[cell->column] += 1;
        moveHistory.removeLast();
    }
    if (engine::Sprite* disc = discs.last()) {
        disc->removeFromParent();
        discs.removeLast();
    }
}

// Null when no child has that name or it is of another type, so callers test the result.
engine::ButtonMenu* FourGame::gameMenu() const {
    return dynamic_cast<engine::ButtonMenu*>(childByName(kMenuName));
}

}  // namespace four
