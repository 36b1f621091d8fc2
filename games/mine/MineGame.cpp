/*
 * Plays one round of mine sweeping on screen: it builds the bar and the cell grid, feeds touches
 * to the rules and paints what they answer. A touch goes through touch_, which tells a tap from a
 * long press, then travels as a notice carrying the cell to board_, whose outcome apply() turns
 * into faces, sounds, repainted cells and the end of the round. The cells are appended row by row
 * and looked up by board index, so both orders must agree. init() must settle the stored settings
 * before onEnter() builds the board from them.
 */
#include "games/mine/MineGame.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"
#include "games/mine/MineMore.h"
#include "games/mine/MineOver.h"
#include "games/mine/MineStyle.h"
#include "games/mine/rules/MineCustom.h"
#include "games/mine/rules/MineRecords.h"
#include "shell/AdUser.h"
#include "shell/GameModel.h"
#include "shell/MainScene.h"

namespace mine {
namespace {

constexpr engine::Color kBackdrop{180, 180, 180};
constexpr const char* kButtonSound = "item5.mp3";
constexpr float kButtonScale = 0.7f;
constexpr float kButtonTextSize = 64;
constexpr float kLabelSize = 40;
constexpr float kCounterScale = 0.6f;
constexpr float kFaceScale = 0.7f;
constexpr int kBarZOrder = 1;
// Marks the pending face change so that updateFace() can cancel it without touching other actions.
constexpr int kFaceTag = 7;

// A top-bar button's picture with its text.
engine::Sprite* barPicture(const char* frame, const std::string& text) {
    engine::Sprite* picture = engine::Sprite::createFromFrameName(frame);
    // A missing frame gives a null picture, while a missing label still gives a usable picture
    // without text.
    if (!picture) return nullptr;
    if (engine::TextLabel* label = mineLabel(text, kButtonTextSize, kMineDark, {0.5f, 0.5f})) {
        label->setPosition(picture->contentSize().width / 2, picture->contentSize().height / 2);
        picture->addChild(label);
    }
    return picture;
}

}  // namespace

void MinePlatformRandom::seed(std::uint32_t seconds) {
    engine::random::srandom(seconds);
}

std::uint32_t MinePlatformRandom::next() {
    return static_cast<std::uint32_t>(engine::random::rand());
}

MineGame* MineGame::createScene() {
    return engine::create<MineGame>();
}

MineGame::~MineGame() = default;

bool MineGame::init() {
    if (!engine::Screen::init()) return false;
    if (engine::ColorLayer* back = engine::ColorLayer::create(kBackdrop, 255)) addChild(back);

    // A settings file can hold anything: a difficulty or custom size no board can have is
    // brought into range, in the model too, so the pages show what is played.
    shell::GameModel* model = shell::GameModel::shareModel();
    if (sanitizedLevel(model->mineLevel) != model->mineLevel) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "mine sweeping: stored difficulty %d is none; the beginner board is used",
                     model->mineLevel);
        model->mineLevel = sanitizedLevel(model->mineLevel);
    }
    const MineCustom stored{model->customWidth, model->customHeight, model->customMines};
    const MineCustom custom = stored.sanitized();
    if (!(custom == stored)) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "mine sweeping: stored custom board %d x %d with %d mines is out of range; "
                     "%d x %d with %d mines is used",
                     stored.width, stored.height, stored.mines, custom.width, custom.height,
                     custom.mines);
        model->customWidth = custom.width;
        model->customHeight = custom.height;
        model->customMines = custom.mines;
    }
    // Read only after the model has been corrected, so level_ and the stored difficulty agree.
    level_ = model->mineLevel;

    // The callbacks capture this, so they must not outlive the screen; onExit() removes both.
    engine::NotificationCenter& notices = engine::NotificationCenter::instance();
    notices.addObserver(this, kNoticeTap, [this](engine::Counted* cell) { onCellClicked(cell); });
    notices.addObserver(this, kNoticeLongPress,
                        [this](engine::Counted* cell) { onCellLongClicked(cell); });
    return true;
}

