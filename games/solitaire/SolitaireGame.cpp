/*
 * Builds the play screen, deals the game and keeps the clock and score labels current. init makes
 * the 52 card pictures, the bar, the buttons and the piles, then schedules startGame, which
 * shuffles, deals and in turn schedules resumeGame; input and buttons stay off until that last
 * step. The rules object and the piles hold the same table side by side, so whatever changes one
 * must change the other in the same order. The card list owns the pictures in dealing order, while
 * a fixed table finds them by deck number.
 */
#include "games/solitaire/SolitaireGame.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/system/Clock.h"
#include "engine/system/Format.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/solitaire/SolitaireMain.h"
#include "games/solitaire/rules/SolitaireShuffle.h"
#include "shell/GameModel.h"
#include "shell/Language.h"

namespace solitaire {
namespace {

constexpr const char* kFont = "heiti_s.ttf";
constexpr float kLabelSize = 56;
constexpr engine::Color kLabelColor{0, 50, 90};
constexpr engine::Color kSlotTint{90, 80, 80};
constexpr uint8_t kPressedOpacity = 220;
constexpr float kButtonScale = 0.9f;
constexpr float kButtonRowLift = 132;
constexpr float kLabelLift = 12;
constexpr float kLabelInset = 64;
constexpr float kClockGap = 16;  // the least room between the clock and a score label
constexpr float kSlotRowDrop = 64;
constexpr float kTableauDrop = 296;
constexpr const char* kButtonSound = "item2.mp3";

// The platform's C-style generator behind the shuffle.
class PlatformRandom final : public SolitaireRandom {
  public:
    void seed(uint32_t value) override { engine::random::srandom(value); }
    uint32_t next() override { return static_cast<uint32_t>(engine::random::rand()); }
};

// One shuffler for the whole run: it seeds once, so two games started within the same second
// get different deals.
SolitaireShuffler& runShuffler() {
    // Declared before the shuffler, so it is constructed first and destroyed last.
    static PlatformRandom random;
    static SolitaireShuffler shuffler(random);
    return shuffler;
}

engine::TextStyle labelStyle() {
    return engine::TextStyle{.fontFile = kFont, .fontSize = kLabelSize, .bold = true};
}

engine::TextLabel* barLabel(const std::string& text, engine::Vec2 anchor) {
    engine::TextStyle style = labelStyle();
    style.align = engine::TextAlign::Center;
    engine::TextLabel* label = engine::TextLabel::create(text, style);
    if (!label) return nullptr;
    label->setColor(kLabelColor);
    label->setAnchor(anchor);
    return label;
}

// An image button of one frame, pressed: the same frame a little transparent.
engine::ImageButton* frameButton(const char* frame, engine::MenuItem::Callback callback) {
    // The two states need separate sprites, because the opacity below must affect the pressed one
    // alone.
    engine::Sprite* normal = engine::Sprite::createFromFrameName(frame);
    engine::Sprite* pressed = engine::Sprite::createFromFrameName(frame);
    if (!normal || !pressed) return nullptr;
    pressed->setOpacity(kPressedOpacity);
    engine::ImageButton* button =
        engine::ImageButton::create(normal, pressed, nullptr, std::move(callback));
    if (button) button->setScale(kButtonScale);
    return button;
}

std::string localizedNumber(const char* key, int value) {
    return engine::formatLocalized(32, shell::Language::getStringByKey(key), {value});
}

}  // namespace

SolitaireGame* SolitaireGame::createScene() {
    return engine::create<SolitaireGame>();
}

bool SolitaireGame::init() {
    if (!engine::Screen::init()) return false;
    shell::GameModel* model = shell::GameModel::shareModel();
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();

    // A damaged store may hold any draw count: the game is played, and kept, as draw three.
    if (model->drawCount != 1 && model->drawCount != 3) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "solitaire: stored draw count %d is neither 1 nor 3; 3 is played",
                     static_cast<int>(model->drawCount));
        model->drawCount = 3;
    }
    cardsPerDraw = model->drawCount;
    // Must be set before buildPiles: each pile reads it on creation to decide whether the waste is
    // fanned.
    model->solitaireDrawCount = cardsPerDraw;
    rules_.emplace(cardsPerDraw);

    for (int n = 1; n <= kDeckSize; ++n) {
        const SolitaireCard value = SolitaireCard::fromNumber(n);
        CardSprite* card = CardSprite::createCard(value.rank, value.suit);
        if (!card) return false;
        cards.append(card);
        // Shuffling reorders the card list but not this table, so cardOf can find a picture at any
        // time. Rank 1 of suit 2 has deck number (2 - 1) * 13 + 1 = 14 and sits at index 13.
        byNumber[static_cast<size_t>(n - 1)] = card;
    }

    if (engine::Sprite* back = engine::Sprite::createFromFile("solitaire_back.png")) {
        back->setPosition(visible.width / 2, visible.height / 2);
        const engine::Size size = back->contentSize();
        back->setScale(visible.width / size.width, visible.height / size.height);
        addChild(back);
    }
    // The bar comes first, because it leaves its height in stockPosition.y, from which buildPiles
    // measures the slot row and the tableau.
    buildBar(visible);
    buildButtons(visible);
    // Without its piles the screen cannot work, so this fails the set-up, whereas a missing
    // background, bar or button is simply left out.
    if (!buildPiles(visible)) return false;

    isTouchIgnored = isUndoing = isInputEnabled = false;
    engine::Scheduler::instance().after(this, &SolitaireGame::startGame, kStartDelay);

    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallows(false);
    listener->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    listener->onCancelled = [this](const engine::Touch& touch) { touchCancelled(touch); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

void SolitaireGame::buildBar(engine::Size visible) {
    shell::GameModel* model = shell::GameModel::shareModel();
    // Stays at the top edge of the screen when the bar picture is missing, so the labels and piles
    // still get a place.
    float barY = visible.height;
    if (engine::Sprite* bar = engine::Sprite::createFromFile(
            model->isShortScreen ? "solitaire_bar2.png" : "solitaire_bar1.png")) {
        barY = visible.height - bar->contentSize().height / 2;
        bar->setPosition(visible.width / 2, barY);
        addChild(bar);
    }
    const float labelY = barY + kLabelLift;
    timeLabel = barLabel("00:00", {0.5f, 0.5f});
    if (timeLabel) {
        timeLabel->setPosition(visible.width / 2, labelY);
        addChild(timeLabel, 2);
    }
    scoreLabel = barLabel(localizedNumber("solitaire_score", 0), {0, 0.5f});
    if (scoreLabel) {
        scoreLabel->setPosition(kLabelInset, labelY);
        addChild(scoreLabel, 2);
    }
    const int best = model->drawCount == 1 ? model->solitaireBest1 : model->solitaireBest3;
    bestLabel = barLabel(localizedNumber("solitaire_best", best), {1, 0.5f});
    if (bestLabel) {
        bestLabel->setPosition(visible.width - kLabelInset, labelY);
        addChild(bestLabel, 2);
    }
    // A score label fills the room between its edge of the bar and the clock ("00:00" at its
    // widest until the hundredth minute); a longer score shrinks to that room rather than
    // running over the clock.
    const float clockHalf = timeLabel ? timeLabel->contentSize().width / 2 : 0;
    // On a screen 1080 wide with a clock 160 wide, this leaves 540 - 64 - 80 - 16 = 380 for each
    // score label.
    barLabelRoom = visible.width / 2 - kLabelInset - clockHalf - kClockGap;
    fitBesideClock(scoreLabel);
    fitBesideClock(bestLabel);
    // The slot row and the tableau hang from the bar.
    stockPosition = {0, barY};
}

void SolitaireGame::buildButtons(engine::Size visible) {
    engine::ImageButton* home =
        frameButton("card_homes.png", [this](engine::MenuItem* s) { menuBackCallback(s); });
    engine::ImageButton* replay =
        frameButton("card_replays.png", [this](engine::MenuItem* s) { menuReplayCallback(s); });
    engine::ImageButton* undo =
        frameButton("card_undo.png", [this](engine::MenuItem* s) { menuUndoCallback(s); });
    // The home button's height sets the row for all three buttons: a height of 100 gives 50 + 132
    // = 182. Without that button the other two sit at the bare lift of 132.
    float y = kButtonRowLift;
    if (home) {
        const engine::Size size = home->contentSize();
        y = 0.5f * size.height + kButtonRowLift;
        home->setPosition(0.6f * size.width, y);
    }
    if (replay) replay->setPosition(visible.width / 2, y);
    if (undo) undo->setPosition(visible.width - 0.6f * undo->contentSize().width, y);
    // Kept apart from the menu so that the end of the game can switch off undo alone.
    undoItem = undo;
    engine::ButtonMenu* menu = engine::ButtonMenu::create({home, replay, undo});
    if (!menu) return;
    menu->setPosition(0, 0);
    // resumeGame enables the menu once the deal is done.
    menu->setEnabled(false);
    addChild(menu, 1, kMenuName);
}

// The order in which piles are appended is their index everywhere else, in pileAt and in the
// rules' passes: foundations, tableau, stock, waste. Moving a block here would make the rules and
// the pictures speak of different piles. Returns false as soon as one pile cannot be created.
bool SolitaireGame::buildPiles(engine::Size visible) {
    shell::GameModel* model = shell::GameModel::shareModel();
    const float vw = visible.width;
    const float barY = stockPosition.y;
    const float slotY = barY - kSlotRowDrop;
    slotScale = model->isShortScreen ? Pile::kShortScreenSlotScale : Pile::kNormalSlotScale;
    const float f = slotScale;

    auto slotPicture = [&](const char* frame) {
        engine::Sprite* slot = engine::Sprite::createFromFrameName(frame);
        if (!slot) return slot;
        slot->setColor(kSlotTint);
        slot->setScale(f);
        slot->setAnchor({0, 1});
        return slot;
    };
    auto placePile = [&](int style, engine::Vec2 at) {
        Pile* pile = Pile::createPile(style);
        if (!pile) return false;
        pile->setPosition(at);
        addChild(pile, 1);
        piles.append(pile);
        return true;
    };

    engine::Sprite* firstSlot = slotPicture("card_x.png");
    const float slotWidth = firstSlot ? firstSlot->contentSize().width : 0;
    // The margin that centres a row of seven slots. With a width of 1080, slots 180 wide and a
    // scale of 0.8, the row takes 7 * 144 = 1008 and leaves 36 on each side.
    const float m = (vw - 7 * slotWidth * f) / 2;
    for (int i = 0; i < kFoundationCount; ++i) {
        engine::Sprite* slot = i == 0 ? firstSlot : slotPicture("card_x.png");
        // Foundations fill from the left when isRight is set, and otherwise from the right edge
        // inwards. With the numbers above, the mirrored places begin at 1080 - 144 - 36 = 900,
        // then 756.
        const float x =
            model->isRight ? m + float(i) * slotWidth * f : vw - slotWidth * f * float(i + 1) - m;
        if (slot) {
            slot->setPosition(x, slotY);
            addChild(slot, 0);
        }
        if (!placePile(kPileFoundation, {x, slotY})) return false;
    }
    // The tableau keeps its left-to-right order in both layouts; only the upper row is mirrored.
    for (int j = 0; j < kTableauCount; ++j) {
        Pile* pile = Pile::createPile(kPileTableau);
        if (!pile) return false;
        pile->setPosition(m + float(j) * pile->contentSize().width, barY - kTableauDrop);
        addChild(pile, 1);
        piles.append(pile);
    }
    engine::Sprite* stockSlot = slotPicture("card_o.png");
    // A missing stock picture falls back on the foundation slot's width, so the stock and waste
    // keep their places.
    const float stockWidth = stockSlot ? stockSlot->contentSize().width : slotWidth;
    const float stockX = model->isRight ? vw - stockWidth * f - m : m;
    if (stockSlot) {
        stockSlot->setPosition(stockX, slotY);
        addChild(stockSlot, 0);
    }
    // From here on this is the stock's top-left corner and no longer the bar's height; cleanPiles
    // derives the start of the deal from it.
    stockPosition = {stockX, slotY};
    if (!placePile(kPileStock, stockPosition)) return false;
    Pile* waste = Pile::createPile(kPileWaste);
    if (!waste) return false;
    // The stock pile has just been appended, so pileAt can already reach it.
    const float stockPileWidth = pileAt(kStockPile)->contentSize().width;
    // The waste touches the stock on its inner side. When isRight is set its whole width is
    // subtracted, since a fanned waste is wider than a card: 1080 - 144 - 216 - 36 = 684, and its
    // right edge then meets the stock at 900.
    waste->setPosition(
        model->isRight ? vw - stockPileWidth - waste->contentSize().width - m : m + stockWidth * f,
        slotY);
    addChild(waste, 1);
    piles.append(waste);
    return true;
}

engine::ButtonMenu* SolitaireGame::buttonMenu() const {
    return dynamic_cast<engine::ButtonMenu*>(childByName(kMenuName));
}

CardSprite* SolitaireGame::cardOf(const SolitaireCard& card) const {
    // A rank or suit out of range gives null here, as its deck number could point outside the
    // table.
    if (card.rank < 1 || card.rank > 13 || card.suit < 1 || card.suit > 4) return nullptr;
    return byNumber[static_cast<size_t>(CardSprite::deckNumber(card.rank, card.suit) - 1)];
}

void SolitaireGame::startGame(float dt) {
    (void)dt;
    shell::GameModel* model = shell::GameModel::shareModel();
    zOrderCounter = 1;
    isOverDeclared = false;
    // Cleared before the deal, because a pile staggers its arrivals while this is set.
    model->isSolitaireAutoOver = false;
    CardSprite::resetMoveDelay();
    // Counted as played from here on, finished or not.
    if (cardsPerDraw == 3)
        model->writeThrough(model->solitairePlayCount3, model->solitairePlayCount3 + 1);
    else if (cardsPerDraw == 1)
        model->writeThrough(model->solitairePlayCount1, model->solitairePlayCount1 + 1);
    shuffle();
    deal();
    // Asked for after the deal, so that input opens only when the longest pending delay has run
    // out.
    engine::Scheduler::instance().after(this, &SolitaireGame::resumeGame,
                                        CardSprite::maxMoveDelay());
}

void SolitaireGame::shuffle() {
    // The whole second, mixed with the platform's own stream (seeded per run), so a run given
    // a seed deals the same games again.
    const auto now = static_cast<uint32_t>(engine::Clock::instance().time());
    const SolitaireDeck deck = runShuffler().shuffle(now ^ engine::random::u32());
    // The new order is gathered in a second list while the old one still holds the cards, so no
    // picture is released in between.
    engine::RefList<CardSprite> shuffled;
    for (const SolitaireCard& card : deck) shuffled.append(cardOf(card));
    cards = shuffled;
}

// Brings every picture back to one state before a deal: in no pile, face down and starting from
// the stock's centre. The selection is emptied too, since its pointers refer to cards that have
// left their piles.
void SolitaireGame::cleanPiles() {
    for (size_t i = 0; i < piles.size(); ++i) piles.at(i)->removeCards(piles.at(i)->cards());
    const engine::Size card = pileAt(kStockPile)->cardSize();
    // Piles hang from their top-left corner and heights grow upwards, so the centre is half a
    // scaled card to the right and half a card down.
    const engine::Vec2 stockCentre{stockPosition.x + card.width * slotScale * 0.5f,
                                   stockPosition.y - card.height * slotScale * 0.5f};
    for (size_t i = 0; i < cards.size(); ++i) {
        CardSprite* picture = cards.at(i);
        picture->screenPosition = stockCentre;
        if (picture->isFaceUp) picture->turnover();
    }
    selectedCards.clear();
    selectedPile = nullptr;
}

void SolitaireGame::deal() {
    cleanPiles();
    SolitaireDeck deck;
    // The rules receive the cards in exactly the order in which the pictures are dealt below, all
    // face down.
    for (size_t i = 0; i < cards.size(); ++i)
        deck[i] = SolitaireCard{cards.at(i)->rank, cards.at(i)->suit, false};
    rules_->startGame(deck);
    size_t next = 0;
    for (int t = 0; t < kTableauCount; ++t) {
        Pile* pile = pileAt(kFirstTableau + t);
        // Pile t takes t + 1 cards, so the seven piles use 1 + 2 + ... + 7 = 28, and the remaining
        // 24 go to the stock.
        for (int k = 0; k <= t; ++k) pile->addCard(cards.at(next++));
        // Turned only after the pile is complete, so each card was laid with the narrower
        // face-down step.
        pile->topCard()->turnover();
    }
    while (next < cards.size()) pileAt(kStockPile)->addCard(cards.at(next++));
    showScore();
}

// The clock starts here and not in startGame, so the time spent dealing is not counted.
void SolitaireGame::resumeGame(float dt) {
    (void)dt;
    isInputEnabled = true;
    if (engine::ButtonMenu* menu = buttonMenu()) menu->setEnabled(true);
    engine::Scheduler::instance().every(this, &SolitaireGame::updateTime, 1.0);
}

void SolitaireGame::updateTime(float dt) {
    (void)dt;
    rules_->updateTime();
    const int seconds = rules_->seconds();
    if (timeLabel)
        timeLabel->setText(engine::formatBounded(32, "%.2d:%.2d", seconds / 60, seconds % 60));
}

void SolitaireGame::showScore() {
    if (!scoreLabel) return;
    scoreLabel->setText(localizedNumber("solitaire_score", rules_->score()));
    fitBesideClock(scoreLabel);
}

void SolitaireGame::fitBesideClock(engine::TextLabel* label) const {
    if (!label) return;
    const float width = label->contentSize().width;
    // A label 475 wide in a room of 380 is scaled to 0.8, and one that fits goes back to full
    // size. The test for a positive room keeps a very narrow screen from giving a zero or negative
    // scale.
    label->setScale(width > barLabelRoom && barLabelRoom > 0 ? barLabelRoom / width : 1.0f);
}

// Replaces the table in the rules and in the pictures together. The piles are emptied first,
// because a picture must leave its old pile before another can take it, and the end of the game
// may be declared afresh afterwards.
void SolitaireGame::layTable(const SolitairePiles& table, int score, int bonus, int seconds) {
    for (size_t i = 0; i < piles.size(); ++i) piles.at(i)->removeCards(piles.at(i)->cards());
    selectedCards.clear();
    selectedPile = nullptr;
    isOverDeclared = false;
    rules_->setTable(table, score, bonus, seconds);
    for (int p = 0; p < kPileCount; ++p) {
        for (const SolitaireCard& card : table[static_cast<size_t>(p)]) {
            CardSprite* picture = cardOf(card);
            if (!picture) continue;
            // The flight starts from the origin of the card's own new pile, not from where the
            // card lay before.
            picture->screenPosition = pileAt(p)->convertToWorldSpace({});
            // The side is settled before the card is added, because the next card's step down the
            // tableau depends on whether this one is face up.
            if (picture->isFaceUp != card.isFaceUp) picture->turnover();
            pileAt(p)->addCard(picture);
        }
    }
    showScore();
    if (timeLabel)
        timeLabel->setText(engine::formatBounded(32, "%.2d:%.2d", seconds / 60, seconds % 60));
}

void SolitaireGame::menuBackCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->playEffect(kButtonSound);
    model->returnCount += 1;
    engine::ScreenRunner::instance().replace(SolitaireMain::createScene());
}

void SolitaireGame::menuReplayCallback(engine::MenuItem* sender) {
    (void)sender;
    shell::GameModel::shareModel()->playEffect(kButtonSound);
    // Replaying builds a whole new screen instead of dealing again on this one, so all its state
    // starts from init and the new game is counted as played in its turn.
    engine::ScreenRunner::instance().replace(SolitaireGame::createScene(),
                                             engine::Transition::fade(kReplayFadeSeconds));
}

}  // namespace solitaire
