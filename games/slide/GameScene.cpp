/*
 * Builds the puzzle screen and links touches, clock and pictures to the rules object `play_`.
 * Set-up creates the tiles in value order, then shuffles and places them, and last starts the
 * clock and the touch handling. A touch that begins on a tile becomes a tap on `play_`, and the
 * move it returns updates the tiles' cells and starts their slides. The end of the touch asks
 * `play_` about a win, which stores the best time, stops the clock and schedules the overlay.
 * Without a valid board size `play_` stays empty, and the touch and clock handlers do nothing.
 */
#include "games/slide/GameScene.h"

#include <array>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Format.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/slide/SlideButtons.h"
#include "games/slide/WinLayer.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"
#include "shell/TouchListening.h"

namespace slide {
namespace {

// Digits shrink with the board so that two of them fit a tile.
constexpr std::array<float, 6> kDigitScale = {1.0f, 0.7f, 0.5f, 0.42f, 0.35f, 0.31f};

constexpr engine::Color kSizeTextColor{63, 55, 49};
constexpr int kMenuZ = 9;
constexpr double kMoveSeconds = 0.1;
// Longer than `kMoveSeconds`, so the last slide has finished before the overlay covers the board.
constexpr double kWinOverlayDelay = 0.25;
constexpr float kMoveVolume = 0.5f;

}  // namespace

GameScene* GameScene::createScene() {
    return engine::create<GameScene>();
}

bool GameScene::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();

    engine::Sprite* background = stretchedBackground(visible);

    columnCount = rowCount = model->numberSize;
    // Every game starts its clock from 0, so the win overlay never shows an earlier game's
    // time.
    model->numberElapsed = 0;
    // The smallest size takes index 0 of the table. The test keeps a size outside the range from
    // reading past it; `createBoard` then makes no tiles either.
    if (columnCount >= SlideBoard::kMinSize && columnCount <= SlideBoard::kMaxSize)
        digitScale = kDigitScale[static_cast<size_t>(columnCount - SlideBoard::kMinSize)];

    // Narrow screens take more room between the bars and around the board.
    const bool wide = W / H > 0.6f;
    const float barGap = wide ? 212 : 256;
    const float boardGap = wide ? 140 : 200;

