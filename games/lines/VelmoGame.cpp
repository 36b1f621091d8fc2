/*
 * Runs the ball-lines play screen as a state machine. Touches and buttons change the game through
 * turn_, which holds the rules' own grid, and a repeating timer then plays the flight, walk or
 * clearing on the sprites in chess_ and trough_. The sprites may lag behind turn_ while a step is
 * being shown, and keepBoard() copies the grid and the next balls into the shared model so that a
 * game can be resumed. settleTurn() cuts a running step short when the game has to be saved or
 * paused. turn_ must be set up before a game is started or continued.
 */
#include "games/lines/VelmoGame.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Random.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/lines/VelmoHelp.h"
#include "games/lines/VelmoPop.h"
#include "games/lines/rules/VelmoKept.h"
#include "shell/AdUser.h"
#include "shell/CurrentScreen.h"
#include "shell/GameModel.h"
#include "shell/ShellConfig.h"
#include "shell/TouchListening.h"

namespace lines {
namespace {

// Set in init() and read by updateCoins(), which has to cope with no play screen running.
shell::CurrentScreen<VelmoGame> current;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

// Gives -1, 0 or 1, which serves as the walking direction along one axis: from column 5 to column
// 4 it is -1.
int sign(int value) {
    return (value > 0) - (value < 0);
}

// Pads to at least four digits, so 57 reads "0057"; a longer number such as 12345 is written in
// full.
std::string digits4(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4d", value);
    return text;
}

}  // namespace

// Returns a reference into the model, so saveScore() can compare and overwrite the record through
// the same choice of level. Levels 1 and 3 have a record each; any other value shares
// lineHighScore.
int32_t& classicHighScore(shell::GameModel* m) {
    switch (m->lineGameLevel) {
        case 1:
            return m->lineHighScore1;
        case 3:
            return m->lineHighScore2;
        default:
            return m->lineHighScore;
    }
}

// Picks one of four sets of pictures and measures, by screen shape and kind of game. The values
// are matched by position, so they must stay in the order VelmoLayout takes them. Vertical origins
// are counted from the middle of the screen, which is why they are negative and why the point
// functions add half the visible height.
VelmoLayout velmoLayout(bool shortScreen, bool classic) {
    if (shortScreen) {
        if (classic)
            return {"line_classical_2.png",
                    "line_classical_22.png",
                    {159, -531},
                    1,
                    {498, -662},
                    111,
                    {160, -536},
                    32};
        return {"line_level_2.png", "line_level_22.png",
                {159, -546},        1,
                {498, -670},        111,
                {160, -549},        32};
    }
    if (classic)
        return {"line_classical_1.png",
                "line_classical_11.png",
                {76, -499},
                4,
                {402, -628},
                107,
                {74, -508},
                40};
    return {"line_level_1.png", "line_level_11.png",
            {84, -424},         2,
            {402, -538},        103.5f,
            {88, -428},         40};
}

VelmoGame* VelmoGame::createScene() {
    return engine::create<VelmoGame>();
}

VelmoGame::~VelmoGame() = default;

// The centre of a ball in column x and row y. With a pitch of 100, the ball at (2, 1) lies 200 to
// the right of the origin and 100 further along y. Landing and walking both end by snapping to
// this point, so rounding on the way does not build up.
engine::Vec2 VelmoGame::ballPoint(int x, int y) const {
    return {layout_.ballOrigin.x + layout_.pitch * static_cast<float>(x),
            visible_.height / 2 + layout_.ballOrigin.y + layout_.pitch * static_cast<float>(y)};
}

engine::Vec2 VelmoGame::troughPoint(int k) const {
    return {layout_.troughOrigin.x + layout_.pitch * static_cast<float>(k),
            visible_.height / 2 + layout_.troughOrigin.y};
}

// Relies on drawBoard() appending the cells row by row: on a board 9 wide, cell (2, 1) would be
// index 11.
engine::Vec2 VelmoGame::cellPoint(int x, int y) const {
    const VelmoBoard* cell = cells_.at(static_cast<size_t>(y * kBoardSize + x));
    return cell->position();
}

bool VelmoGame::init() {
    if (!engine::Screen::init()) return false;
    shell::GameModel* m = model();
    visible_ = engine::ScreenRunner::instance().visibleSize();
    m->rewardedRequester = shell::kRequesterLines;
    current.set(this);

    layout_ = velmoLayout(m->isShortScreen, isClassic());
    coins_ = m->lineCoins;
    buildScreen();
    // Checked before turn_ is made and before the kept game is read or overwritten, so a failed
    // start leaves the player's board and score as they were.
    if (!engine::SpriteFrameCache::instance().contains("line_01.png")) {
        engine::log(engine::LogLevel::Error, "game", "ball lines: the ball pictures are missing");
        return false;
    }

    // Everything below that starts or continues a game goes through turn_, so it has to exist
    // first. The rules draw their random numbers from the engine through this callback.
    turn_.emplace(playRules(), [] { return engine::Random::instance().u32(); });
    state_ = kStopped;
    mode_ = VelmoItemMode::None;
    initGameInfo();
    drawBoard();
    // A kept game is taken up as it stands. Otherwise the score is cleared and the game marked as
    // one to continue before the first balls are drawn, so leaving at any later point finds a game
    // to resume.
    if (isContinue()) {
        continueGame();
    } else {
        startFresh();
        saveContinue(true);
        newGame();
    }

    // The ripple shown at a move's goal. It waits outside the top right of the visible area until
    // moveChess() places it, and the code that uses it accepts that it may be missing.
    wave_ = VelmoWave::create();
    if (wave_) {
        const engine::Size size = wave_->contentSize();
        wave_->setPosition(visible_.width + size.width, visible_.height + size.height);
        addChild(wave_, 1);
    }

    // Started after the board and state are ready, since the first tick already acts on state_.
    // Animation is counted in ticks, not in elapsed time, so changing kTick changes the speed of
    // flights and walks.
    engine::Scheduler::instance().every(this, &VelmoGame::gameLoop, kTick,
                                        engine::Scheduler::kForever, kFirstTick);
    shell::listenToTouches(this, &VelmoGame::touchBegan, nullptr, &VelmoGame::touchEnded);
    return true;
}

void VelmoGame::onEnter() {
    engine::Screen::onEnter();
    // The model is saved on going to the background: the turn in play is finished first, so
    // the kept board holds its landing.
    engine::NotificationCenter::instance().addObserver(this, shell::config::kNoticeWillSave,
                                                       [this](engine::Counted*) { settleTurn(); });
}

void VelmoGame::onExit() {
    // Pairs with the registration in onEnter(). The callback holds this screen's pointer, so it
    // must not stay registered once the screen has left.
    engine::NotificationCenter::instance().removeObserver(this, shell::config::kNoticeWillSave);
    engine::Screen::onExit();
}

void VelmoGame::buildScreen() {
    const float W = visible_.width;
    const float H = visible_.height;
    addBackground(this);
    if (engine::Sprite* board = engine::Sprite::createFromFile(layout_.board)) {
        board->setPosition(W / 2, H / 2);
        addChild(board);
    }
    // Sits at depth 2, above the balls at depth 1, and stays hidden until showMode() switches an
    // item on.
    overlay_ = engine::Sprite::createFromFile(layout_.overlay);
    if (overlay_) {
        overlay_->setPosition(W / 2, H / 2);
        overlay_->setVisible(false);
        addChild(overlay_, 2);
    }

    pauseButton_ = velmoButton(
        "line_pause_n.png", "line_pause_c.png", "line_pause_d.png",
        [this](engine::MenuItem* s) { menuPauseCallback(s); }, true);
    tradeButton_ = velmoButton(
        "line_trade_n.png", "line_trade_c.png", "line_trade_d.png",
        [this](engine::MenuItem* s) { menuTradeCallback(s); }, true);
    hammerButton_ = velmoButton(
        "line_hammer_n.png", "line_hammer_c.png", "line_hammer_d.png",
        [this](engine::MenuItem* s) { menuHummerCallback(s); }, true);
    storeButton_ = velmoButton(
        "line_coins_n.png", "line_coins_c.png", nullptr,
        [this](engine::MenuItem* s) { menuStoreCallback(s); }, true);
    // The placing below is chained from one button to the next, so if one is missing the menu,
    // hint and coin count are all left out.
    if (!pauseButton_ || !tradeButton_ || !hammerButton_ || !storeButton_) return;
    pauseButton_->setPosition(topLeftCorner(pauseButton_));
    // The width as drawn, after scaling. Neighbouring buttons stand 1.75 of these widths apart
    // from point to point, so a drawn width of 80 puts them 140 apart.
    const float pauseWidth = pauseButton_->contentSize().width * pauseButton_->scale();
    tradeButton_->setPosition(pauseButton_->position().x + pauseWidth * 1.75f,
                              pauseButton_->position().y);
    hammerButton_->setPosition(tradeButton_->position().x + pauseWidth * 1.75f,
                               pauseButton_->position().y);
    storeButton_->setPosition(topRightCorner(storeButton_));
    engine::ButtonMenu* menu =
        engine::ButtonMenu::create({pauseButton_, tradeButton_, hammerButton_, storeButton_});
    // hideControls() finds the menu by this name.
    addChild(menu, 2, "gameMenu");

    hint_ = engine::Sprite::createFromFrameName("line_hint1.png");
    if (hint_) {
        hint_->setScale(isShortScreen() ? 0.9f : 0.85f);
        hint_->setPosition(W / 2, pauseButton_->position().y - hint_->contentSize().height);
        hint_->setVisible(false);
        addChild(hint_, 2);
    }

    coinLabel_ = engine::BitmapFontLabel::create(std::to_string(coins_), "line_fonts2.fnt");
    if (coinLabel_) {
        const float storeWidth = storeButton_->contentSize().width * storeButton_->scale();
        // Anchored at its right edge, so a growing coin count spreads to the left and does not run
        // into the store button.
        coinLabel_->setAnchor({1, 0.5f});
        coinLabel_->setScale(0.8f);
        coinLabel_->setPosition(storeButton_->position().x - storeWidth / 2,
                                storeButton_->position().y - 28);
        addChild(coinLabel_, 2, "coins");
    }
}

void VelmoGame::initGameInfo() {
    const float W = visible_.width;
    const float y = visible_.height / 2 + layout_.ballOrigin.y + layout_.pitch * 9 + 60;
    const int high = classicHighScore(model());
    // Adds a picture and the number beside it. The label's name is how saveScore() and
    // continueGame() find it again later, so the names must match theirs.
    const auto addPair = [&](const char* frame, const char* name, float x, int value) {
        engine::Sprite* picture = engine::Sprite::createFromFrameName(frame);
        if (!picture) return;
        picture->setScale(0.7f);
        picture->setPosition(x, y);
        addChild(picture);
        engine::BitmapFontLabel* label =
            engine::BitmapFontLabel::create(digits4(value), "line_fonts1.fnt");
        if (!label) return;
        label->setAnchor({0, 0.5f});
        label->setScale(0.8f);
        // 0.35 is half of the 0.7 picture scale, so this starts 16 past the picture's right edge:
        // a picture 100 wide is drawn 70 wide and the number begins 51 from its centre.
        label->setPosition(x + picture->contentSize().width * 0.35f + 16, y);
        addChild(label, 1, name);
    };
    addPair("line_high.png", "high", W / 2 - 360, high);
    // Starts at zero for every game; continueGame() writes the kept score over it.
    addPair("line_score.png", "score", W / 2 + 90, 0);
}

// Each cell carries its own column and row, which touchBegan() reads back from the cell it hits.
// The append order, row by row, is what cellPoint() computes its index from, so the loops must not
// be swapped.
void VelmoGame::drawBoard() {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            VelmoBoard* cell = VelmoBoard::create();
            if (!cell) return;
            cell->column = x;
            cell->row = y;
            const engine::Size size = cell->contentSize();
            cell->setPosition(
                layout_.cellOrigin.x + (size.width + layout_.gap) * x,
                visible_.height / 2 + layout_.cellOrigin.y + (size.height + layout_.gap) * y);
            addChild(cell);
            cells_.append(cell);
        }
    }
}

