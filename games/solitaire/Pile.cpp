/*
 * Holds the cards of one pile as child nodes and turns each arrival or departure into a flight. A
 * card brings its last screen position with it: removeCard records that position, and the next
 * pile's addCard converts it to its own space and flies the card from there to a place chosen by
 * style and by the cards already present. The places depend on the model's draw count and screen
 * kind, so both must be set before a pile is created.
 */
#include "games/solitaire/Pile.h"

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/resources/SpriteFrameCache.h"
#include "games/solitaire/rules/SolitaireCard.h"
#include "shell/GameModel.h"

namespace solitaire {

Pile* Pile::createPile(int style) {
    return engine::createWith<Pile>([&](Pile& pile) { return pile.pileWithPileStyle(style); });
}

bool Pile::pileWithPileStyle(int style_) {
    if (!init()) return false;
    const shell::GameModel* model = shell::GameModel::shareModel();
    style = style_;
    isMoving = false;
    slotScale = model->isShortScreen ? kShortScreenSlotScale : kNormalSlotScale;
    isDrawThree_ = model->solitaireDrawCount == 3;
    setAnchor({0, 1});
    // Every card has the back's size.
    const engine::SpriteFrame* back = engine::SpriteFrameCache::instance().frame("card_b.png");
    if (!back) {
        engine::log(engine::LogLevel::Error, "game", "solitaire: the card back is missing");
        return false;
    }
    card_ = back->size();
    const float f = slotScale;
    engine::Size size{card_.width * f, card_.height * f};
    // The fan's rightmost card is centred one scaled card width from the left, so its right edge
    // lies at 1.5 of them: 1.5 * 0.8 = 1.2 card widths normally, and 1.5 * 0.95 = 1.425, within
    // 1.45, on a short screen.
    if (isDrawThreeWaste())
        size.width = card_.width * (model->isShortScreen ? kShortWasteWidth : kNormalWasteWidth);
    if (style == kPileTableau) size.height = card_.height * kTableauHeight;
    setContentSize(size);
    return true;
}

CardSprite* Pile::cardAt(int index) const {
    if (index < 0 || index >= cardsCount()) return nullptr;
    return static_cast<CardSprite*>(children()[static_cast<size_t>(index)]);
}

CardSprite* Pile::topCard() const {
    return cardAt(cardsCount() - 1);
}

// Returns a separate list, so a caller can remove these cards from the pile while walking it.
std::vector<CardSprite*> Pile::cards() const {
    std::vector<CardSprite*> list;
    for (int i = 0; i < cardsCount(); ++i) list.push_back(cardAt(i));
    return list;
}

engine::Vec2 Pile::fanPlace(float widths) const {
    return {card_.width * slotScale * widths, card_.height * slotScale * 0.5f};
}

void Pile::addCard(CardSprite* card) {
    if (!card) return;
    // Counted before the card joins, so n is also the index the new card will get.
    const int n = cardsCount();
    card->setPosition(convertToNodeSpace(card->screenPosition));
    const bool isAutoOver = shell::GameModel::shareModel()->isSolitaireAutoOver;
    const engine::Vec2 slotCentre = fanPlace(0.5f);
    engine::Vec2 target = slotCentre;
    bool staggered = false;
    switch (style) {
        case kPileFoundation:
            staggered = isAutoOver;
            break;
        case kPileTableau:
            target.x = card_.width * slotScale * 0.5f;
            if (n == 0) {
                // Heights run upwards from the pile's bottom edge. With a card height H the first
                // card is centred at 5H - 0.5H = 4.5H; the next goes to 4.35H over a face-down
                // card or to 4.2H over a face-up one.
                target.y = contentSize().height - 0.5f * card_.height;
            } else {
                const CardSprite* top = topCard();
                // The top card may still be flying, so its target is used and not its present
                // position.
                target.y = top->targetPosition.y +
                           card_.height * (top->isFaceUp ? kFaceUpOffset : kFaceDownOffset);
            }
            staggered = isAutoOver;
            break;
        case kPileWaste:
            if (!isDrawThreeWaste() || n == 0) break;
            if (n == 1) {
                target = fanPlace(0.75f);
            } else if (n == 2) {
                target = fanPlace(1.0f);
            } else {
                // The two upper cards each step one place left to free the right-hand place; older
                // cards stay stacked at the left one.
                cardAt(n - 2)->moveTo(fanPlace(0.5f), false);
                cardAt(n - 1)->moveTo(fanPlace(0.75f), false);
                target = fanPlace(1.0f);
            }
            break;
        default:
            break;
    }
    card->moveTo(target, staggered);
    addChild(card);
}

void Pile::addCards(const std::vector<CardSprite*>& list) {
    isMoving = true;
    for (CardSprite* card : list) addCard(card);
    // Until this fires, touchBegan passes the pile over.
    engine::Scheduler::instance().after(this, &Pile::resetMoving, CardSprite::maxMoveDelay());
}

void Pile::resetMoving(float dt) {
    (void)dt;
    isMoving = false;
}

void Pile::removeCard(CardSprite* card) {
    if (!card || card->parent() != this) return;
    // Read while the card still has its parent, whose place on the screen it depends on.
    card->screenPosition = card->worldPosition();
    removeChild(card);
    // The removal stopped a turn that may have been half-way.
    card->setScale(card->cardScale);
    const int n = cardsCount();
    // The two upper cards step right again, and the one below them keeps the left place. With two
    // or fewer left, the cards already stand where they belong.
    if (isDrawThreeWaste() && n >= 3) {
        cardAt(n - 2)->moveTo(fanPlace(0.75f), false);
        cardAt(n - 1)->moveTo(fanPlace(1.0f), false);
    }
}

void Pile::removeCards(const std::vector<CardSprite*>& list) {
    for (CardSprite* card : list) removeCard(card);
}

}  // namespace solitaire