    engine::ImageButton* back =
        imageButton("backItem.png", [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    engine::ToggleButton* soundButton =
        soundToggle("soundItemOn.png", "soundItemOff.png", model->sound,
                    [this](engine::MenuItem* sender) { menuSoundCallback(sender); });
    engine::ImageButton* replay = imageButton(
        "replayItem.png", [this](engine::MenuItem* sender) { menuReplayCallback(sender); });
    // The back button sets the height of the whole top row, and the replay button, clock and board
    // hang below it. If its picture is missing, the row falls back to the screen's top edge.
    float barY = H;
    if (back) {
        barY = H - back->contentSize().height;
        back->setPosition(back->contentSize().width, barY);
    }
    if (soundButton) soundButton->setPosition(W - soundButton->contentSize().width, barY);
    const float replayY = barY - barGap;
    if (replay) replay->setPosition(W - replay->contentSize().width, replayY);
    addChild(engine::ButtonMenu::create({back, replay, soundButton}), kMenuZ);

    engine::Sprite* infoBar = engine::Sprite::createFromFrameName("infoBar.png");
    if (infoBar) {
        infoBar->setPosition(W / 2 + 2, barY);
        const engine::Size bar = infoBar->contentSize();
        engine::TextStyle style{.fontFile = "tahoma_bold.ttf", .fontSize = 64};
        style.align = engine::TextAlign::Center;
        if (auto* label = engine::TextLabel::create(
                engine::formatBounded(32, "%d X %d", columnCount, rowCount), style)) {
            label->setColor(kSizeTextColor);
            label->setPosition(bar.width / 2, bar.height / 2 + 2);
            infoBar->addChild(label);
        }
    }

    engine::Sprite* timeCase = engine::Sprite::createFromFrameName("timeCase.png");
    if (timeCase) {
        const engine::Size box = timeCase->contentSize();
        timeCase->setPosition(W / 2 - box.width / 2, replayY);
        engine::TextStyle style{.fontFile = "arial.ttf", .fontSize = 56};
        style.align = engine::TextAlign::Center;
        timeLabel = engine::TextLabel::create("00:00", style);
        if (timeLabel) {
            timeLabel->setPosition(box.width / 2 + 24, box.height / 2);
            timeCase->addChild(timeLabel);
        }
    }

    boardCase = engine::Sprite::createFromFrameName("case.png");
    // An empty sprite takes the place of a missing picture, because the tiles need a parent and
    // the code below uses `boardCase` without a null test.
    if (!boardCase) boardCase = engine::Sprite::createEmpty();
    boardCase->setPosition(W / 2, replayY - boardCase->contentSize().height / 2 - boardGap);

    // Added after the menu at the default order, so the menu stays above them all.
    if (background) addChild(background);
    if (infoBar) addChild(infoBar);
    if (timeCase) addChild(timeCase);
    addChild(boardCase);

    // The order matters: `initBoard` places the tiles that `createBoard` made, and gives up when
    // there are none.
    createBoard();
    initBoard(visible);

    engine::Scheduler::instance().every(this, &GameScene::updateTime, 1.0);

    shell::listenToTouches(this, &GameScene::touchBegan, nullptr, &GameScene::touchEnded);
    return true;
}

void GameScene::createBoard() {
    const int n = columnCount;
    if (n < SlideBoard::kMinSize || n > SlideBoard::kMaxSize) return;
    tilesByValue.clear();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            NumBoard* tile = NumBoard::createBoard(n - 2);
            // A tile without its picture still holds its place, so the board stays whole.
            if (!tile) tile = engine::createWith<NumBoard>([](NumBoard& t) { return t.init(); });
            // Values run from 1 along the rows: with n = 4, i = 1 and j = 2 the tile gets 1 * 4 +
            // 2 + 1 = 7.
            tile->initBoardValue(i * n + j + 1, digitScale);
            // These are plain pointers that do not keep a tile alive, so the tiles must stay on
            // `boardCase` as long as the vector is used.
            tilesByValue.push_back(tile);
            boardTiles.append(tile);
            boardCase->addChild(tile);
        }
    }
}

void GameScene::initBoard(engine::Size size) {
    (void)size;
    const int n = columnCount;
    // Leaving before `play_` is filled is what the `!play_` tests in the handlers rely on.
    if (tilesByValue.empty()) return;
    play_.emplace(n, [] { return engine::random::u32(); });

    const SlideBoard& board = play_->board();
    const engine::Size box = boardCase->contentSize();
    const engine::Size cell = tilesByValue.front()->contentSize();
    // The list was filled in value order; it is refilled in the shuffled order, row by row, with
    // the same tiles.
    boardTiles.clear();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            NumBoard* tile = tileOfValue(board.valueAt({c, r}));
            // Centres the grid in the case. With a box 600 wide, cells of 100 and n = 4, the first
            // x is (600 - 300) / 2 = 150 and the last 450, even about the middle at 300. Row 0
            // gets the largest y, so it is at the top.
            tile->setPosition((box.width - cell.width * (n - 1)) / 2 + cell.width * c,
                              (box.height - cell.height * (n - 1)) / 2 + cell.height * (n - 1 - r));
            tile->column = c;
            tile->row = r;
            // The hole is a real tile that is merely hidden; it keeps its place in the lists.
            tile->setVisible(tile->value != board.holeValue());
            boardTiles.append(tile);
        }
    }
}

// Valid values are 1 to n * n, so 1 to 16 on a 4 x 4 board; others give null.
NumBoard* GameScene::tileOfValue(int value) const {
    if (value < 1 || value > static_cast<int>(tilesByValue.size())) return nullptr;
    return tilesByValue[static_cast<size_t>(value - 1)];
}