// --- Kept state ---------------------------------------------------------------------------

void VelmoGame::startFresh() {
    // Only the score needs clearing here, because newGame() overwrites the whole kept board and
    // the next balls through keepBoard().
    model()->lineClassScore = 0;
}

bool VelmoGame::isContinue() const {
    return model()->isLineClassicContinue;
}

std::span<const int32_t> VelmoGame::keptBoard() const {
    return model()->getLineClassicBoard();
}

std::span<const int32_t> VelmoGame::keptTrough() const {
    return model()->getLineClassicTrough();
}

VelmoRules VelmoGame::playRules() const {
    shell::GameModel* m = model();
    return classicRulesFrom(m->lineChessType, m->lineEliminate, m->lineGameLevel);
}

void VelmoGame::saveBoard(int colour, int x, int y) {
    model()->saveLineClassicBoard(colour, x, y);
}

void VelmoGame::saveTrough(int colour, int slot) {
    model()->saveLineClassicTrough(colour, slot);
}

void VelmoGame::saveContinue(bool flag) {
    model()->isLineClassicContinue = flag;
}

// The kept board is a flat list, row by row, whereas chess_ is indexed by column first.
int VelmoGame::getBoard(int x, int y) {
    return model()->getLineClassicBoard()[static_cast<size_t>(y * kBoardSize + x)];
}

