/*
 * Runs the screen of one sudoku level. init reads the level map, builds the rules object play_ on
 * top of Services and then lays out the bar, buttons, cells and digit pad. Touches and button
 * callbacks change play_ first, and showBoard then copies its state to the nodes, so the nodes
 * hold no game state of their own. A one-second timer drives the clock. pausePlay and resumePlay
 * switch the menu, the clock and the input together around an overlay, and gameOver ends play once
 * a digit or a hint solves the board.
 */
#include "games/sudoku/SDGame.h"

#include <memory>
#include <string>

#include "data/SudokuLevels.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/tiled/TiledMap.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/sudoku/SDLevel.h"
#include "games/sudoku/SDPop.h"
#include "shell/AdUser.h"
#include "shell/CurrentScreen.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace sudoku {
namespace {

constexpr const char* kFont = "heiti_s.ttf";
constexpr engine::Color kLabelGrey{80, 80, 80};
constexpr engine::Color kBarTint{235, 235, 235};
constexpr engine::Color kPadBlue{0, 100, 250};
constexpr engine::Color kPadGrey{100, 100, 100};
constexpr float kPressedScale = 0.98f;
constexpr float kPadDigitSize = 96;
// The room for the coin count between the coin and the plus of "sd_storeItem.png".
constexpr float kCoinRoom = 90;

// Lets the static updateCoins find the screen on show, if there is one.
shell::CurrentScreen<SDGame> current;

shell::GameModel* model() {
    return shell::GameModel::shareModel();
}

engine::TextLabel* makeLabel(const std::string& text, float size, engine::Color colour) {
    engine::TextStyle style{.fontFile = kFont, .fontSize = size};
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (label) label->setColor(colour);
    return label;
}

// A button of one frame, pressed at 0.98, or of two frames.
engine::ImageButton* frameButton(const char* normal, const char* pressed,
                                 engine::MenuItem::Callback callback) {
    engine::Sprite* up = engine::Sprite::createFromFrameName(normal);
    engine::Sprite* down = engine::Sprite::createFromFrameName(pressed ? pressed : normal);
    // Without the normal picture there is no button, and the callers leave a null button out of
    // the menu.
    if (!up) return nullptr;
    if (down && !pressed) down->setScale(kPressedScale);
    return engine::ImageButton::create(up, down, nullptr, std::move(callback));
}

// contentSize does not include the node's scale, so this gives the size seen on screen, which the
// edge positions need.
engine::Size scaledSize(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return {size.width * node->scaleX(), size.height * node->scaleY()};
}

// Stores the tiles row by row, so tile (x, y) ends up at index y * width + x. A null layer gives
// empty data.
SDLayerData layerData(const engine::TileLayer* layer) {
    SDLayerData data;
    if (!layer) return data;
    data.width = layer->width();
    data.height = layer->height();
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x) data.ids.push_back(layer->tileAt(x, y));
    return data;
}

// A coin count too wide for its room shrinks to it rather than covering the coin and the plus.
void fitCoins(engine::TextLabel* label) {
    const float width = label->contentSize().width;
    // The scale is worked out from the unscaled width on each call, so a label 120 wide gets 0.75
    // and one that becomes narrow again returns to 1.
    label->setScale(width > kCoinRoom ? kCoinRoom / width : 1.0f);
}

}  // namespace

// The model, the store, sounds and ads as the rules see them.
class SDGame::Services : public SDServices {
  public:
    bool marking() const override { return model()->isSDMark; }
    int coins() const override { return model()->sdCoins; }
    // Goes through updateCoins so that the label on the bar changes along with the stored count.
    void addCoins(int amount) override { SDGame::updateCoins(amount); }
    void playEffect(const char* file) override { model()->playEffect(file); }
    void requestRewardedAd() override { shell::AdUser::sharedUser()->showRewardedAd(); }
    // The level is clamped because it indexes the array of times.
    int bestTime(int level) const override { return model()->sdTime[clampSDLevel(level)]; }
    void writeBestTime(int level, int seconds) override {
        shell::GameModel* m = model();
        m->writeThrough(m->sdTime[clampSDLevel(level)], seconds);
    }
    int openLevel() const override { return clampSDOpenLevel(model()->sdLevel); }
    void writeOpenLevel(int level) override {
        shell::GameModel* m = model();
        m->writeThrough(m->sdLevel, clampSDOpenLevel(level));
    }
};

SDGame* SDGame::createScene() {
    return engine::create<SDGame>();
}

