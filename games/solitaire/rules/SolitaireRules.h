#pragma once
// The rules of one solitaire game on plain values: the deal, the stock and
// waste (draw one or three, recycling without limit), moves of cards and runs
// onto foundations and tableau piles, the turning up of uncovered tableau
// cards, the time-dependent score, the undo log, the end of the game and the
// automatic finish. Every change of the table passes through one operation,
// which also scores and logs it; each call that changes the table returns those
// passes in the order they happened, so the screen can fly its card pictures
// the same way.

#include <optional>
#include <ostream>
#include <vector>

#include "games/solitaire/rules/SolitaireCard.h"
#include "games/solitaire/rules/SolitaireMoveLog.h"

namespace solitaire {

// One pass of cards. `cards` are listed in the order they arrive on `to` (the
// last one ends on top), showing the side they show afterwards. A turn-up has
// `from` == `to` and nothing moves.
struct SolitairePass {
    int from = 0;
    int to = 0;
    std::vector<SolitaireCard> cards;
    int scoreDelta = 0;  // the change actually made to the score
    bool isTurnUp() const { return from == to; }
    bool operator==(const SolitairePass&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SolitairePass& pass);

// The won-game figures kept by the settings store.
struct SolitaireRecord {
    int wonCount1 = 0;
    int wonCount3 = 0;
    int best1 = 0;
    int best3 = 0;
    bool operator==(const SolitaireRecord&) const = default;
};

class SolitaireRules {
  public:
    explicit SolitaireRules(int cardsPerDraw = 3) : cardsPerDraw_(cardsPerDraw) {}

    // A new game on a shuffled deck: score 0, bonus 12, clock 0, empty log; the
    // tableau piles take 1..7 cards of the deck in order with their tops face up,
    // the stock the other 24 (the deck's last card on top). The deal is not
    // logged.
    void startGame(const SolitaireDeck& deck);
    // A table laid out by hand (restoring or testing); the log is emptied, the
    // game not over.
    void setTable(const SolitairePiles& piles, int score, int bonus, int seconds = 0);

    // Whether a group whose bottom card is `first` and which holds `groupSize`
    // cards may go on a pile of `style` whose top card is `top` (nullptr for an
    // empty pile).
    static bool canOverableAtPile(int style, const SolitaireCard* top, const SolitaireCard& first,
                                  int groupSize);
    // The score change of a move between two pile styles at this bonus and score,
    // after the floor that keeps the score at 0 or above.
    int scoreChange(int fromStyle, int toStyle) const;

    // Whether a touch may pick up the card at `cardIndex` of the pile, with the
    // cards above it: a face-up tableau card, the face-up top card of the waste
    // or a foundation; never the stock, nothing once the game is over.
    bool canPickAt(int pileIndex, int cardIndex) const;
    // Whether the group picked there may be dropped on pile `to`.
    bool canDrop(int from, int cardIndex, int to) const;
    // The pile a tap sends the group to: the first of the foundations and then
    // the tableau piles, skipping its own, that accepts it.
    std::optional<int> tapTarget(int from, int cardIndex) const;

    // Moves the group picked at `cardIndex` of `from` onto `to` and turns up what
    // it uncovered; afterwards the end of the game is checked. Empty when the
    // move is not allowed.
    std::vector<SolitairePass> moveGroup(int from, int cardIndex, int to);
    // A touch on the stock: deals min(draw count, stock) cards face up to the
    // waste, or, with the stock empty, turns the whole waste face down back onto
    // the stock.
    std::vector<SolitairePass> touchStock();
    // Takes back the newest logged move (a turn-up together with the move that
    // uncovered it), restoring cards, sides and score. Nothing with an empty log
    // or once the game is over.
    std::vector<SolitairePass> undo();
    // Turns up every tableau pile's face-down top card, logged with a score
    // change of 0.
    std::vector<SolitairePass> faceUpForTableauPile();

    // One second of the clock, and the bonus falling with it. The clock stands
    // once over.
    void updateTime();

    // The game is over when every card is face up and the stock and waste are
    // empty; then the automatic finish is due when the tableau still holds cards.
    // Checked after every move.
    bool isOver() const { return isOver_; }
    bool isAutoOver() const { return isAutoOver_; }
    // One pass of the automatic finish: each tableau pile's top card, left to
    // right, to the first foundation that takes it. Returns whether the tableau
    // still holds cards.
    bool autoOverGame(std::vector<SolitairePass>& passes);
    // All passes of the automatic finish, until the tableau is empty.
    std::vector<SolitairePass> autoFinish();
    // Every card is on the foundations.
    bool isWon() const;
    // Counts the won game and raises the best score of its draw count.
    void recordWin(SolitaireRecord& record) const;

    const SolitairePiles& piles() const { return piles_; }
    const SolitairePile& pile(int index) const { return piles_[index]; }
    int cardsPerDraw() const { return cardsPerDraw_; }
    int score() const { return score_; }
    int bonus() const { return bonus_; }
    int seconds() const { return seconds_; }
    const SolitaireMoveLogs& moveLogs() const { return moveLogs_; }

    bool operator==(const SolitaireRules&) const = default;

  private:
    // Carries `cards` (handed in the order the log keeps) from one pile to
    // another, or turns them over when both are the same pile; scores and logs it
    // unless it takes a move back.
    SolitairePass passCards(const std::vector<SolitaireCard>& cards, int from, int to,
                            bool isUndoing);
    void turnOver(int pileIndex, const std::vector<SolitaireCard>& cards, SolitairePass& pass);
    int addScore(int delta);
    void checkOver();
    void takeBackNewest(std::vector<SolitairePass>& passes);
    bool isValidPile(int index) const { return index >= 0 && index < kPileCount; }

    SolitairePiles piles_;
    SolitaireMoveLogs moveLogs_;
    int cardsPerDraw_ = 3;
    int score_ = 0;
    int bonus_ = 12;
    int seconds_ = 0;
    bool isOver_ = false;
    bool isAutoOver_ = false;
};

std::ostream& operator<<(std::ostream& out, const SolitaireRules& rules);

}  // namespace solitaire