// Writes every cell, the empty ones too. Saving only the balls would leave cleared or moved balls
// in the kept board, and they would come back on resuming.
void VelmoGame::keepBoard() {
    const VelmoGrid& grid = turn_->grid();
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) saveBoard(grid.colourAt({x, y}), x, y);
    }
    for (int k = 0; k < kNextBalls; ++k) saveTrough(turn_->trough()[static_cast<size_t>(k)], k);
}

// Takes the new total, not the points to add. The model is updated even when a label cannot be
// found; then only the display is skipped.
void VelmoGame::saveScore(int value) {
    shell::GameModel* m = model();
    m->lineClassScore = value;
    if (auto* label = dynamic_cast<engine::BitmapFontLabel*>(childByName("score")))
        label->setText(digits4(value));
    // A reference, so the assignment below changes the record in the model. With a record of 100,
    // a score of 100 leaves it alone and 120 replaces it.
    int32_t& high = classicHighScore(m);
    if (value > high) {
        high = value;
        if (auto* label = dynamic_cast<engine::BitmapFontLabel*>(childByName("high")))
            label->setText(digits4(value));
    }
}

void VelmoGame::scoreClearing(const VelmoClearing& clearing) {
    saveScore(model()->lineClassScore + clearing.total);
}

void VelmoGame::gameOver() {
    // The next start then deals a new board instead of continuing this one. Callers set state_ to
    // kStopped first, so the timer cannot end the same game twice.
    saveContinue(false);
    model()->lineResult = 2;
    if (VelmoPop* pop = VelmoPop::createLayer()) addChild(pop, kPopZ);
    hideControls();
}