void MineGame::onEnter() {
    engine::Screen::onEnter();
    // The board is built on the first entry only; entering again with a board in place must not
    // deal a second one over it.
    if (!board_) buildBoard();
}

void MineGame::onExit() {
    engine::NotificationCenter& notices = engine::NotificationCenter::instance();
    notices.removeObserver(this, kNoticeTap);
    notices.removeObserver(this, kNoticeLongPress);
    engine::Screen::onExit();
}

// The order matters: the bar comes first because it makes bombLabel, which is filled in near the
// end, and the cells come before the board because each is painted from its state once the mines
// are placed. Touches are connected last, when cells and board both exist.
void MineGame::buildBoard() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    visible_ = visible;
    const float W = visible.width;
    const float H = visible.height;
    shell::GameModel* model = shell::GameModel::shareModel();
    const MineSize size =
        boardSize(level_, MineCustom{model->customWidth, model->customHeight, model->customMines});
    rowCount = size.rows;
    colCount = size.cols;
    bombCount = size.mines;

    buildBar(visible);

    const float S = MineCell::kSize;
    engine::Layer* container = engine::Layer::create();
    container->setContentSize({colCount * S, rowCount * S});
    container_ = container;

    caseSprite = engine::NineSliceSprite::create("mine_case.png");
    // The frame is 16 units larger than the cells, 8 on each side, but never wider than the screen
    // or taller than its height less 512. On a 1080 x 1920 screen a 9 x 9 board needs 864 units
    // and gets an 880 x 880 frame; 30 columns would need 2896, so the frame stops at 1080 and the
    // remaining columns are reached by scrolling the 1064-unit view.
    const engine::Size frame{std::min(W, colCount * S + 16), std::min(H - 512, rowCount * S + 16)};
    if (caseSprite) {
        caseSprite->setPreferredSize(frame);
        caseSprite->setPosition(W / 2, H / 2);
        addChild(caseSprite);
    }
    const engine::Size view{frame.width - 16, frame.height - 16};
    scrollView = engine::ScrollView::create(view, container);
    scrollView->setDirection(engine::ScrollView::Direction::Both);
    scrollView->setTouchEnabled(true);
    scrollView->setPosition(W / 2 - frame.width / 2 + 8, H / 2 - frame.height / 2 + 8);
    addChild(scrollView, kScrollZOrder);
    // Lines up the top of the grid with the top of the view, as y grows upwards and row 0 lies at
    // the bottom. With 16 rows (1536 units) in a 1392-unit view the offset is -144; when all rows
    // fit it is 0.
    scrollView->setContentOffset({0, -(rowCount * S - view.height)});

    for (std::int32_t row = 0; row < rowCount; ++row)
        for (std::int32_t col = 0; col < colCount; ++col) {
            MineCell* cell = MineCell::create();
            if (!cell) {
                engine::logf(engine::LogLevel::Error, "game",
                             "mine sweeping: the cell pictures are missing");
                // A cell that could not be made is left out of the list, so cells can be shorter
                // than the board. That is why the lookups further down compare an index with
                // cells.size() before using it.
                continue;
            }
            // Adding half a cell puts the sprite's centre in the middle of its square: column 2
            // spans 192 to 288 and is centred on 240. cellIndexAt() relies on this same layout to
            // turn a point back into a cell.
            cell->setPosition(col * S + S / 2, row * S + S / 2);
            cell->col = col;
            cell->row = row;
            container->addChild(cell, 0);
            cells.append(cell);
        }

    board_.emplace(rowCount, colCount, bombCount);
    board_->placeBombs(random_, static_cast<std::uint32_t>(engine::Clock::instance().time()));
    for (MineCell* cell : cells) cell->show(board_->cell(cell->row, cell->col));
    updateBomb(board_->flagCount(), bombLabel);
    listenForTouches();
}

