/*
 * Runs the star popping screen: it builds the header, draws the board and turns taps into moves,
 * whose falls and shifts it then plays out. The rules sit in stage_, which has the final board as
 * soon as tap returns, so the sprites in cells_ and starList lag behind and catch up through
 * dispelChess, dropStar and leftStar. move_ carries the move through those steps, and input stays
 * off until leftStar has put the stars into their new cells. The bomb joins the same path at
 * dropStar. Paint recolours a single star from its panel and needs no settling.
 */
#include "games/pop/PopGame.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/core/Actions.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Format.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ParticleEffect.h"
#include "games/pop/PopHint.h"
#include "games/pop/PopKeeper.h"
#include "games/pop/PopPause.h"
#include "games/pop/PopUi.h"
#include "shell/AdUser.h"
#include "shell/CurrentScreen.h"
#include "shell/GameModel.h"

namespace pop {
namespace {

shell::CurrentScreen<PopGame> current;

constexpr float kHeaderRise = 748;  // above the middle of the screen
constexpr float kInfoRise = 644;
constexpr float kInfoX = 0.46f;
constexpr float kBoardBottom = 402;  // the centre of row 0
constexpr float kLabelSize = 44;
constexpr float kPauseScale = 0.62f;
constexpr float kBombScale = 0.78f;
constexpr float kPaintScale = 0.73f;
constexpr float kStoreScale = 0.8f;
constexpr float kStoreMargin = 8;
constexpr float kPanelRise = 1.5f;  // star heights above the star
constexpr float kPanelButtonScale = 0.85f;
constexpr float kPaintGap = 1.35f;  // cells between two colour buttons
constexpr float kLongPanelShift = 96;
constexpr float kLongBackShift = 90;
constexpr double kPulseSeconds = 0.5;
constexpr float kPulseDip = 0.1f;

constexpr int kParticles = 15;
constexpr float kParticleSpeed = 580, kParticleSpeedVar = 50;
constexpr float kParticleGravity = -640;
constexpr float kParticleSize = 0.4f, kParticleSizeVar = 0.1f;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

void play(const char* sound) {
    model()->playEffect(sound);
}

}  // namespace

PopGame::~PopGame() = default;

PopGame* PopGame::runningGame() {
    return current.running();
}

bool PopGame::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    shell::GameModel* m = model();

    current.set(this);
    // dispelChess raises popIndex before it reads it, so -1 makes the first star taken number 0.
    popIndex = -1;
    coins = m->popCoins;
    m->rewardedRequester = shell::kRequesterPop;

    if (engine::Sprite* ground = popBackdrop()) addChild(ground);
    buildHeader(visible);

    listener = engine::TouchListener::create();
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    engine::TouchDispatcher::instance().add(this, listener);

    openBoard();
    return true;
}

void PopGame::buildHeader(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    const float headerY = H / 2 + kHeaderRise;

    engine::ImageButton* pause =
        popButton("pause", [this](engine::MenuItem* s) { menuPauseCallback(s); });
    engine::ImageButton* paint =
        popButton("paint", [this](engine::MenuItem* s) { menuPaintCallback(s); });
    bombButton = popButton("bomb", [this](engine::MenuItem* s) { menuBombCallback(s); });
    engine::ImageButton* store =
        popButton("store", [this](engine::MenuItem* s) { menuStoreCallback(s); });
    // The pause button's width is the unit that places the bomb and paint buttons too: at W = 1080
    // and a width of 100 they go to x = 950 and x = 1030. Without a pause button it is 0.
    const float pauseWidth = pause ? pause->contentSize().width : 0;
    if (pause) {
        pause->setPosition(pauseWidth / 2, headerY);
        pause->setScale(kPauseScale);
    }
    if (bombButton) {
        bombButton->setPosition(W - 1.3f * pauseWidth, headerY);
        bombButton->setScale(kBombScale);
    }
    if (paint) {
        paint->setPosition(W - 0.5f * pauseWidth, headerY);
        paint->setScale(kPaintScale);
    }
    // The top right corner stands in when there is no store button, so that coinsLabel still has a
    // place to hang from.
    engine::Vec2 storeAt{W, H};
    engine::Size storeSize;
    if (store) {
        storeSize = store->contentSize();
        storeAt = {W - 0.45f * storeSize.width - kStoreMargin,
                   H - 0.5f * storeSize.height - kStoreMargin};
        store->setPosition(storeAt);
        store->setScale(kStoreScale);
    }
    headerMenu = engine::ButtonMenu::create({pause, paint, bombButton, store});
    headerMenu->setPosition(0, 0);
    addChild(headerMenu);

    infoLabel = popLabel(" ", kLabelSize);
    if (infoLabel) {
        infoLabel->setPosition(kInfoX * W, H / 2 + kInfoRise);
        addChild(infoLabel);
    }
    coinsLabel = popLabel(std::to_string(coins), kLabelSize);
    if (coinsLabel) {
        // Anchored at its right edge, the number grows to the left, away from the store button.
        coinsLabel->setAnchor({1, 0.5f});
        coinsLabel->setPosition(storeAt.x - storeSize.width / 2 + kStoreMargin, storeAt.y + 12);
        addChild(coinsLabel);
    }
}

