#pragma once
// The solitaire play screen: the top bar with the clock, the score and the best score, the
// home, replay and undo buttons, the four foundations, the seven tableau piles, the stock and
// the waste (mirrored for left-handed play). 0.15 s after it opens the game is counted as
// played, shuffled and dealt; touches then pick up cards and drag or tap them onto piles, a
// touch on the stock deals or turns the waste over, and when every card is face up with the
// stock and waste empty the automatic finish flies the rest to the foundations and the won
// window opens.
//
// The rules (legality, score, log, undo, the end) are a `SolitaireRules`; this screen keeps
// the card pictures of each pile in step with its piles, pass by pass.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/solitaire/CardSprite.h"
#include "games/solitaire/Pile.h"
#include "games/solitaire/rules/SolitaireRules.h"

namespace engine {
class ButtonMenu;
class MenuItem;
class TextLabel;
}  // namespace engine

namespace solitaire {

class SolitaireGame : public engine::Screen {
  public:
    static constexpr double kStartDelay = 0.15;
    static constexpr double kReplayFadeSeconds = 0.5;
    static constexpr float kTapSlop = 5;
    static constexpr const char* kMenuName = "gameMenu";

    // Null when the set-up fails (the card pictures are missing).
    static SolitaireGame* createScene();

    bool init() override;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // A touch the system takes away: its cards go back and nothing is dropped.
    void touchCancelled(const engine::Touch& touch);

    void startGame(float dt);
    void shuffle();
    void deal();
    void cleanPiles();
    void resumeGame(float dt);
    void updateTime(float dt);
    // 0 while the game goes on; else the seconds (+1) after which the won window opens. Runs
    // the automatic finish.
    float overDelay();
    void updateOver(float dt);

    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuUndoCallback(engine::MenuItem* sender);

    // --- Read by tests -------------------------------------------------------------------
    const SolitaireRules& rules() const { return *rules_; }
    Pile* pileAt(int index) const { return piles.at(static_cast<size_t>(index)); }
    CardSprite* cardOf(const SolitaireCard& card) const;
    const std::vector<CardSprite*>& selection() const { return selectedCards; }
    bool inputEnabled() const { return isInputEnabled; }
    int drawCountOfGame() const { return cardsPerDraw; }
    engine::TextLabel* timeText() const { return timeLabel; }
    engine::TextLabel* scoreText() const { return scoreLabel; }
    engine::TextLabel* bestText() const { return bestLabel; }
    engine::ButtonMenu* buttonMenu() const;
    engine::MenuItem* undoButton() const { return undoItem; }
    // Lays a table out by hand (a game in progress), as if it had been played to it.
    void layTable(const SolitairePiles& table, int score = 0, int bonus = 12, int seconds = 0);

  private:
    void buildBar(engine::Size visible);
    void buildButtons(engine::Size visible);
    bool buildPiles(engine::Size visible);
    // Carries out the rules' passes on the pictures.
    void passCards(const std::vector<SolitairePass>& passes);
    void showScore();
    // Shrinks a score label that would reach the clock to the room beside it.
    void fitBesideClock(engine::TextLabel* label) const;
    void select(Pile* pile, int pileIndex, int cardIndex);
    // The held cards go back to their pile; the selection is emptied.
    void sendBack();
    int indexOf(const Pile* pile) const;

    engine::RefList<CardSprite> cards;
    std::vector<CardSprite*> selectedCards;
    engine::RefList<Pile> piles;
    Pile* selectedPile = nullptr;
    int selectedPileIndex = -1;
    int selectedCardIndex = -1;
    engine::Vec2 touchStart;
    engine::Vec2 stockPosition;
    engine::TextLabel* timeLabel = nullptr;
    engine::TextLabel* scoreLabel = nullptr;
    engine::TextLabel* bestLabel = nullptr;
    float barLabelRoom = 0;  // the widest a score label may be beside the clock
    engine::MenuItem* undoItem = nullptr;
    int cardsPerDraw = 3;
    int zOrderCounter = 1;
    bool isTouchIgnored = false;
    bool isUndoing = false;
    bool isInputEnabled = false;
    bool isTapGesture = false;
    bool isOverDeclared = false;
    float slotScale = Pile::kNormalSlotScale;
    // The pictures by deck number - 1.
    std::array<CardSprite*, kDeckSize> byNumber{};
    std::optional<SolitaireRules> rules_;
};

}  // namespace solitaire