// Defined in this source because deleting Services through its unique_ptr needs the complete type.
SDGame::~SDGame() = default;

bool SDGame::init() {
    if (!engine::Screen::init()) return false;
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    shell::GameModel* m = model();

    // A damaged or edited store must not send the screen outside the levels.
    level_ = clampSDLevel(m->sdCurrLevel);
    if (level_ != m->sdCurrLevel) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "sudoku: stored level %d is outside the levels; level %d is played",
                     static_cast<int>(m->sdCurrLevel), level_);
        m->sdCurrLevel = level_;
    }
    if (m->sdLevel != clampSDOpenLevel(m->sdLevel)) {
        engine::logf(engine::LogLevel::Warn, "game", "sudoku: stored open level %d is out of range",
                     static_cast<int>(m->sdLevel));
        m->sdLevel = clampSDOpenLevel(m->sdLevel);
    }
    SDMap map;
    // Read before anything is built, so a level without a usable map fails with no rules object or
    // nodes made.
    if (!loadMap(map)) return false;

    m->rewardedRequester = shell::kRequesterSudoku;
    m->sdElapsed = 0;
    // The services must exist before play_, which is constructed with a reference to them.
    services_ = std::make_unique<Services>();
    play_.emplace(map, level_, *services_);
    current.set(this);

    if (engine::ColorLayer* back = engine::ColorLayer::create({255, 255, 255}, 255)) addChild(back);
    // Sits at z 2, above the grid lines at z 1, and stays hidden until showBoard finds a selected
    // cell to place it on.
    selectionFrame_ = engine::Sprite::createFromFrameName("sd_case.png");
    if (selectionFrame_) {
        selectionFrame_->setVisible(false);
        addChild(selectionFrame_, 2);
    }
    buildBar(visible);
    buildButtons(visible);
    // Comes after play_ is set, because it ends with the first showBoard, which draws nothing
    // without the rules object.
    if (!initCell(visible)) return false;

    engine::TouchListener* listener = engine::TouchListener::create();
    // touchBegan claims touches anywhere on the screen while input is on, so swallowing them would
    // keep them from other listeners.
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    // A touch the platform takes away ends like a released one.
    listener->onCancelled = [this](const engine::Touch& touch) { touchEnded(touch); };
    engine::TouchDispatcher::instance().add(this, listener);
    startClock();
    return true;
}

bool SDGame::loadMap(SDMap& map) {
    // Levels count from 0 in the code and from 1 in the file names, so level_ 0 reads sd1.tmx.
    const std::string name = engine::formatBounded(32, "sd%d.tmx", level_ + 1);
    engine::Strong<engine::TiledMap> tiled = engine::TiledMap::load(name);
    if (!tiled) {
        engine::logf(engine::LogLevel::Error, "game", "sudoku: level map %s cannot be read",
                     name.c_str());
        return false;
    }
    const SDLayerData problem = layerData(tiled->layer("Problem"));
    const SDLayerData answer = layerData(tiled->layer("Answer"));
    std::string fault;
    // A missing layer is passed as null rather than as empty data, so the reader can tell the two
    // apart. The caller's map is written only after the reader has accepted both layers.
    const std::optional<SDMap> read = readSDMap(tiled->layer("Problem") ? &problem : nullptr,
                                                tiled->layer("Answer") ? &answer : nullptr, fault);
    if (!read) {
        engine::logf(engine::LogLevel::Error, "game", "sudoku: level map %s is refused: %s",
                     name.c_str(), fault.c_str());
        return false;
    }
    map = *read;
    return true;
}

void SDGame::buildBar(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    if (engine::Sprite* bar = engine::Sprite::createFromFrameName("sd_bar.png")) {
        const engine::Size size = bar->contentSize();
        // Places the bar's top edge 32 above the top of the screen, and the next line stretches it
        // to the full width.
        bar->setPosition(W / 2, H - size.height / 2 + 32);
        if (size.width > 0) bar->setScaleX(W / size.width);
        addChild(bar);
    }
    // The cells do not exist yet, so the cell width comes from the picture's frame, with 100 as a
    // fallback. The level text and the badge use it to line up with the board's edges: at a width
    // of 100 they sit 450 to the left and right of the middle.
    const engine::SpriteFrame* cellFrame =
        engine::SpriteFrameCache::instance().frame("sd_board.png");
    const float g = cellFrame ? cellFrame->size().width : 100;

    clockLabel_ = makeLabel(sdClockText(0), 56, kLabelGrey);
    if (clockLabel_) {
        clockLabel_->setPosition(W / 2, H / 2 + 632);
        addChild(clockLabel_);
    }
    const std::string text =
        engine::formatLocalized(32, shell::Language::getStringByKey("sd_level"), {level_ + 1});
    levelLabel_ = makeLabel(text, 56, kLabelGrey);
    if (levelLabel_) {
        levelLabel_->setAnchor({0, 0.5f});
        levelLabel_->setPosition(W / 2 - 4.5f * g, H / 2 + 632);
        addChild(levelLabel_);
    }
    if (engine::Sprite* badge = engine::Sprite::createFromFrameName(
            engine::formatBounded(32, "sd_l%d.png", static_cast<int>(kSDLevelType[level_])))) {
        badge->setScale(0.85f);
        badge->setAnchor({1, 0.5f});
        badge->setPosition(W / 2 + 4.5f * g, H / 2 + 630);
        addChild(badge);
    }
}