void PopGame::openBoard() {
    shell::GameModel* m = model();
    PopProgress progress = readPopProgress(*m);
    if (progress.isPopContinue && !PopBoard::fromStored(progress.popBoard))
        engine::log(engine::LogLevel::Warn, "game",
                    "star popping: the kept board holds values that are no star colour; a new "
                    "board is drawn");
    // popOpenStage decides between the kept board and a new one, with its random source passed in.
    // The progress is written back after it, and stage_ has to be filled before drawStar, which
    // reads the board from it.
    PopOpening opening = popOpenStage(progress, [] { return engine::random::u32(); });
    writePopProgress(*m, progress);
    stage_.emplace(opening.stage);
    delayedStart = opening.delayedStart;
    if (opening.resumed)
        continueGame();
    else
        drawStar(kPopRows, kPopColumns);
}

void PopGame::continueGame() {
    drawStar(kPopRows, kPopColumns);
}

void PopGame::drawStar(int rows, int columns) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int colour = stage_->board().at(row, column);
            if (colour == 0) continue;
            PopSprite* star = PopSprite::createSprite(colour);
            if (!star) continue;  // logged by the frame cache
            // cellPosition multiplies by cellSize, so this has to be known before the first star
            // is placed.
            cellSize = star->contentSize().width * PopSprite::restingScale();
            star->row = row;
            star->column = column;
            star->setPosition(cellPosition(row, column));
            star->setVisible(false);
            addChild(star);
            cells_[index(row, column)] = star;
            starList.append(star);
        }
    }
}

// Nine gaps lie between column 0 and column 9, and half of the remaining width goes on each side:
// at W = 1080 and a cell of 100, column 0 is at x = 90 and column 9 at 990. Rows count upwards
// from kBoardBottom.
engine::Vec2 PopGame::cellPosition(int row, int column) const {
    const float W = engine::ScreenRunner::instance().visibleSize().width;
    return {cellSize * static_cast<float>(column) + (W - 9 * cellSize) / 2,
            cellSize * static_cast<float>(row) + kBoardBottom};
}

// --- Input ----------------------------------------------------------------------------------

PopSprite* PopGame::starAtPoint(engine::Vec2 point) const {
    // takeStar removes popped stars from starList, so a tap can find only those still on the
    // board.
    for (size_t i = 0; i < starList.size(); ++i) {
        PopSprite* star = starList.at(i);
        if (star->worldBox().contains(point)) return star;
    }
    return nullptr;
}

// The stage's mode decides what a tap on a star means: an armed bomb or paint takes it before the
// popping rules see it, and an open paint panel ignores it. A tap that pops nothing leaves the
// sprites as they are.
bool PopGame::touchBegan(const engine::Touch& touch) {
    if (!stage_) return false;
    PopSprite* star = starAtPoint(touch.location);
    if (!star) return true;
    switch (stage_->mode()) {
        case PopItemMode::BombArmed:
            useBomb(star);
            return false;
        case PopItemMode::PaintArmed:
            selectForPaint(star);
            return false;
        case PopItemMode::PaintPanel:
            return false;
        case PopItemMode::None:
            break;
    }
    PopMove move = stage_->tap(star->row, star->column);
    if (move.kind != PopMove::Kind::Pop) return true;

    move_ = std::move(move);
    // The sprites are looked up now, while cells_ still matches the board before the move; after
    // dropStar these cells may hold other stars.
    for (const PopCell& cell : move_.removed)
        groupList.append(cells_[index(cell.row, cell.column)]);
    sceneEnable(false);
    pointsPerStar = move_.pointsPerStar;
    const int n = static_cast<int>(groupList.size());
    // One run for each star and one more to finish: a group of 3 takes stars at popIndex 0, 1 and
    // 2, and the fourth run finds 3 >= 3 and starts the fall.
    begin(engine::Loop::of(engine::Chain::of(engine::Call::of([this] { dispelChess(); }),
                                             engine::Wait::of(kPopStepSeconds)),
                           n + 1));
    return true;
}