engine::ImageButton* MineGame::barButton(const char* key, engine::MenuItem::Callback callback) {
    const std::string text = mineString(key);
    // Each of the two pictures gets its own text label, because a node can have only one parent.
    engine::ImageButton* button = engine::ImageButton::create(
        barPicture("btn_n.png", text), barPicture("btn_d.png", text), nullptr, callback);
    if (button) button->setScale(kButtonScale);
    return button;
}

void MineGame::buildBar(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    engine::NineSliceSprite* bar = engine::NineSliceSprite::create("mine_case.png");
    // Without the bar picture none of the labels, menus or counters below are made, so code that
    // uses them later has to test for null first.
    if (!bar) return;
    bar->setPreferredSize({W, kBarHeight});
    bar->setPosition(W / 2, H - 74);
    addChild(bar, 3);
    const float y = kBarHeight / 2;

    titleLabel_ = mineLabel(levelName(level_), kLabelSize, kMineGrey, {0, 0});
    if (titleLabel_) {
        titleLabel_->setPosition(48, H - titleLabel_->contentSize().height - 144);
        addChild(titleLabel_);
    }
    modeLabel = mineLabel(mineString("mine_mode1"), kLabelSize, kMineGrey, {1, 0});
    if (modeLabel) {
        modeLabel->setPosition(W - 48, H - modeLabel->contentSize().height - 144);
        addChild(modeLabel);
    }

    flagItem_ = barButton("mine_flag", [this](engine::MenuItem* s) { menuFlagCallback(s); });
    backItem_ = barButton("mine_back", [this](engine::MenuItem* s) { menuBackCallback(s); });
    moreItem_ = barButton("mine_more", [this](engine::MenuItem* s) { menuMoreCallback(s); });
    newItem_ = barButton("mine_new", [this](engine::MenuItem* s) { menuNewCallback(s); });
    float moreWidth = 0;
    if (flagItem_) flagItem_->setPosition(W - flagItem_->contentSize().width / 2 + 12, y);
    if (backItem_) backItem_->setPosition(backItem_->contentSize().width / 2 - 12, y);
    if (moreItem_) {
        moreWidth = moreItem_->contentSize().width;
        const float backX = backItem_ ? backItem_->position().x : 0;
        // The buttons are drawn at 0.7 of their content width, so two of equal width 200 have
        // their centres 146 apart: 70 for each half and a gap of 6.
        moreItem_->setPosition(backX + kButtonScale * moreWidth + 6, y);
    }
    // Takes the flag button's place in the bar; its menu stays hidden until stopPlay() shows it at
    // the end of the round.
    if (newItem_) newItem_->setPosition(flagItem_ ? flagItem_->position() : engine::Vec2{W, y});
    menu = engine::ButtonMenu::create({flagItem_, backItem_, moreItem_});
    menu->setPosition(0, 0);
    bar->addChild(menu, kBarZOrder);
    newMenu = engine::ButtonMenu::create({newItem_});
    newMenu->setPosition(0, 0);
    newMenu->setVisible(false);
    bar->addChild(newMenu, kBarZOrder);

    faceSprite = engine::Sprite::createFromFrameName("mine_wait.png");
    // 0.35 is half of the 0.7 drawing scale, so this moves the face right of the bar's middle by
    // half a drawn button plus 6. With W = 1080 and a button width of 200 the face is centred on
    // 616.
    float faceX = W / 2 + 0.35f * moreWidth + 6;
    float faceWidth = 0;
    if (faceSprite) {
        faceSprite->setScale(kFaceScale);
        faceSprite->setPosition(faceX, y);
        faceWidth = faceSprite->contentSize().width;
        bar->addChild(faceSprite, kBarZOrder);
    }
    timeLabel = engine::CharMapLabel::create("000", "time_number.png", 75, 132, U'0');
    // The clock is anchored at its left edge and the mine counter at its right edge, so both keep
    // their 8-unit gap to the face and grow away from it when their text gets longer.
    timeLabel->setAnchor({0, 0.5f});
    timeLabel->setScale(kCounterScale);
    timeLabel->setPosition(faceX + 0.35f * faceWidth + 8, y);
    bar->addChild(timeLabel, kBarZOrder);
    bombLabel = engine::CharMapLabel::create("000", "time_number.png", 75, 132, U'0');
    bombLabel->setAnchor({1, 0.5f});
    bombLabel->setScale(kCounterScale);
    bombLabel->setPosition(faceX - 0.35f * faceWidth - 8, y);
    bar->addChild(bombLabel, kBarZOrder);
}