void VelmoGame::hideControls() {
    if (engine::Node* menu = childByName("gameMenu")) {
        menu->setVisible(false);
        if (auto* buttons = dynamic_cast<engine::ButtonMenu*>(menu)) buttons->setEnabled(false);
    }
    if (coinLabel_) coinLabel_->setVisible(false);
}

// --- Balls on the screen ------------------------------------------------------------------

VelmoChess* VelmoGame::drawChess(int colour, int x, int y) {
    VelmoChess* ball = VelmoChess::create(colour);
    if (!ball) return nullptr;
    ball->setPosition(ballPoint(x, y));
    addChild(ball, 1);
    // Overwrites the slot without removing a ball already there, so the caller must have emptied
    // it, as rebuildBalls() does.
    chess_[static_cast<size_t>(x)][static_cast<size_t>(y)] = ball;
    return ball;
}

void VelmoGame::genChess() {
    for (int k = 0; k < kNextBalls; ++k) {
        VelmoChess*& slot = trough_[static_cast<size_t>(k)];
        // Takes away a ball still waiting in the trough. Balls that have just landed belong to
        // chess_ by now, and landStep() has to empty their trough slots first or they would be
        // removed from the board here.
        if (slot) slot->removeFromParent();
        slot = VelmoChess::create(turn_->trough()[static_cast<size_t>(k)]);
        if (!slot) continue;
        slot->setPosition(troughPoint(k));
        addChild(slot, 1);
    }
}

// Throws away the ball sprites and draws them again from turn_, for the times when the rules have
// jumped ahead without an animation: a new game, a resumed one or a settled turn. Each slot is
// nulled after removal so that no pointer to a removed ball is left behind.
void VelmoGame::rebuildBalls() {
    for (auto& column : chess_) {
        for (VelmoChess*& ball : column) {
            if (ball) ball->removeFromParent();
            ball = nullptr;
        }
    }
    const VelmoGrid& grid = turn_->grid();
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (!grid.isEmpty({x, y})) drawChess(grid.colourAt({x, y}), x, y);
        }
    }
    genChess();
    // Read after the balls are drawn, because selected() looks up the sprite in chess_.
    selected_ = turn_->selection();
    if (VelmoChess* ball = selected()) ball->selectAction();
}

// Null both when nothing is selected and when the selected cell has no sprite, so callers test the
// result.
VelmoChess* VelmoGame::selected() const {
    if (!selected_) return nullptr;
    return chess_[static_cast<size_t>(selected_->x)][static_cast<size_t>(selected_->y)];
}

// The ball is brought to rest before selected_ is emptied, since it could not be found afterwards.
// The screen and turn_ each hold a selection, and both have to be dropped together.
void VelmoGame::clearSelection() {
    if (VelmoChess* ball = selected()) ball->rest();
    selected_.reset();
    turn_->deselect();
}

// The balls are drawn and kept before the flight begins, because placeChess() moves the trough
// sprites that rebuildBalls() creates.
void VelmoGame::newGame() {
    turn_->newGame(presetBalls());
    rebuildBalls();
    keepBoard();
    if (turn_->phase() == VelmoPhase::Flying) {
        placeChess();
    } else {
        state_ = kWaiting;
    }
}

void VelmoGame::continueGame() {
    shell::GameModel* m = model();
    if (isClassic()) {
        if (auto* label = dynamic_cast<engine::BitmapFontLabel*>(childByName("score")))
            label->setText(digits4(m->lineClassScore));
    }
    const int colours = turn_->rules().colours;
    int repaired = 0;
    const VelmoGrid grid = restoreBoard(keptBoard(), colours, &repaired);
    const VelmoTrough trough = restoreTrough(keptTrough(), colours, &repaired);
    if (repaired > 0) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "ball lines: %d kept cells or next balls were no colour in play; read as "
                     "empty",
                     repaired);
    }
    turn_->resume(grid, trough);
    rebuildBalls();
    // Writes the restored board straight back, so values that were read as empty are also empty in
    // the model.
    keepBoard();
    state_ = kWaiting;
    // A kept board whose last line took every ball: the next balls come in at once.
    if (turn_->phase() == VelmoPhase::Flying) placeChess();
}

// Prepares the flight of the next balls from the trough to the landing cells that turn_ has
// chosen, so it may be called only when the phase is Flying. Half the screen height is left out
// because it would cancel out between the two points.
void VelmoGame::placeChess() {
    tick_ = 0;
    for (int k = 0; k < kNextBalls; ++k) {
        const VelmoCell cell = turn_->landing()[static_cast<size_t>(k)];
        const float dx = layout_.pitch * cell.x + layout_.ballOrigin.x -
                         (layout_.pitch * k + layout_.troughOrigin.x);
        const float dy = layout_.pitch * cell.y + layout_.ballOrigin.y - layout_.troughOrigin.y;
        // The move per tick, cut to whole units: a distance of 333 gives 16.65 and so 16. The part
        // cut off is made good when landStep() sets the ball on its cell.
        step_[static_cast<size_t>(k)] = {std::trunc(dx / 20), std::trunc(dy / 20)};
    }
    state_ = kFlying;
}