void SDGame::buildButtons(engine::Size visible) {
    const float W = visible.width;
    const float H = visible.height;
    std::vector<engine::MenuItem*> items;

    engine::ImageButton* erase =
        frameButton("sd_clearItem_n.png", "sd_clearItem_c.png",
                    [this](engine::MenuItem* sender) { menuEraseCallback(sender); });
    if (erase) {
        erase->setPosition(W / 2 - 350, H / 2 - 486);
        items.push_back(erase);
    }
    // Each face names its own picture as the pressed one too, which keeps frameButton from
    // shrinking it. The faces carry no callback, because the toggle around them has it.
    engine::ImageButton* penOff = frameButton("sd_penItem_n.png", "sd_penItem_n.png", nullptr);
    engine::ImageButton* penOn = frameButton("sd_penItem_c.png", "sd_penItem_c.png", nullptr);
    if (penOff && penOn) {
        engine::ToggleButton* pen = engine::ToggleButton::create(
            {penOff, penOn}, [this](engine::MenuItem* sender) { menuPenCallback(sender); });
        if (pen) {
            pen->setPosition(W / 2, H / 2 - 486);
            items.push_back(pen);
        }
    }
    engine::ImageButton* hint =
        frameButton("sd_hintItem_n.png", "sd_hintItem_c.png",
                    [this](engine::MenuItem* sender) { menuHintCallback(sender); });
    if (hint) {
        hint->setPosition(W / 2 + 350, H / 2 - 486);
        items.push_back(hint);
    }
    engine::ImageButton* store =
        frameButton("sd_storeItem.png", nullptr,
                    [this](engine::MenuItem* sender) { menuStoreCallback(sender); });
    if (store) {
        // The store button keeps its own scale, so this size also serves to centre the coin label,
        // which is a child placed in the button's coordinates.
        const engine::Size size = scaledSize(store);
        store->setPosition(W / 2, H - size.height / 2 - 24);
        store->setColor(kBarTint);
        coinLabel_ = makeLabel(std::to_string(model()->sdCoins), 56, kBarTint);
        if (coinLabel_) {
            coinLabel_->setPosition(size.width / 2, size.height / 2);
            fitCoins(coinLabel_);
            store->addChild(coinLabel_, 1);
        }
        items.push_back(store);
    }
    engine::ImageButton* pause =
        frameButton("sd_pauseItem.png", nullptr,
                    [this](engine::MenuItem* sender) { menuPauseCallback(sender); });
    if (pause) {
        // The scale must be set before the size is measured. A picture 100 wide becomes 70, which
        // puts the centre at x 47 and the left edge 12 from the side of the screen.
        pause->setScale(0.7f);
        const engine::Size size = scaledSize(pause);
        pause->setPosition(size.width / 2 + 12, H - size.height / 2 - 11);
        pause->setColor(kBarTint);
        items.push_back(pause);
    }
    engine::ImageButton* list =
        frameButton("sd_selectItem.png", nullptr,
                    [this](engine::MenuItem* sender) { menuLevelCallback(sender); });
    if (list) {
        list->setScale(0.7f);
        const engine::Size size = scaledSize(list);
        list->setPosition(W - size.width / 2 - 12, H - size.height / 2 - 11);
        list->setColor(kBarTint);
        items.push_back(list);
    }
    engine::ButtonMenu* menu = engine::ButtonMenu::create(items);
    if (!menu) return;
    // With the menu at the origin, the positions given to the buttons above are screen positions.
    menu->setPosition(0, 0);
    // The name is what gameMenu looks the menu up by.
    addChild(menu, 1, "gameMenu");
}