void MineGame::listenForTouches() {
    engine::TouchListener* listener = engine::TouchListener::create();
    // The touch is left available to other listeners, so that the scroll view can drag the board
    // with the same finger.
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) {
        touchBegan(touch);
        return true;
    };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    listener->onCancelled = [this](const engine::Touch&) { touchCancelled(); };
    engine::TouchDispatcher::instance().add(this, listener);
}

// Converting into the container's space takes the scroll position into account. Rounding must go
// down, not towards zero: a point at x = -10 gives column -1, which contains() rejects, where a
// plain cast would give column 0 and hit a cell. A point at x = 200 gives 200 / 96, column 2.
std::int32_t MineGame::cellIndexAt(engine::Vec2 world) const {
    if (!container_ || !board_) return -1;
    const engine::Vec2 p = container_->convertToNodeSpace(world);
    const auto col = static_cast<std::int32_t>(std::floor(p.x / MineCell::kSize));
    const auto row = static_cast<std::int32_t>(std::floor(p.y / MineCell::kSize));
    return board_->contains(row, col) ? board_->index(row, col) : -1;
}

// A point counts only strictly between the two margins, whatever cell lies under it; the margins
// are measured on the screen, not on the scrolled board.
bool MineGame::inBand(engine::Vec2 world) const {
    return world.y > kBandMargin && world.y < visible_.height - kBandMargin;
}

MineCell* MineGame::cellAt(std::int32_t row, std::int32_t col) const {
    if (!board_ || !board_->contains(row, col)) return nullptr;
    const auto index = static_cast<size_t>(board_->index(row, col));
    return index < cells.size() ? cells.at(index) : nullptr;
}

void MineGame::touchBegan(const engine::Touch& touch) {
    const engine::Vec2 p =
        container_ ? container_->convertToNodeSpace(touch.location) : touch.location;
    // The long-press timer runs only when touch_ accepts the press; otherwise a timer still
    // waiting from before is dropped, so it cannot fire for a press that does not count.
    if (touch_.began(cellIndexAt(touch.location), inBand(touch.location), p.x, p.y))
        engine::Scheduler::instance().after(this, &MineGame::updateTouch, kMineLongPressSeconds);
    else
        engine::Scheduler::instance().cancel(this, &MineGame::updateTouch);
}

void MineGame::touchMoved(const engine::Touch& touch) {
    const engine::Vec2 p =
        container_ ? container_->convertToNodeSpace(touch.location) : touch.location;
    // A movement that touch_ reports as ending the press also stops the timer, so a drag does not
    // become a long press.
    if (touch_.moved(p.x, p.y)) engine::Scheduler::instance().cancel(this, &MineGame::updateTouch);
}

void MineGame::touchEnded(const engine::Touch& touch) {
    // The timer is cancelled before the tap is decided, so that one press cannot give a tap and
    // then a long press. A negative result from touch_ means there is no tap to post.
    engine::Scheduler::instance().cancel(this, &MineGame::updateTouch);
    const std::int32_t tapped = touch_.ended(cellIndexAt(touch.location), inBand(touch.location));
    if (tapped >= 0 && size_t(tapped) < cells.size())
        engine::NotificationCenter::instance().post(kNoticeTap, cells.at(size_t(tapped)));
}