// --- The turn -------------------------------------------------------------------------------

void VelmoGame::gameLoop(float dt) {
    (void)dt;
    switch (state_) {
        case kFlying:
            landStep();
            break;
        case kWalking:
            walkStep();
            break;
        case kClearing:
            clearStep();
            break;
        case kNoRoom:
            // Stopped before gameOver() so this case runs once. arrive() sets kNoRoom, which puts
            // the end of the game on the tick after the last ball has reached its cell.
            state_ = kStopped;
            playEffect("line_over.mp3");
            gameOver();
            break;
        default:
            break;
    }
}

void VelmoGame::landStep() {
    ++tick_;
    for (int k = 0; k < kNextBalls; ++k) {
        if (VelmoChess* ball = trough_[static_cast<size_t>(k)])
            ball->setPosition(troughPoint(k) + step_[static_cast<size_t>(k)] * tick_);
    }
    if (tick_ < kFlightTicks) return;
    // Copied before land(), so the loop below still knows where these balls flew even if turn_
    // moves on to other cells.
    const std::array<VelmoCell, kNextBalls> landing = turn_->landing();
    const VelmoClearing clearing = turn_->land();
    for (int k = 0; k < kNextBalls; ++k) {
        const VelmoCell cell = landing[static_cast<size_t>(k)];
        VelmoChess*& ball = trough_[static_cast<size_t>(k)];
        if (!ball) continue;
        ball->setPosition(ballPoint(cell.x, cell.y));
        chess_[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = ball;
        // The sprite now belongs to chess_. Emptying the trough slot keeps genChess() below from
        // removing it when it fills the trough again.
        ball = nullptr;
    }
    keepBoard();
    genChess();
    if (clearing.empty()) {
        state_ = kWaiting;
    } else {
        takeClearing(clearing);
    }
}

// Adds the points at once but leaves the balls on show until clearStep() runs on the next tick.
// Since the score is already counted here, clearStep() must not add it again.
void VelmoGame::takeClearing(const VelmoClearing& clearing) {
    pending_ = clearing;
    scoreClearing(clearing);
    playEffect("line_eliminate.mp3");
    state_ = kClearing;
}

void VelmoGame::clearStep() {
    for (const VelmoClearedBall& cleared : pending_.balls) {
        VelmoChess*& ball =
            chess_[static_cast<size_t>(cleared.cell.x)][static_cast<size_t>(cleared.cell.y)];
        // A cell with no sprite is passed over, and no points float up from it.
        if (!ball) continue;
        ball->eliminateAction();
        // The slot lets go of the ball as soon as its action starts, so another ball can take the
        // cell.
        ball = nullptr;
        playScore(cleared.points, cleared.cell.x, cleared.cell.y);
    }
    if (selected_ && turn_->grid().isEmpty(*selected_)) selected_.reset();
    // Counted before pending_ is emptied, because saveEcount() needs it afterwards.
    const int count = static_cast<int>(pending_.balls.size());
    pending_ = {};
    // Set before the check below, since placeChess() changes it to kFlying; the other way round
    // the new flight would never be played.
    state_ = kWaiting;
    // A clearing that took every ball leaves nothing to move: the next balls come in.
    if (turn_->phase() == VelmoPhase::Flying) placeChess();
    saveEcount(count);
    // Comes last because it may stop the game: settleTurn() looks for kStopped after it.
    gameWin();
}

void VelmoGame::playScore(int points, int x, int y) {
    engine::BitmapFontLabel* label =
        engine::BitmapFontLabel::create(std::to_string(points), "line_fonts1.fnt");
    if (!label) return;
    // The factors act on the origin alone, so the label is shifted from the ball by the same
    // amount in every cell.
    label->setPosition(0.97f * layout_.ballOrigin.x + layout_.pitch * x,
                       layout_.pitch * y + 0.95f * (visible_.height / 2 + layout_.ballOrigin.y));
    label->setScale(0.7f);
    addChild(label, 3);
    // Over half a second the label grows from 0.7 to 0.75 and moves by its own height, then
    // detaches itself, so no pointer to it needs keeping.
    label->begin(engine::Chain::of(
        engine::Together::of(engine::Scale::to(0.5, 0.75f),
                             engine::Move::by(0.5, {0, label->contentSize().height})),
        engine::Detach::of()));
}

void VelmoGame::selectChess(int x, int y) {
    playEffect("line_select.mp3");
    // The old ball is put to rest while selected_ still points at it; after the change selected()
    // would find the new one.
    if (VelmoChess* ball = selected()) ball->rest();
    if (!turn_->select({x, y})) return;
    selected_ = VelmoCell{x, y};
    if (VelmoChess* ball = selected()) ball->selectAction();
}

void VelmoGame::moveChess(int x, int y) {
    if (!selected_ || !selected()) return;
    // Copied because selected_ is set to the goal below while the old slot still has to be
    // emptied.
    const VelmoCell from = *selected_;
    const VelmoMove result = turn_->move({x, y});
    // The selection stays as it was, so the player can try another goal with the same ball.
    if (result == VelmoMove::NoPath) {
        playEffect("line_not.mp3");
        return;
    }
    if (result != VelmoMove::Moved) return;
    VelmoChess* ball = selected();
    chess_[static_cast<size_t>(from.x)][static_cast<size_t>(from.y)] = nullptr;
    chess_[static_cast<size_t>(x)][static_cast<size_t>(y)] = ball;
    // From here the slot and the selection name the goal although the sprite still stands at the
    // start; only its position catches up during the walk. The board kept on the next line comes
    // from turn_ after the move.
    selected_ = VelmoCell{x, y};
    keepBoard();
    ball->rest();

    const std::vector<AStarNode>& path = turn_->path();
    const int n = static_cast<int>(path.size());
    // The path runs from goal to start, so the walk counts down. With 4 nodes it begins at index
    // 3, the start, heads for index 2 and is over at index 0. A move that succeeds must give at
    // least two nodes, as the next line reads the last two.
    pathIndex_ = n - 1;
    direction_ = {static_cast<float>(sign(path[n - 2].x - path[n - 1].x)),
                  static_cast<float>(sign(path[n - 2].y - path[n - 1].y))};
    progress_ = 0;
    speed_ = walkSpeed(layout_.baseSpeed, layout_.ballOrigin.x, n);
    playEffect("line_move.mp3");
    if (wave_) {
        wave_->setPosition(ballPoint(x, y));
        wave_->setVisible(true);
        wave_->waveAction();
    }
    state_ = kWalking;
}

void VelmoGame::walkStep() {
    const std::vector<AStarNode>& path = turn_->path();
    // With no usable path the move is finished at once, so the game cannot get stuck in the
    // walking state.
    if (path.empty() || pathIndex_ <= 0 || pathIndex_ >= static_cast<int>(path.size())) {
        arrive();
        return;
    }
    // The walking ball stands in its goal's slot (the selection may have been dropped by the
    // hammer button meanwhile).
    const VelmoCell goal = path.front().cell();
    VelmoChess* ball = chess_[static_cast<size_t>(goal.x)][static_cast<size_t>(goal.y)];
    if (!ball) {
        arrive();
        return;
    }
    const AStarNode& node = path[static_cast<size_t>(pathIndex_)];
    // Progress is a whole number, so the fraction is lost on each tick: a speed of 7.8 advances 7,
    // and one below 1 would never advance.
    progress_ = static_cast<int>(static_cast<float>(progress_) + speed_);
    ball->setPosition(ballPoint(node.x, node.y) + direction_ * static_cast<float>(progress_));
    if (layout_.pitch > static_cast<float>(progress_)) return;
    --pathIndex_;
    const AStarNode& next = path[static_cast<size_t>(pathIndex_)];
    // Whatever was walked beyond the cell is dropped, not carried over. With a pitch of 111 and a
    // speed of 30, progress goes 30, 60, 90, 120, so a cell takes four ticks and the ball is set
    // back by 9.
    ball->setPosition(ballPoint(next.x, next.y));
    if (pathIndex_ > 0) {
        const AStarNode& after = path[static_cast<size_t>(pathIndex_ - 1)];
        direction_ = {static_cast<float>(sign(after.x - next.x)),
                      static_cast<float>(sign(after.y - next.y))};
        progress_ = 0;
    } else {
        arrive();
    }
}

void VelmoGame::hideWave() {
    if (!wave_) return;
    wave_->cancelActions();
    wave_->setVisible(false);
}

// Ends the walk, whether it ran its course or its path could not be followed. The sprite is set on
// the goal before turn_->arrive(), while the path is still the one just walked, and the board is
// kept before the outcome is chosen so that it is saved in each case.
void VelmoGame::arrive() {
    hideWave();
    if (!turn_->path().empty()) {
        const VelmoCell goal = turn_->path().front().cell();
        if (VelmoChess* ball = chess_[static_cast<size_t>(goal.x)][static_cast<size_t>(goal.y)])
            ball->setPosition(ballPoint(goal.x, goal.y));
    }
    selected_.reset();
    const VelmoArrival arrival = turn_->arrive();
    keepBoard();
    switch (arrival.kind) {
        case VelmoArrival::Kind::Cleared:
            takeClearing(arrival.clearing);
            break;
        // No line was made, so the next balls come in.
        case VelmoArrival::Kind::Flying:
            placeChess();
            break;
        case VelmoArrival::Kind::NoRoom:
            // The timer ends the game on its next tick.
            state_ = kNoRoom;
            break;
        case VelmoArrival::Kind::Ignored:
            state_ = kWaiting;
            break;
    }
}

// Undoes a move still being walked: the ball goes back to its start and stays selected, so the
// player can send it elsewhere.
void VelmoGame::cancelMove() {
    hideWave();
    const std::vector<AStarNode>& path = turn_->path();
    // path refers to the list inside turn_ and is read again below, so cancelMove() has to leave
    // it in place. If there is nothing to undo, the state stays as it is and the timer finishes
    // the walk.
    if (path.empty() || !turn_->cancelMove()) return;
    const VelmoCell start = path.back().cell();
    const VelmoCell goal = path.front().cell();
    VelmoChess* ball = chess_[static_cast<size_t>(goal.x)][static_cast<size_t>(goal.y)];
    chess_[static_cast<size_t>(goal.x)][static_cast<size_t>(goal.y)] = nullptr;
    chess_[static_cast<size_t>(start.x)][static_cast<size_t>(start.y)] = ball;
    selected_ = start;
    keepBoard();
    if (ball) {
        ball->setPosition(ballPoint(start.x, start.y));
        ball->selectAction();
    }
    state_ = kWaiting;
}

// Brings the game to rest at once, for saving and pausing. True means it is waiting for the player
// and can go on; false means it has ended or was already stopped.
bool VelmoGame::settleTurn() {
    switch (state_) {
        case kWaiting:
            return true;
        case kClearing:
            clearStep();
            // The clearing may have brought the next balls: they land too.
            return state_ == kFlying ? settleTurn() : state_ != kStopped;
        case kNoRoom:
            state_ = kStopped;
            playEffect("line_over.mp3");
            gameOver();
            return false;
        case kFlying:
        case kWalking: {
            hideWave();
            // The rules play the rest of the turn in one go, so the sprites are redrawn from the
            // result instead of being moved there.
            const VelmoSettled settled = turn_->settle();
            pending_ = {};
            rebuildBalls();
            keepBoard();
            state_ = kWaiting;
            if (!settled.clearing.empty()) {
                // Scored here and not through takeClearing(), because the redrawn board no longer
                // needs a clearing step; going through both would count the points twice.
                scoreClearing(settled.clearing);
                saveEcount(static_cast<int>(settled.clearing.balls.size()));
                gameWin();
                // A win has already ended the game, so it must not be ended again below.
                if (state_ == kStopped) return false;
            }
            if (settled.over) {
                state_ = kStopped;
                playEffect("line_over.mp3");
                gameOver();
                return false;
            }
            return true;
        }
        default:
            return false;
    }
}

bool VelmoGame::touchBegan(const engine::Touch& touch) {
    // A touch during the walk takes the move back wherever it falls, and does nothing else.
    if (state_ == kWalking) {
        cancelMove();
        return true;
    }
    // No touches are taken while balls fly or vanish, since the sprites and the grid may differ
    // then.
    if (state_ != kWaiting) return false;
    const VelmoBoard* hit = nullptr;
    for (const VelmoBoard* cell : cells_) {
        // Tested against the board cells, not the balls, so empty cells can be hit as goals.
        if (cell->boundingBox().contains(touch.location)) {
            hit = cell;
            break;
        }
    }
    if (!hit) return false;
    const int x = hit->column;
    const int y = hit->row;
    if (!turn_->grid().isEmpty({x, y})) {
        if (mode_ == VelmoItemMode::Hammer) {
            hammerChess(x, y);
        } else if (mode_ == VelmoItemMode::Trade) {
            tradeChess(x, y);
        } else {
            selectChess(x, y);
        }
    } else if (selected_ && mode_ == VelmoItemMode::None) {
        // Reached only with a ball selected and no item switched on; in item mode a tap on an
        // empty cell changes nothing.
        moveChess(x, y);
    }
    return true;
}

void VelmoGame::touchEnded(const engine::Touch& touch) {
    (void)touch;
}

// --- Buttons --------------------------------------------------------------------------------

void VelmoGame::menuPauseCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    // A turn still on its way is finished first, so the pause keeps its landing.
    if (!settleTurn()) return;
    // Reached only if the game can still go on; one that ended while settling stays on this
    // screen.
    fadeTo(VelmoHelp::createScene());
}

