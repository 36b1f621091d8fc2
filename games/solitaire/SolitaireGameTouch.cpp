// The solitaire play screen's touches, moves, undo and end of the game.

#include <cmath>

#include "engine/core/Scheduler.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/solitaire/SolitaireGame.h"
#include "games/solitaire/SolitairePop.h"
#include "shell/GameModel.h"

namespace solitaire {
namespace {

constexpr const char* kMoveSound = "card_move.mp3";

}  // namespace

int SolitaireGame::indexOf(const Pile* pile) const {
    for (size_t i = 0; i < piles.size(); ++i)
        if (piles.at(i) == pile) return static_cast<int>(i);
    return -1;
}

// Repeats on the pictures what the rules have already done to their own piles. The passes must run
// in the order given, since a later one may move cards that an earlier one brought. A pass that
// only turns cards up skips the move and its sound.
void SolitaireGame::passCards(const std::vector<SolitairePass>& passes) {
    shell::GameModel* model = shell::GameModel::shareModel();
    for (const SolitairePass& pass : passes) {
        std::vector<CardSprite*> pictures;
        for (const SolitaireCard& card : pass.cards)
            if (CardSprite* picture = cardOf(card)) pictures.push_back(picture);
        if (!pass.isTurnUp()) {
            // The automatic finish is silent, as it would otherwise start a sound for each of its
            // passes at once.
            if (!model->isSolitaireAutoOver) model->playEffect(kMoveSound);
            // Removal comes first, because it records the screen position from which addCards
            // starts the flight.
            pileAt(pass.from)->removeCards(pictures);
            pileAt(pass.to)->addCards(pictures);
        }
        // The pass shows each card as it now lies: turn over those that differ.
        for (size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i]->isFaceUp != pass.cards[i].isFaceUp) pictures[i]->turnover();
    }
    showScore();
}

// Takes the chosen card and everything lying on it. The cards remain children of their pile while
// they are held, so letting go of them means either a move or sendBack.
void SolitaireGame::select(Pile* pile, int pileIndex, int cardIndex) {
    selectedPile = pile;
    selectedPileIndex = pileIndex;
    selectedCardIndex = cardIndex;
    selectedCards.clear();
    for (int k = cardIndex; k < pile->cardsCount(); ++k) selectedCards.push_back(pile->cardAt(k));
}

bool SolitaireGame::touchBegan(const engine::Touch& touch) {
    // A second finger never adds to the cards another one holds.
    if (!isInputEnabled || !selectedCards.empty()) return false;
    const engine::Vec2 p = touch.location;
    touchStart = p;
    isTapGesture = true;
    for (int i = 0; i < kPileCount; ++i) {
        Pile* pile = pileAt(i);
        // A pile with cards still arriving is passed over. The first other pile under the finger
        // settles the touch, whether or not a card can be picked up.
        if (pile->isMoving || !pile->boundingBox().contains(p)) continue;
        ++zOrderCounter;
        // The counter only grows, so the touched pile rises above those raised earlier and its
        // held cards are drawn over them.
        pile->setZOrder(zOrderCounter + 1);
        const engine::Vec2 inPile = pile->convertToNodeSpace(p);
        switch (pile->pileStyle()) {
            case kPileStock:
                isTouchIgnored = true;
                // The stock acts on the press itself. Returning false then means there is no drag
                // or release to follow.
                passCards(rules_->touchStock());
                return false;
            case kPileTableau:
                isTouchIgnored = false;
                // Fanned cards overlap, so the search runs from the top card down and the
                // uppermost face-up card under the finger wins.
                for (int k = pile->cardsCount() - 1; k >= 0; --k) {
                    CardSprite* card = pile->cardAt(k);
                    if (!card->isFaceUp || !card->boundingBox().contains(inPile)) continue;
                    if (!rules_->canPickAt(i, k)) return false;
                    select(pile, i, k);
                    return true;
                }
                return false;
            // Foundations and the waste give up only their top card.
            default: {
                isTouchIgnored = false;
                CardSprite* top = pile->topCard();
                const int k = pile->cardsCount() - 1;
                if (!top || !top->isFaceUp || !top->boundingBox().contains(inPile) ||
                    !rules_->canPickAt(i, k))
                    return false;
                select(pile, i, k);
                return true;
            }
        }
    }
    isTouchIgnored = true;
    return false;
}

void SolitaireGame::touchMoved(const engine::Touch& touch) {
    const engine::Vec2 delta = touch.location - touch.previousLocation;
    for (CardSprite* card : selectedCards) card->setPosition(card->position() + delta);
    // Once the finger has strayed more than 5 along either axis the touch is a drag for good, even
    // if it returns to its starting point.
    if (isTapGesture && (std::abs(touch.location.x - touchStart.x) > kTapSlop ||
                         std::abs(touch.location.y - touchStart.y) > kTapSlop))
        isTapGesture = false;
}