void PopGame::dispelChess() {
    popIndex += 1;
    const int n = static_cast<int>(groupList.size());
    if (popIndex >= n) {
        popIndex = -1;
        // The total grows with the square of the group: 2 stars show 4 times kPopPointsPerStar, 4
        // stars 16 times.
        showInfo(popText("pop_game_pop", {n, kPopPointsPerStar * n * n}));
        dropStar();
        updateMoves();
        groupList.clear();
        return;
    }
    PopSprite* star = groupList.at(static_cast<size_t>(popIndex));
    takeStar(star);
    scoreAction();
    play("pop_dispel.mp3");
}

void PopGame::takeStar(PopSprite* star) {
    createParticle(star->position(), star->type);
    star->type = 0;
    // The cell is emptied only while it still points at this star, so that a star which has since
    // moved in is not lost from cells_.
    if (PopBoard::onBoard(star->row, star->column) &&
        cells_[index(star->row, star->column)] == star)
        cells_[index(star->row, star->column)] = nullptr;
    star->removeFromParent();
    starList.remove(star);
}

void PopGame::dropStar() {
    // The board's values are final already; the pictures follow, each fall over 0.15 s.
    fell = !move_.settle.falls.empty();
    // The falling stars are lifted out of their old cells before one is put down, because one
    // star's target can be another's start. With falls from row 3 to 2 and from 2 to 1 in a
    // column, moving them one by one in that order would overwrite the lower star before it was
    // picked up.
    std::vector<std::pair<PopSprite*, PopCell>> landed;
    for (const PopStarMove& fall : move_.settle.falls) {
        landed.emplace_back(cells_[index(fall.from.row, fall.from.column)], fall.to);
        cells_[index(fall.from.row, fall.from.column)] = nullptr;
    }
    for (auto& [star, to] : landed) {
        if (!star) continue;
        cells_[index(to.row, to.column)] = star;
        star->row = to.row;
        star->cancelActions();
        star->begin(engine::Move::to(kSettleSeconds, cellPosition(to.row, to.column)));
    }
    // leftStar runs even when nothing fell, then without a wait, because it also ends the move and
    // turns input back on.
    begin(engine::Chain::of(engine::Wait::of(fell ? kSettleSeconds : 0.0), engine::Call::of([this] {
                                leftStar();
                                if (fell) play("pop_drop.mp3");
                            })));
}

void PopGame::leftStar() {
    // Gathered first and placed second for the same reason as in dropStar: a shifted column can
    // land in cells that another one is leaving.
    std::vector<std::pair<PopSprite*, PopStarMove>> moved;
    for (const PopStarMove& shift : move_.settle.shifts) {
        moved.emplace_back(cells_[index(shift.from.row, shift.from.column)], shift);
        cells_[index(shift.from.row, shift.from.column)] = nullptr;
    }
    for (auto& [star, shift] : moved) {
        if (!star) continue;
        cells_[index(shift.to.row, shift.to.column)] = star;
        star->column = shift.to.column;
        // The fall has ended; the shift starts from the cell the star fell to.
        star->cancelActions();
        star->setPosition(cellPosition(shift.from.row, shift.from.column));
        star->begin(engine::Move::to(kSettleSeconds, cellPosition(shift.to.row, shift.to.column)));
    }
    // The move is used up once cells_ matches the board again. Input goes on before isEndGame, so
    // whatever that does to it has the last word, and the save comes after both.
    move_ = {};
    sceneEnable(true);
    isEndGame();
    saveGame();
}

bool PopGame::isHaveDispel() const {
    return stage_ && stage_->board().hasPair();
}

void PopGame::createParticle(engine::Vec2 position, int type) {
    engine::ParticleSettings settings = engine::ParticleSettings::burstPreset(kParticles);
    const engine::Color4F colour = getColor4F(type);
    settings.startColor = settings.endColor = colour;
    settings.startColorVar = settings.endColorVar = {0, 0, 0, 1};
    settings.life = 1.0f;
    settings.lifeVar = 0.5f;
    // Sizes follow the cell: a cell of 100 gives particles of 40 with a variance of 10.
    settings.startSize = settings.endSize = kParticleSize * cellSize;
    settings.startSizeVar = settings.endSizeVar = kParticleSizeVar * cellSize;
    settings.gravity = {0, kParticleGravity};
    settings.speed = kParticleSpeed;
    settings.speedVar = kParticleSpeedVar;
    engine::ParticleEffect* burst = engine::ParticleEffect::create(settings);
    if (!burst) return;
    burst->setPicture("pop_star.png");
    burst->setRemovesWhenFinished(true);
    burst->setPosition(position);
    addChild(burst, kParticleZ);
}