void VelmoGame::menuStoreCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    shell::AdUser::sharedUser()->showRewardedAd();
}

void VelmoGame::menuTradeCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    if (pressTrade(coins_) == VelmoItemPress::RequestAd) {
        shell::AdUser::sharedUser()->showRewardedAd();
        return;
    }
    if (VelmoChess* ball = selected()) ball->rest();  // it stays selected
    // A second press switches the item off again at no cost, as the coins are taken in
    // tradeChess() after the swap.
    mode_ = mode_ == VelmoItemMode::Trade ? VelmoItemMode::None : VelmoItemMode::Trade;
    showMode();
    // Leaving trade mode forgets the ball picked first, so that the next trade does not begin with
    // an old choice.
    if (mode_ == VelmoItemMode::None && tradePick_.first()) {
        const VelmoCell first = *tradePick_.first();
        if (VelmoChess* ball = chess_[static_cast<size_t>(first.x)][static_cast<size_t>(first.y)])
            ball->rest();
        tradePick_.reset();
    }
}

void VelmoGame::menuHummerCallback(engine::MenuItem* sender) {
    (void)sender;
    playEffect("item4.mp3");
    const VelmoItemPress press = pressHammer(coins_, getChessCount());
    if (press == VelmoItemPress::RequestAd) {
        shell::AdUser::sharedUser()->showRewardedAd();
        return;
    }
    if (press == VelmoItemPress::Nothing) return;
    // Unlike the trade button, this drops the selection in turn_ as well. It can happen during a
    // walk, which is why walkStep() finds its ball through the path.
    clearSelection();
    mode_ = mode_ == VelmoItemMode::Hammer ? VelmoItemMode::None : VelmoItemMode::Hammer;
    showMode();
}

