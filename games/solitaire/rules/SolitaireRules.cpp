/*
 * Holds the state of one solitaire game and applies its rules. Moves are checked by canDrop, then
 * passCards carries the cards, scores the move and writes the undo entry; turnOver changes sides
 * where needed. Each action returns the passes it made, in order, so a caller can replay them, and
 * an empty list means nothing happened. undo runs passCards backwards from the log. Once checkOver
 * marks the game as over, picking, drawing, undo and the clock stop, and only autoFinish still
 * moves cards.
 */
#include "games/solitaire/rules/SolitaireRules.h"

#include <algorithm>

#include "data/SolitaireScores.h"

namespace solitaire {

std::ostream& operator<<(std::ostream& out, const SolitairePass& pass) {
    return out << "{" << pass.from << "->" << pass.to << " " << pass.cards << " " << pass.scoreDelta
               << "}";
}

// Deals column t its t + 1 cards, with just the last one face up: 1 + 2 + ... + 7 = 28 cards. The
// other 24 go to the stock face down, so the last card of the deck is drawn first.
void SolitaireRules::startGame(const SolitaireDeck& deck) {
    for (auto& pile : piles_) pile.clear();
    moveLogs_.clear();
    score_ = 0;
    bonus_ = kBonusStart;
    seconds_ = 0;
    isOver_ = false;
    isAutoOver_ = false;
    int next = 0;
    for (int t = 0; t < kTableauCount; ++t) {
        SolitairePile& pile = piles_[kFirstTableau + t];
        for (int k = 0; k <= t; ++k) {
            SolitaireCard card = deck[next++];
            card.isFaceUp = false;
            pile.push_back(card);
        }
        pile.back().isFaceUp = true;
    }
    while (next < kDeckSize) {
        SolitaireCard card = deck[next++];
        card.isFaceUp = false;
        piles_[kStockPile].push_back(card);
    }
}

// Score, bonus and seconds are forced into range. The log is emptied because its entries describe
// moves on the old table and could not be taken back on this one.
void SolitaireRules::setTable(const SolitairePiles& piles, int score, int bonus, int seconds) {
    piles_ = piles;
    moveLogs_.clear();
    score_ = std::max(0, score);
    bonus_ = std::clamp(bonus, kBonusMin, kBonusStart);
    seconds_ = std::max(0, seconds);
    isOver_ = false;
    isAutoOver_ = false;
}

// top is null for an empty pile, which takes only a king in the tableau and only an ace on a
// foundation. Otherwise a red 6 goes on a black 7 in the tableau, and a 6 of hearts on the 5 of
// hearts on a foundation. Only the bottom card of the group is compared with the target.
bool SolitaireRules::canOverableAtPile(int style, const SolitaireCard* top,
                                       const SolitaireCard& first, int groupSize) {
    if (groupSize < 1) return false;
    switch (style) {
        case kPileTableau:
            if (top == nullptr) return first.rank == 13;
            return first.color() != top->color() && first.rank == top->rank - 1;
        case kPileFoundation:
            if (groupSize != 1) return false;
            if (top == nullptr) return first.rank == 1;
            return first.suit == top->suit && first.rank == top->rank + 1;
        default:
            return false;
    }
}

int SolitaireRules::scoreChange(int fromStyle, int toStyle) const {
    int change = 0;
    if (fromStyle == kPileTableau && toStyle == kPileFoundation) {
        change = kScoreTableauToFoundation * bonus_;
    } else if (fromStyle == kPileWaste && toStyle == kPileFoundation) {
        change = kScoreWasteToFoundation * bonus_;
    } else if (fromStyle == kPileWaste && toStyle == kPileTableau) {
        change = kScoreWasteToTableau * bonus_;
    } else if (fromStyle == kPileFoundation && toStyle == kPileTableau) {
        change = kScoreFoundationToTableau * bonus_;
    } else if (fromStyle == kPileWaste && toStyle == kPileStock) {
        const int perStep = cardsPerDraw_ == 3   ? kScoreRecycleDrawThree
                            : cardsPerDraw_ == 1 ? kScoreRecycleDrawOne
                                                 : 0;
        // The gap between kRecycleBase and bonus_ widens as the bonus falls, so turning the waste
        // over late in the game weighs more.
        change = -perStep * (kRecycleBase - bonus_);
    }
    // A loss is cut to what the player has: with a score of 30, a change of -50 becomes -30. Pairs
    // of styles without a case above score 0.
    return std::max(change, -score_);
}

// In the tableau any face-up card may be picked, together with all cards above it. Waste and
// foundations give up only their top card, and the stock is worked through touchStock instead.
bool SolitaireRules::canPickAt(int pileIndex, int cardIndex) const {
    if (isOver_ || !isValidPile(pileIndex)) return false;
    const SolitairePile& pile = piles_[pileIndex];
    if (cardIndex < 0 || cardIndex >= static_cast<int>(pile.size())) return false;
    if (!pile[cardIndex].isFaceUp) return false;
    switch (pileStyleAt(pileIndex)) {
        case kPileTableau:
            return true;
        case kPileWaste:
        case kPileFoundation:
            return cardIndex == static_cast<int>(pile.size()) - 1;
        default:
            return false;
    }
}

bool SolitaireRules::canDrop(int from, int cardIndex, int to) const {
    if (!canPickAt(from, cardIndex) || !isValidPile(to) || from == to) return false;
    const SolitairePile& target = piles_[to];
    // The group runs from the picked card to the top: index 4 in a pile of 6 makes a group of 2.
    const int groupSize = static_cast<int>(piles_[from].size()) - cardIndex;
    return canOverableAtPile(pileStyleAt(to), target.empty() ? nullptr : &target.back(),
                             piles_[from][cardIndex], groupSize);
}

// Foundations have the lower indexes, so they are tried before the tableau, and the first pile
// that accepts the group wins.
std::optional<int> SolitaireRules::tapTarget(int from, int cardIndex) const {
    for (int to = kFirstFoundation; to < kFirstTableau + kTableauCount; ++to) {
        if (to != from && canDrop(from, cardIndex, to)) return to;
    }
    return std::nullopt;
}

std::vector<SolitairePass> SolitaireRules::moveGroup(int from, int cardIndex, int to) {
    if (!canDrop(from, cardIndex, to)) return {};
    const SolitairePile& source = piles_[from];
    // A copy is needed because passCards erases these cards from the source pile while it works.
    const std::vector<SolitaireCard> group(source.begin() + cardIndex, source.end());
    std::vector<SolitairePass> passes{passCards(group, from, to, false)};
    // The turn-up is logged after the move that uncovered the card, which is the order
    // takeBackNewest relies on. checkOver follows, since the turned card may have been the last
    // one face down.
    for (auto& pass : faceUpForTableauPile()) passes.push_back(std::move(pass));
    checkOver();
    return passes;
}

// Deals from the stock, or turns the waste over when the stock is empty. checkOver is not needed
// here, because the cards moved still lie in the waste or the stock.
std::vector<SolitairePass> SolitaireRules::touchStock() {
    if (isOver_) return {};
    SolitairePile& stock = piles_[kStockPile];
    SolitairePile& waste = piles_[kWastePile];
    if (!stock.empty()) {
        // Deals at least one card and no more than are left: drawing three from a stock of 2 deals
        // 2.
        const int count = std::min(std::max(cardsPerDraw_, 1), static_cast<int>(stock.size()));
        // With A B C D in the stock, D on top, a draw of three lists D, C, B and leaves B on top
        // of the waste.
        std::vector<SolitaireCard> dealt(stock.rbegin(),
                                         stock.rbegin() + count);  // top first
        SolitairePass pass = passCards(dealt, kStockPile, kWastePile, false);
        turnOver(kWastePile, dealt, pass);
        return {pass};
    }
    if (!waste.empty()) {
        const std::vector<SolitaireCard> all(waste.begin(),
                                             waste.end());  // bottom first
        // passCards reverses this list, so the top of the waste goes to the bottom of the stock
        // and the next round deals the cards in the same order as before.
        SolitairePass pass = passCards(all, kWastePile, kStockPile, false);
        turnOver(kStockPile, all, pass);
        return {pass};
    }
    return {};
}

std::vector<SolitairePass> SolitaireRules::undo() {
    std::vector<SolitairePass> passes;
    // Once over, the finished game is being counted as won; taking moves back
    // then would count a board that is not finished.
    if (isOver_ || moveLogs_.empty()) return passes;
    takeBackNewest(passes);
    return passes;
}

void SolitaireRules::takeBackNewest(std::vector<SolitairePass>& passes) {
    // Copied, because removeLast below destroys the entry in the log.
    const SolitaireMoveLog entry = moveLogs_.lastLog();
    SolitairePass pass = passCards(entry.movedCards, entry.toPile, entry.fromPile, true);
    const bool betweenStockAndWaste =
        (entry.fromPile == kStockPile && entry.toPile == kWastePile) ||
        (entry.fromPile == kWastePile && entry.toPile == kStockPile);
    // A draw or a recycling also changed the side of its cards, so they are turned back on the
    // pile they return to.
    if (!entry.isTurnUp() && betweenStockAndWaste) turnOver(entry.fromPile, entry.movedCards, pass);
    // The entry holds the change after any cut at zero, so its negative restores the old score
    // exactly: a loss recorded as -30 gives 30 back.
    pass.scoreDelta = addScore(-entry.scoreDelta);
    moveLogs_.removeLast();
    passes.push_back(std::move(pass));
    // A turn-up always follows the move that uncovered its card: both go back
    // together.
    if (entry.isTurnUp() && !moveLogs_.empty()) takeBackNewest(passes);
}

// Every column is looked at, not just the one moved from. A turn-up is written as a pass from a
// pile to itself and scores nothing.
std::vector<SolitairePass> SolitaireRules::faceUpForTableauPile() {
    std::vector<SolitairePass> passes;
    for (int t = kFirstTableau; t < kFirstTableau + kTableauCount; ++t) {
        const SolitairePile& pile = piles_[t];
        if (pile.empty() || pile.back().isFaceUp) continue;
        passes.push_back(passCards({pile.back()}, t, t, false));
    }
    return passes;
}

// Carries the cards one by one, finding each by rank and suit, so a differing side in the list
// does not matter. When undoing it neither scores nor logs; takeBackNewest settles the score and
// removes the entry.
SolitairePass SolitaireRules::passCards(const std::vector<SolitaireCard>& cards, int from, int to,
                                        bool isUndoing) {
    SolitairePass pass{from, to, {}, 0};
    if (from == to) {
        turnOver(from, cards, pass);
    } else {
        std::vector<SolitaireCard> working = cards;
        // Cards going back to the stock must be laid down in reverse to restore their order. A
        // move from the waste to a tableau or foundation pile holds a single card, which reversing
        // leaves alone.
        if (from == kWastePile || to == kStockPile) std::reverse(working.begin(), working.end());
        SolitairePile& source = piles_[from];
        SolitairePile& target = piles_[to];
        for (const SolitaireCard& card : working) {
            const auto it = std::find_if(source.rbegin(), source.rend(),
                                         [&](const auto& c) { return c.isSame(card); });
            if (it == source.rend()) continue;  // not on that pile: nothing to carry
            // Copied to the target before the erase below, after which the iterator is no longer
            // valid.
            target.push_back(*it);
            pass.cards.push_back(*it);
            // A reverse iterator's base is one place further on, so it is advanced once to make
            // the base point at the card found.
            source.erase(std::next(it).base());
        }
    }
    if (isUndoing) return pass;
    pass.scoreDelta = addScore(from == to ? 0 : scoreChange(pileStyleAt(from), pileStyleAt(to)));
    // The cards are logged in the order received, not the reversed one, so that undo can apply the
    // same ordering rule to them.
    moveLogs_.addLogWithMoveCards(cards, from, to, pass.scoreDelta);
    return pass;
}

// Flips the listed cards where they lie, then brings pass.cards up to date. For a turn-up that
// list is rebuilt from the pile; otherwise the copies made before the flip are replaced, or the
// pass would show the old side.
void SolitaireRules::turnOver(int pileIndex, const std::vector<SolitaireCard>& cards,
                              SolitairePass& pass) {
    SolitairePile& pile = piles_[pileIndex];
    for (const SolitaireCard& card : cards) {
        const auto it =
            std::find_if(pile.begin(), pile.end(), [&](const auto& c) { return c.isSame(card); });
        if (it != pile.end()) it->isFaceUp = !it->isFaceUp;
    }
    // The pass shows the cards as they now lie.
    if (pass.isTurnUp()) pass.cards.clear();
    for (const SolitaireCard& card : cards) {
        const auto it =
            std::find_if(pile.begin(), pile.end(), [&](const auto& c) { return c.isSame(card); });
        if (it == pile.end()) continue;
        if (pass.isTurnUp()) {
            pass.cards.push_back(*it);
        } else {
            for (auto& shown : pass.cards)
                if (shown.isSame(*it)) shown = *it;
        }
    }
}

// Returns the change that took effect, which can be smaller than asked: -50 on a score of 20
// leaves 0 and returns -20.
int SolitaireRules::addScore(int delta) {
    const int before = score_;
    score_ = std::max(0, score_ + delta);
    return score_ - before;
}

// Each call counts one second. The bonus drops by one at every multiple of the step, and no longer
// falls once it is below 2.
void SolitaireRules::updateTime() {
    if (isOver_) return;
    ++seconds_;
    if (seconds_ == 0 || bonus_ < 2) return;
    const int step = cardsPerDraw_ == 1   ? kBonusStepSecondsDrawOne
                     : cardsPerDraw_ == 3 ? kBonusStepSecondsDrawThree
                                          : 0;
    // The test for 0 comes first, since other draw counts have no step and the remainder would
    // divide by zero.
    if (step != 0 && seconds_ % step == 0) --bonus_;
}

// The game counts as over once all cards are face up and stock and waste are empty, even with
// cards still in the tableau. In that case isAutoOver_ is set, and autoFinish can carry the rest
// up.
void SolitaireRules::checkOver() {
    if (isOver_) return;
    for (const auto& pile : piles_)
        for (const auto& card : pile)
            if (!card.isFaceUp) return;
    if (!piles_[kStockPile].empty() || !piles_[kWastePile].empty()) return;
    isOver_ = true;
    for (int t = kFirstTableau; t < kFirstTableau + kTableauCount; ++t)
        if (!piles_[t].empty()) isAutoOver_ = true;
}

// One sweep over the columns, taking at most one card from each. It calls passCards directly
// because canPickAt refuses every card once the game is over; scoring and logging happen as for a
// player's move. The result tells whether the tableau still holds cards.
bool SolitaireRules::autoOverGame(std::vector<SolitairePass>& passes) {
    bool anyLeft = false;
    for (int t = kFirstTableau; t < kFirstTableau + kTableauCount; ++t) {
        if (piles_[t].empty()) continue;
        const SolitaireCard top = piles_[t].back();
        for (int f = kFirstFoundation; f < kFirstFoundation + kFoundationCount; ++f) {
            const SolitairePile& foundation = piles_[f];
            if (canOverableAtPile(kPileFoundation,
                                  foundation.empty() ? nullptr : &foundation.back(), top, 1)) {
                passes.push_back(passCards({top}, t, f, false));
                break;
            }
        }
        if (!piles_[t].empty()) anyLeft = true;
    }
    return anyLeft;
}

std::vector<SolitairePass> SolitaireRules::autoFinish() {
    std::vector<SolitairePass> passes;
    if (!isAutoOver_) return passes;
    // A table set by hand need not be finishable: stop when a pass moves nothing.
    for (;;) {
        const std::size_t before = passes.size();
        // The sweep has to run before the sizes are compared, as it is what adds passes.
        if (!autoOverGame(passes) || passes.size() == before) break;
    }
    return passes;
}

// Stricter than isOver_, which can be set while cards still wait in the tableau.
bool SolitaireRules::isWon() const {
    std::size_t onFoundations = 0;
    for (int f = kFirstFoundation; f < kFirstFoundation + kFoundationCount; ++f)
        onFoundations += piles_[f].size();
    return onFoundations == kDeckSize;
}

// Does not test isWon and adds a win on every call, so it is to be called once for each won game.
// Draw counts other than 1 and 3 leave the record unchanged.
void SolitaireRules::recordWin(SolitaireRecord& record) const {
    if (cardsPerDraw_ == 3) {
        ++record.wonCount3;
        record.best3 = std::max(record.best3, score_);
    } else if (cardsPerDraw_ == 1) {
        ++record.wonCount1;
        record.best1 = std::max(record.best1, score_);
    }
}

std::ostream& operator<<(std::ostream& out, const SolitaireRules& rules) {
    out << "score " << rules.score() << " bonus " << rules.bonus() << " seconds " << rules.seconds()
        << (rules.isOver() ? " over" : "") << "\n";
    for (int i = 0; i < kPileCount; ++i) out << "  " << i << ": " << rules.pile(i) << "\n";
    return out;
}

}  // namespace solitaire