engine::Color4F PopGame::getColor4F(int type) {
    // Types count from 1 and the table from 0. A type outside 1 .. kPopColourCount, such as the 0
    // of a taken star, gets the third colour, index 2.
    const float* rgb = kPopStarColour[type >= 1 && type <= kPopColourCount ? type - 1 : 2];
    return {rgb[0], rgb[1], rgb[2], 1};
}

// --- Input on and off, coins ------------------------------------------------------------------

void PopGame::sceneEnable(bool on) {
    if (PopGame* game = current.get()) game->gameEnable(on);
}

void PopGame::gameEnable(bool on) {
    if (listener) listener->setEnabled(on);
    if (headerMenu) headerMenu->setEnabled(on);
}

bool PopGame::inputOn() const {
    return listener && listener->isEnabled() && headerMenu && headerMenu->isEnabled();
}

void PopGame::updateCoins(int amount) {
    shell::GameModel* m = model();
    // A positive amount is spent: 200 coins and an amount of 50 leave 150. The model holds the
    // count and changes even when no screen is running; the sum saturates instead of overflowing.
    m->popCoins = engine::saturatingAdd(m->popCoins, -amount);
    if (PopGame* game = current.running()) game->followCoins();
}

void PopGame::followCoins() {
    coins = model()->popCoins;
    if (stage_) stage_->setCoins(coins);
    if (coinsLabel) coinsLabel->setText(engine::formatBounded(32, "%d", coins));
}

void PopGame::showInfo(const std::string& text) {
    if (infoLabel) infoLabel->setText(text.empty() ? " " : text);
}

void PopGame::paintCancel() {
    showInfo(" ");
}

// --- Header buttons ---------------------------------------------------------------------------

void PopGame::menuPauseCallback(engine::MenuItem* sender) {
    (void)sender;
    play(kPopClick);
    sceneEnable(false);
    if (PopPause* overlay = PopPause::createLayer()) addChild(overlay, kOverlayZ);
}

void PopGame::menuBombCallback(engine::MenuItem* sender) {
    (void)sender;
    play(kPopClick);
    if (!stage_) return;
    // The stage decides what the press means. Arming takes no star away; the next tap on a star
    // does, when touchBegan finds the mode BombArmed.
    switch (stage_->pressBomb()) {
        case PopItemPress::NeedsAd:
            shell::AdUser::sharedUser()->showRewardedAd();
            break;
        case PopItemPress::Armed:
            showInfo(popString("pop_bomb"));
            break;
        case PopItemPress::Disarmed:
            showInfo(" ");
            break;
        case PopItemPress::Ignored:
            break;
    }
}

void PopGame::menuPaintCallback(engine::MenuItem* sender) {
    (void)sender;
    play(kPopClick);
    if (!stage_) return;
    switch (stage_->pressPaint()) {
        case PopItemPress::NeedsAd:
            shell::AdUser::sharedUser()->showRewardedAd();
            break;
        case PopItemPress::Armed:
            showInfo(popString("pop_paint"));
            break;
        case PopItemPress::Disarmed:
            paintCancel();
            break;
        case PopItemPress::Ignored:
            break;
    }
}

void PopGame::menuStoreCallback(engine::MenuItem* sender) {
    (void)sender;
    play(kPopClick);
    sceneEnable(false);
    // Set before PopHint is created, so the mode is already kPopModeStore while the layer is
    // built.
    model()->popMode = kPopModeStore;
    if (PopHint* hint = PopHint::createLayer()) addChild(hint, kOverlayZ);
}

// --- Bomb -----------------------------------------------------------------------------------

void PopGame::useBomb(PopSprite* star) {
    PopMove move = stage_->tap(star->row, star->column);
    if (move.kind != PopMove::Kind::Bomb) return;
    // As for a pop: no tap may start a move before the fall and the shift are placed.
    sceneEnable(false);
    move_ = std::move(move);
    for (const PopCell& cell : move_.removed)
        groupList.append(cells_[index(cell.row, cell.column)]);
    play("pop_clear.mp3");
    for (size_t i = 0; i < groupList.size(); ++i) takeStar(groupList.at(i));
    dropStar();
    // coinsSpent is part of move_, which leftStar empties at the end of the settling.
    updateCoins(move_.coinsSpent);
    groupList.clear();
    showInfo(popString("pop_bomb_cost"));
}

// --- Paint ----------------------------------------------------------------------------------