// While an item is on, pause, store and the other item are disabled. The item's own button stays
// enabled, since it is the way to switch the item off.
void VelmoGame::showMode() {
    const bool on = mode_ != VelmoItemMode::None;
    if (overlay_) overlay_->setVisible(on);
    if (hint_) {
        hint_->setVisible(on);
        if (on)
            hint_->showFrame(mode_ == VelmoItemMode::Trade ? "line_hint1.png" : "line_hint2.png");
    }
    if (pauseButton_) pauseButton_->setEnabled(!on);
    if (storeButton_) storeButton_->setEnabled(!on);
    if (tradeButton_) tradeButton_->setEnabled(mode_ != VelmoItemMode::Hammer);
    if (hammerButton_) hammerButton_->setEnabled(mode_ != VelmoItemMode::Trade);
}

void VelmoGame::tradeChess(int x, int y) {
    const auto ballAt = [this](VelmoCell cell) {
        return chess_[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)];
    };
    // Read before tap(), which may replace the first pick; the old ball is needed to put it to
    // rest.
    const std::optional<VelmoCell> old = tradePick_.first();
    const VelmoTradePick::Step step = tradePick_.tap(turn_->grid(), {x, y});
    using Kind = VelmoTradePick::Step::Kind;
    switch (step.kind) {
        case Kind::Ignored:
            return;
        case Kind::FirstChosen:
        case Kind::FirstMoved:
            playEffect("line_select.mp3");
            if (old && ballAt(*old)) ballAt(*old)->rest();
            if (VelmoChess* ball = ballAt(step.first)) ball->selectAction();
            return;
        case Kind::Swap:
            break;
    }
    playEffect("line_trade.mp3");
    // Both colours are read before the trade, as afterwards the grid holds them swapped, or no
    // longer holds them if a line was cleared.
    const int firstColour = turn_->grid().colourAt(step.first);
    const int secondColour = turn_->grid().colourAt(step.second);
    const std::optional<VelmoClearing> clearing = turn_->trade(step.first, step.second);
    // No value means the trade was refused, and it costs nothing. An empty clearing is different:
    // the swap took place but made no line, and it is paid for.
    if (!clearing) return;
    // The swapped balls stay on show until the clearing step takes those in a line.
    if (VelmoChess* first = ballAt(step.first)) {
        // The two sprites stay where they are and exchange colours, so chess_ needs no change.
        first->changeType(secondColour);
        first->rest();
    }
    if (VelmoChess* second = ballAt(step.second)) second->changeType(firstColour);
    keepBoard();
    updateCoins(-kTradePrice);
    mode_ = VelmoItemMode::None;
    showMode();
    selected_ = turn_->selection();
    // Comes last because it starts the clearing state; with no line the game simply goes on
    // waiting.
    if (!clearing->empty()) takeClearing(*clearing);
}