// Needs at least one tile, because the first one supplies the step. `moveBoard` can count on that,
// since `play_` exists only after tiles were made. A positive `dy` moves up.
engine::Strong<engine::Action> GameScene::moveAction(int dx, int dy) const {
    const engine::Size cell = tilesByValue.front()->contentSize();
    return engine::Move::by(kMoveSeconds, {dx * cell.width, dy * cell.height});
}

bool GameScene::touchBegan(const engine::Touch& touch) {
    if (!play_ || play_->isWon()) return false;
    // Tested against the pictures where they stand, even while they are still sliding.
    const engine::Vec2 point = boardCase->convertToNodeSpace(touch.location);
    const int hole = play_->board().holeValue();
    for (size_t i = 0; i < boardTiles.size(); ++i) {
        NumBoard* tile = boardTiles.at(i);
        // The hidden hole tile still has a bounding box, so it is passed over by value; otherwise
        // it could catch the touch.
        if (tile->value == hole || !tile->boundingBox().contains(point)) continue;
        tapColumn = tile->column;
        tapRow = tile->row;
        moveBoard();
        // True means that a tile was hit, even if it is not in line with the hole and nothing
        // slid.
        return true;
    }
    return false;
}

void GameScene::touchEnded(const engine::Touch& touch) {
    (void)touch;
    gameWon();
}

// The rules decide first, and a tap that moves nothing leaves the pictures alone and makes no
// sound. Otherwise each tile's cell changes at once while its picture follows over 0.1 s, so a
// further tap already uses the new cells.
void GameScene::moveBoard() {
    const std::optional<SlideMove> move = play_->tap({tapColumn, tapRow});
    if (!move) return;
    for (int value : move->values) {
        NumBoard* tile = tileOfValue(value);
        if (!tile) continue;
        // For a row step of 1 the tile's `row` grows by one and its picture moves one cell height
        // down, hence the minus sign in the action below.
        tile->column += move->columnStep;
        tile->row += move->rowStep;
        // Rows count downwards, the screen's y upwards.
        tile->begin(moveAction(move->columnStep, -move->rowStep));
    }
    // Outside the loop, so a run of several tiles makes one sound.
    if (shell::GameModel::shareModel()->sound) {
        engine::AudioPlayer& audio = engine::AudioPlayer::instance();
        audio.setVolume(audio.play("num_move.mp3"), kMoveVolume);
    }
}

void GameScene::gameWon() {
    if (!play_ || !play_->finishTouch()) return;
    shell::GameModel* model = shell::GameModel::shareModel();
    // A reference, so the assignment below writes straight into the model's record for this board
    // size.
    int32_t& best = model->numberBest[bestTimeIndex(columnCount)];
    best = bestTimeAfterWin(best, elapsed());
    // The clock shows its last time from now on.
    engine::Scheduler::instance().cancel(this, &GameScene::updateTime);
    engine::Scheduler::instance().after(this, &GameScene::updateDelayWon, kWinOverlayDelay);
}

// Counts calls, not measured time: each one is a tick of the game's clock, and the interval passed
// in is ignored. The model gets a copy of the elapsed time as well as the label.
void GameScene::updateTime(float interval) {
    (void)interval;
    if (!play_) return;
    play_->tick();
    shell::GameModel::shareModel()->numberElapsed = elapsed();
    if (timeLabel) timeLabel->setText(play_->clock().text());
}

void GameScene::updateDelayWon(float delay) {
    (void)delay;
    // At the default order: it covers the board and the bars, not the menu above them.
    if (WinLayer* overlay = WinLayer::createLayer()) addChild(overlay);
}

void GameScene::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item1.mp3");
    if (engine::Screen* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void GameScene::menuSoundCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    // The click first: switching the sound off is heard, switching it on is not.
    model->playEffect("item1.mp3");
    model->sound = !model->sound;
}

// Replay builds a whole new screen with the model's unchanged size, so the shuffle, clock and won
// state start afresh. If that screen cannot be created, the current game stays.
void GameScene::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("item1.mp3");
    if (GameScene* again = GameScene::createScene())
        engine::ScreenRunner::instance().replace(again);
}

}  // namespace slide