void PopGame::selectForPaint(PopSprite* star) {
    if (stage_->tap(star->row, star->column).kind != PopMove::Kind::PaintSelect) return;
    play(kPopClick);
    selectedStar = star;
    const float rest = PopSprite::restingScale();
    // The pulse has no end of its own: the star shrinks by 0.1 in 0.5 s and grows back in the next
    // 0.5 s until cancelActions.
    star->begin(engine::LoopForever::of(
        engine::Chain::of(engine::Scale::to(kPulseSeconds, rest - kPulseDip),
                          engine::Scale::to(kPulseSeconds, rest))));
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    paint({visible.width / 2, star->position().y + kPanelRise * star->contentSize().height},
          star->position());
}

void PopGame::paint(engine::Vec2 panelPosition, engine::Vec2 starPosition) {
    // This stops the board and the header only. The panel's buttons sit in menus of their own,
    // which gameEnable does not touch.
    sceneEnable(false);
    const bool isShort = model()->isShortScreen;
    panel = engine::Sprite::createFromFrameName("pop_paint.png");
    if (!panel) {
        // Without its panel the paint cannot be finished: back to the armed-free board.
        stage_->cancelPaint();
        if (selectedStar) selectedStar->cancelActions();
        if (selectedStar) selectedStar->setScale(PopSprite::restingScale());
        sceneEnable(true);
        return;
    }
    panel->setPosition(panelPosition);
    addChild(panel);
    const engine::Size size = panel->contentSize();

    if (engine::Sprite* pointer = engine::Sprite::createFromFrameName("pop_delta.png")) {
        const float h = pointer->contentSize().height;
        // Children are placed from the panel's lower left corner, so the negative y puts the
        // pointer below the panel, towards the star: a height of 50 gives -18.5.
        pointer->setPosition(starPosition.x + (isShort ? 0 : cellSize), -0.3f * h - 3.5f);
        pointer->setScale(kPanelButtonScale);
        panel->addChild(pointer);
    }
    if (engine::ImageButton* back =
            popButton("back", [this](engine::MenuItem* s) { menuCancelCallback(s); })) {
        const float w = back->contentSize().width;
        back->setPosition(size.width - w + 16 - (isShort ? 0 : kLongBackShift),
                          size.height / 2 - 4);
        back->setScale(kPanelButtonScale);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({back});
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }
    for (int k = 1; k <= kPopColourCount; ++k) {
        const std::string frame = "pop_star" + std::to_string(k) + ".png";
        engine::ImageButton* colour = popButton(
            frame.c_str(), frame.c_str(), [this](engine::MenuItem* s) { menuStarCallback(s); });
        if (!colour) continue;
        // Tags count from 0 and colours from 1; menuStarCallback adds the 1 back.
        colour->setTag(k - 1);
        colour->setScale(PopSprite::restingScale());
        // With a cell of 100 on a short screen the first two buttons stand at x = 132 and 267,
        // which is 1.35 cells apart; other screens move the row 96 to the right.
        colour->setPosition(cellSize + kPaintGap * cellSize * static_cast<float>(k - 1) + 32 +
                                (isShort ? 0 : kLongPanelShift),
                            size.height / 2 - 4);
        engine::ButtonMenu* menu = engine::ButtonMenu::create({colour});
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }
}

void PopGame::menuStarCallback(engine::MenuItem* sender) {
    play(kPopClick);
    const int colour = sender ? sender->tag() + 1 : 0;
    // When choosePaint refuses the colour, the panel stays open and no coins are spent.
    if (!stage_ || !stage_->choosePaint(colour)) return;
    if (selectedStar) selectedStar->changeType(colour);
    showInfo(popString("pop_paint_cost"));
    updateCoins(kPopPaintCost);
    sceneEnable(true);
    // A paint can take the last pair away: the stage then ends as after a move.
    isEndGame();
    saveGame();
    // Comes last because it removes the panel whose button called this and forgets selectedStar,
    // which the recolouring above still needs.
    closePanel();
}

void PopGame::menuCancelCallback(engine::MenuItem* sender) {
    (void)sender;
    play(kPopClick);
    // No coins are spent and no star is recoloured on this way out, so it needs neither the end
    // check nor a save.
    if (stage_) stage_->cancelPaint();
    paintCancel();
    sceneEnable(true);
    closePanel();
}

void PopGame::closePanel() {
    // The pulse may be stopped half way, so the scale is put back by hand. With both pointers
    // cleared, a second call has no effect.
    if (selectedStar) {
        selectedStar->cancelActions();
        selectedStar->setScale(PopSprite::restingScale());
        selectedStar = nullptr;
    }
    if (panel) panel->removeFromParent();
    panel = nullptr;
}

}  // namespace pop