void VelmoGame::hammerChess(int x, int y) {
    VelmoChess* ball = chess_[static_cast<size_t>(x)][static_cast<size_t>(y)];
    const int colour = turn_->hammer({x, y});
    // Nothing was removed, so no points are given and no coins are taken.
    if (colour == kEmpty) return;
    playEffect("line_eliminate.mp3");
    if (ball) ball->eliminateAction();
    chess_[static_cast<size_t>(x)][static_cast<size_t>(y)] = nullptr;
    playScore(kHammerPoints, x, y);
    scoreHammer(colour);
    keepBoard();
    updateCoins(-kHammerPrice);
    mode_ = VelmoItemMode::None;
    showMode();
    // Taken over from turn_, so the screen does not keep a selection that the rules have dropped.
    selected_ = turn_->selection();
    gameWin();
}

void VelmoGame::scoreHammer(int colour) {
    (void)colour;
    saveScore(model()->lineClassScore + kHammerPoints);
}

void VelmoGame::updateCoins(int amount) {
    shell::GameModel* m = model();
    // Prices arrive as negative amounts and rewards as positive ones. The model holds the lasting
    // balance and is changed first, whether or not a screen is there to show it.
    m->lineCoins += amount;
    VelmoGame* shown = current.running();
    if (!shown) return;  // the reward reached the model; no play screen shows it
    // The item buttons judge by this copy, so without the refresh they would go by the old
    // balance.
    shown->coins_ = m->lineCoins;
    if (shown->coinLabel_) shown->coinLabel_->setText(std::to_string(m->lineCoins));
}

}  // namespace lines