void MineGame::touchCancelled() {
    engine::Scheduler::instance().cancel(this, &MineGame::updateTouch);
    touch_.cancelled();
}

void MineGame::updateTouch(float dt) {
    (void)dt;
    const std::int32_t pressed = touch_.timerFired();
    if (pressed >= 0 && size_t(pressed) < cells.size())
        engine::NotificationCenter::instance().post(kNoticeLongPress, cells.at(size_t(pressed)));
}

void MineGame::onCellClicked(engine::Counted* sender) {
    auto* cell = dynamic_cast<MineCell*>(sender);
    // While the panel is open isPaused drops the notice here, before the rules see it, so the
    // board cannot change underneath.
    if (!cell || !board_ || isPaused) return;
    apply(board_->tap(board_->index(cell->row, cell->col)));
}

void MineGame::onCellLongClicked(engine::Counted* sender) {
    auto* cell = dynamic_cast<MineCell*>(sender);
    if (!cell || !board_ || isPaused) return;
    apply(board_->longPress(board_->index(cell->row, cell->col)));
}

void MineGame::apply(const MineOutcome& outcome) {
    // Tested ahead of handled, so the clock starts even when the outcome asks for nothing else. It
    // then ticks once a second until stopPlay() cancels it.
    if (outcome.clockStarted) engine::Scheduler::instance().every(this, &MineGame::updateTime, 1.0);
    if (!outcome.handled) return;
    shell::GameModel* model = shell::GameModel::shareModel();
    if (outcome.face != 0) updateFace(outcome.face);
    if (!outcome.sound.empty()) model->playEffect(outcome.sound.c_str());
    // Changed cells are repainted and the counter is updated before the end of the round is
    // handled, so the final board is already in place when the overlay is added over it.
    for (std::int32_t index : outcome.changed)
        if (size_t(index) < cells.size()) cells.at(size_t(index))->show(board_->cell(index));
    if (outcome.poppedCell >= 0 && size_t(outcome.poppedCell) < cells.size())
        popCell(cells.at(size_t(outcome.poppedCell)));
    updateBomb(board_->flagCount(), bombLabel);
    if (outcome.lost) gameOver();
    if (outcome.won) gameWin();
}

void MineGame::popCell(MineCell* cell) {
    // Neighbouring cells have z-order 0, so the raised cell covers them while it swells to 1.5
    // times its size and shrinks back, 0.1 seconds in all. It keeps the raised order afterwards.
    cell->setZOrder(1);
    cell->begin(engine::Chain::of(engine::Scale::to(0.05, 1.5f), engine::Scale::to(0.05, 1.0f)));
}

bool MineGame::clockRunning() const {
    return engine::Scheduler::instance().isScheduled(this, engine::TimerKey(&MineGame::updateTime));
}

void MineGame::updateTime(float dt) {
    (void)dt;
    if (!board_) return;
    // The board keeps the count of seconds and the label only shows it, so the tick has to come
    // before the text is read.
    board_->tickSecond();
    if (timeLabel) timeLabel->setText(board_->timeText());
}

void MineGame::updateFace(int kind) {
    if (!faceSprite) return;
    faceSprite->showFrame(std::string_view("mine_click.png"));
    // Kind 2 ends on the winning face, 3 on the losing one, and any other value returns to the
    // waiting face once the click face has been shown for kFaceSeconds. The delayed call can keep
    // this pointer because string literals last for the whole run.
    const char* after = kind == 2 ? "mine_win.png" : kind == 3 ? "mine_lost.png" : "mine_wait.png";
    // A later face replaces a pending one, so a winning tap ends on the winning face.
    faceSprite->cancelTagged(kFaceTag);
    faceSprite->begin(
        engine::Chain::of(engine::Wait::of(kFaceSeconds), engine::Call::of([this, after] {
                              faceSprite->showFrame(std::string_view(after));
                          })),
        kFaceTag);
}