bool SDGame::initCell(engine::Size visibleSize) {
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    float w = 0, h = 0;
    for (int i = 0; i < kSDSide; ++i) {
        for (int r = 0; r < kSDSide; ++r) {
            SDCell* cell = SDCell::createCell();
            if (!cell) {
                engine::log(engine::LogLevel::Error, "game", "sudoku: the cell picture is missing");
                return false;
            }
            w = cell->contentSize().width;
            h = cell->contentSize().height;
            // Centres nine columns on the screen: with W 1080 and w 100 the first centre is at 90
            // + 50 = 140. Rows are placed around row 4, which lies 128 above the middle of the
            // screen.
            cell->setPosition((W - 9 * w) / 2 + w * float(i) + w / 2,
                              H / 2 + 128 + h * float(r - 4));
            cell->column = i;
            cell->row = r;
            addChild(cell);
            // Cells are appended column by column, and boardCell depends on that order.
            boardCells.append(cell);
        }
    }
    const engine::Vec2 centre = boardCell(4, 4)->position();
    const float left = centre.x - 4.5f * w;
    const float bottom = centre.y - 4.5f * h;
    // Four lines each way, three cells apart. The two outer ones are 3 longer, reaching 1.5 past
    // the grid at each end. Both directions take their length from the cell width, which assumes
    // square cells.
    for (int k = 0; k < 4; ++k) {
        const bool outer = k == 0 || k == 3;
        const float length = 9 * w + (outer ? 3 : 0);
        if (engine::Sprite* line = engine::Sprite::createFromFrameName("sd_colLine.png")) {
            line->setPosition(left + 3 * w * float(k), centre.y);
            line->setScaleY(length / line->contentSize().height);
            addChild(line, 1);
        }
        if (engine::Sprite* line = engine::Sprite::createFromFrameName("sd_rowLine.png")) {
            line->setPosition(centre.x, bottom + 3 * h * float(k));
            line->setScaleX(length / line->contentSize().width);
            addChild(line, 1);
        }
    }
    for (int j = 1; j <= 9; ++j) {
        SDCell* key = SDCell::createCell();
        if (!key) return false;
        // Hides the key's picture but keeps its size, which touchEnded uses for the hit test.
        key->setOpacity(0);
        key->setPosition((W - 9 * (w + 4)) / 2 - 2 + (w + 4) * float(j - 1) + w / 2,
                         centre.y - 826);
        // The tag is the digit itself; touchEnded hands it to the rules.
        addChild(key, 1, j);
        key->addValueToCell(j);
        if (engine::TextLabel* label = key->valueLabel()) {
            // addValueToCell makes a label in board size and colour, so the pad's own look is
            // applied afterwards.
            label->setFontSize(kPadDigitSize);
            label->setColor(kPadBlue);
        }
        padCells.append(key);
    }
    showBoard();
    return true;
}

// Column 2, row 3 is index 2 * 9 + 3 = 21. The arguments must lie on the board.
SDCell* SDGame::boardCell(int column, int row) const {
    return boardCells.at(size_t(column * kSDSide + row));
}

// Null when the menu was not built, so callers test the result.
engine::ButtonMenu* SDGame::gameMenu() const {
    return dynamic_cast<engine::ButtonMenu*>(childByName("gameMenu"));
}

// Copies the whole state instead of tracking changes, so any callback can call it after touching
// play_. The grey pad digits tell the player that the pen is on.
void SDGame::showBoard() {
    if (!play_) return;
    for (size_t i = 0; i < boardCells.size(); ++i) {
        SDCell* cell = boardCells.at(i);
        cell->show(play_->cell(cell->column, cell->row));
    }
    if (selectionFrame_) {
        selectionFrame_->setVisible(play_->frameVisible());
        if (play_->frameVisible())
            selectionFrame_->setPosition(
                boardCell(play_->frameColumn(), play_->frameRow())->position());
    }
    for (size_t i = 0; i < padCells.size(); ++i)
        if (engine::TextLabel* label = padCells.at(i)->valueLabel())
            label->setColor(play_->penMode() ? kPadGrey : kPadBlue);
}

// Selects a board cell as soon as the finger lands. It returns true even for a touch off the
// board, because the pad keys are handled in touchEnded and need the touch to be claimed here.
bool SDGame::touchBegan(const engine::Touch& touch) {
    if (!play_ || !play_->inputEnabled()) return false;
    for (size_t i = 0; i < boardCells.size(); ++i) {
        SDCell* cell = boardCells.at(i);
        if (cell->worldBox().contains(touch.location)) play_->touchCell(cell->column, cell->row);
    }
    showBoard();
    return true;
}