void SolitaireGame::touchEnded(const engine::Touch& touch) {
    if (!isTouchIgnored && !selectedCards.empty()) {
        std::optional<int> target;
        if (isTapGesture) {
            if (shell::GameModel::shareModel()->isTap) {
                // Foundations have the lowest indices, so a tap prefers them to the tableau, and
                // the first pile that accepts the cards is taken. The stock and waste are not
                // tried.
                for (int i = 0; i < kFirstTableau + kTableauCount; ++i) {
                    ++zOrderCounter;
                    pileAt(i)->setZOrder(zOrderCounter);
                    if (i == selectedPileIndex) continue;
                    if (rules_->canDrop(selectedPileIndex, selectedCardIndex, i)) {
                        target = i;
                        break;
                    }
                }
            }
        } else {
            const engine::Vec2 p = touch.location;
            for (int i = 0; i < kPileCount; ++i) {
                Pile* pile = pileAt(i);
                if (!pile->boundingBox().contains(p)) continue;
                // A pile with cards takes them only over its top card.
                const CardSprite* top = pile->topCard();
                const bool overTop =
                    !top || top->boundingBox().contains(pile->convertToNodeSpace(p));
                if (overTop && rules_->canDrop(selectedPileIndex, selectedCardIndex, i)) target = i;
                // Only the first pile under the finger is considered, even when it refuses the
                // cards.
                break;
            }
        }
        if (target) {
            passCards(rules_->moveGroup(selectedPileIndex, selectedCardIndex, *target));
            // Emptied so that sendBack below does not return cards that have just moved.
            selectedCards.clear();
        }
    }
    sendBack();
    const float d = overDelay();
    // Takes off the 1 that overDelay added. That 1 lets an end with no pending flights be told
    // from a game still going on: a delay of 0 comes back as 1, and one of 2.4 as 3.4.
    if (d > 0) engine::Scheduler::instance().after(this, &SolitaireGame::updateOver, d - 1);
}

void SolitaireGame::touchCancelled(const engine::Touch& touch) {
    (void)touch;
    sendBack();
}

void SolitaireGame::sendBack() {
    if (!selectedCards.empty() && selectedPile) {
        // Removing and adding again makes the cards fly home: the removal notes where the finger
        // left them, and the pile works out their places anew.
        selectedPile->removeCards(selectedCards);
        selectedPile->addCards(selectedCards);
    }
    selectedCards.clear();
    selectedPile = nullptr;
    selectedPileIndex = selectedCardIndex = -1;
}

float SolitaireGame::overDelay() {
    if (!rules_->isOver() || isOverDeclared) return 0;
    // Set at once, so that a later touch cannot declare the same end twice and count the win
    // again.
    isOverDeclared = true;
    isInputEnabled = false;
    engine::Scheduler::instance().cancel(this, &SolitaireGame::updateTime);
    // Taking moves back now would count an unfinished board as won.
    if (undoItem) undoItem->setEnabled(false);
    if (rules_->isAutoOver()) {
        // Must precede the passes: it makes the piles stagger the arriving cards and keeps
        // passCards silent.
        shell::GameModel::shareModel()->isSolitaireAutoOver = true;
        passCards(rules_->autoFinish());
    }
    // Read after the finishing passes, so that it covers the flights they have queued.
    return CardSprite::maxMoveDelay() + 1;
}

void SolitaireGame::updateOver(float dt) {
    (void)dt;
    shell::GameModel* model = shell::GameModel::shareModel();
    model->solitaireScore = rules_->score();
    // The record is a copy, so comparing it with the model afterwards shows which count the win
    // has changed, and only that one is written.
    SolitaireRecord record{model->solitaireWonCount1, model->solitaireWonCount3,
                           model->solitaireBest1, model->solitaireBest3};
    rules_->recordWin(record);
    // The counts go to the store at once; the best scores with the model's save.
    if (record.wonCount1 != model->solitaireWonCount1)
        model->writeThrough(model->solitaireWonCount1, record.wonCount1);
    if (record.wonCount3 != model->solitaireWonCount3)
        model->writeThrough(model->solitaireWonCount3, record.wonCount3);
    model->solitaireBest1 = record.best1;
    model->solitaireBest3 = record.best3;
    if (engine::ButtonMenu* menu = buttonMenu()) menu->setEnabled(false);
    if (SolitairePop* pop = SolitairePop::createLayer()) {
        pop->popWon();
        addChild(pop, zOrderCounter + 1);
    }
}

void SolitaireGame::menuUndoCallback(engine::MenuItem* sender) {
    (void)sender;
    // Not while a finger holds cards: their pictures are off their piles' places.
    if (!selectedCards.empty() || !rules_) return;
    isUndoing = true;
    passCards(rules_->undo());
    isUndoing = false;
}

}  // namespace solitaire