void MineGame::updateBomb(std::int32_t n, engine::CharMapLabel* label) {
    (void)n;  // every caller passes the flags left, which the board keeps
    if (label && board_) label->setText(board_->counterText());
}

// Shared by both endings. Cancelling the clock keeps the board's time at the value it had when the
// round ended, and the button for a new round becomes the one left to use, as the other menu is
// disabled.
void MineGame::stopPlay() {
    if (menu) menu->setEnabled(false);
    if (newMenu) newMenu->setVisible(true);
    if (scrollView) scrollView->setTouchEnabled(false);
    engine::Scheduler::instance().cancel(this, &MineGame::updateTime);
}

void MineGame::gameOver() {
    shell::GameModel* model = shell::GameModel::shareModel();
    // The loss is counted before the advertisement rule is asked, so the rule sees a number that
    // includes this loss.
    model->mineLoseCount += 1;
    if (lossShowsInterstitial(model->mineLoseCount)) shell::AdUser::sharedUser()->showIntersAd();
    stopPlay();
    if (MineOver* over = MineOver::createLayer()) {
        over->mineLost();
        addChild(over, kOverlayZOrder);
    }
}

void MineGame::gameWin() {
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect("mine_win.mp3");
    shell::AdUser::sharedUser()->showIntersAd();
    MineBest best;
    // The stored bests are copied into the array type the rules work on, which must have room for
    // every entry of the model's array. recordWin() then names the entry and the value to store,
    // and only that entry is written through.
    std::copy(std::begin(model->mineBest), std::end(model->mineBest), best.begin());
    const MineWinRecord record = recordWin(level_, board_->timeCount(), best);
    model->writeThrough(model->mineBest[record.level], record.value);
    stopPlay();
    // Replaces any face change still pending from the winning tap through the shared tag.
    updateFace(2);
    model->mineWinTime = board_->timeCount();
    if (MineOver* over = MineOver::createLayer()) {
        over->mineWin();
        addChild(over, kOverlayZOrder);
    }
}

// Gives back the buttons and scrolling that menuMoreCallback() took away. It leaves isPaused
// alone, and taps stay ignored for as long as that is true.
void MineGame::enableInput() {
    if (menu) menu->setEnabled(true);
    if (scrollView) scrollView->setTouchEnabled(true);
}

void MineGame::menuFlagCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("mine_mode.mp3");
    if (!board_) return;
    // Only the cells the board reports as affected by the switch are repainted.
    for (std::int32_t index : board_->toggleFlagMode())
        if (size_t(index) < cells.size()) cells.at(size_t(index))->show(board_->cell(index));
    if (modeLabel)
        modeLabel->setText(mineString(board_->isFlagMode() ? "mine_mode2" : "mine_mode1"));
}

void MineGame::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);
    model->returnCount += 1;
    // The screen is replaced only when the list could be created; otherwise the round stays up.
    if (shell::MainScene* list = shell::MainScene::createScene())
        engine::ScreenRunner::instance().replace(list);
}

void MineGame::menuMoreCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    isPaused = true;
    if (scrollView) scrollView->setTouchEnabled(false);
    if (menu) menu->setEnabled(false);
    // A finger resting on a cell must not turn into a long press under the panel.
    touchCancelled();
    if (MineMore* more = MineMore::createLayer()) addChild(more, kOverlayZOrder);
}

void MineGame::menuNewCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect("mine_start.mp3");
    // A new round is a whole new screen rather than a reset, so init() reads the difficulty and
    // custom size again and the board, clock and touch state start afresh.
    if (MineGame* game = MineGame::createScene()) engine::ScreenRunner::instance().replace(game);
}

}  // namespace mine