void SDGame::touchMoved(const engine::Touch& touch) {
    (void)touch;
}

void SDGame::touchEnded(const engine::Touch& touch) {
    // Tested again because input may have been switched off since the touch began, for instance by
    // the pause button.
    if (!play_ || !play_->inputEnabled()) return;
    for (size_t i = 0; i < padCells.size(); ++i) {
        SDCell* key = padCells.at(i);
        // Only the point of release counts, so a touch that began elsewhere still enters the digit
        // of the key it ends on.
        if (!key->worldBox().contains(touch.location)) continue;
        const bool solved = play_->pad(key->tag());
        // Draws the last digit before the pop-up covers the board.
        showBoard();
        if (solved) gameOver();
        return;
    }
}

void SDGame::menuEraseCallback(engine::MenuItem* sender) {
    (void)sender;
    play_->erase();
    showBoard();
}

void SDGame::menuPenCallback(engine::MenuItem* sender) {
    (void)sender;
    play_->togglePen();
    showBoard();
}

void SDGame::menuHintCallback(engine::MenuItem* sender) {
    (void)sender;
    // Starts as false so that a hint which does not finish the board leaves the game running.
    bool solved = false;
    play_->hint(&solved);
    showBoard();
    if (solved) gameOver();
}

void SDGame::menuStoreCallback(engine::MenuItem* sender) {
    (void)sender;
    // Needs no showBoard: a change of coins made through the services updates the coin label
    // directly.
    play_->store();
}

void SDGame::menuPauseCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("item2.mp3");
    // Play stops before the overlay appears, so neither the clock nor the buttons run underneath
    // it.
    pausePlay();
    if (SDPop* pop = SDPop::createLayer()) {
        pop->popPause();
        addChild(pop, kOverlayZ);
    }
}

void SDGame::menuLevelCallback(engine::MenuItem* sender) {
    (void)sender;
    model()->playEffect("item2.mp3");
    pausePlay();
    if (SDLevel* list = SDLevel::createLayer()) addChild(list, kOverlayZ);
}

// The menu and the touch listener receive touches separately, so both have to be switched off.
// resumePlay is the counterpart that turns the three parts on again.
void SDGame::pausePlay() {
    if (engine::ButtonMenu* menu = gameMenu()) menu->setEnabled(false);
    stopClock();
    play_->setInputEnabled(false);
}

void SDGame::resumePlay() {
    // A solved board stays frozen: restarting the clock would add to a finished time.
    if (play_->solved()) return;
    if (engine::ButtonMenu* menu = gameMenu()) menu->setEnabled(true);
    play_->setInputEnabled(true);
    startClock();
}

void SDGame::startClock() {
    engine::Scheduler::instance().every(this, &SDGame::updateTime, 1.0);
}

void SDGame::stopClock() {
    // Must name the same object and method as startClock, since that pair identifies the timer.
    engine::Scheduler::instance().cancel(this, &SDGame::updateTime);
}

void SDGame::updateTime(float interval) {
    (void)interval;
    // The rules keep the count of seconds and the measured interval is ignored. The model receives
    // a copy on each tick, so code outside this screen can read the time.
    play_->tick();
    const int seconds = play_->elapsedSeconds();
    if (clockLabel_) clockLabel_->setText(sdClockText(seconds));
    model()->sdElapsed = seconds;
}

// Reached from the pad and from a hint. The clock stops first, so the time copied to the model is
// final when the pop-up is created.
void SDGame::gameOver() {
    stopClock();
    if (engine::ButtonMenu* menu = gameMenu()) menu->setEnabled(false);
    model()->sdElapsed = play_->elapsedSeconds();
    showBoard();
    if (SDPop* pop = SDPop::createLayer()) {
        pop->popCompleted();
        addChild(pop, kOverlayZ);
    }
}

// Static, so coins can be added or, with a negative amount, taken while no sudoku screen is
// running; the model is changed in either case and the label only if there is one. The label is
// fitted again because its width changes with the number.
void SDGame::updateCoins(int amount) {
    shell::GameModel* m = model();
    m->sdCoins += amount;
    if (SDGame* game = current.running())
        if (game->coinLabel_) {
            game->coinLabel_->setText(std::to_string(m->sdCoins));
            fitCoins(game->coinLabel_);
        }
}

}  // namespace sudoku
