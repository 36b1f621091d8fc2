// The solitaire screens headless: built on the generated resources, driven by injected
// touches and 1/60-s frames, read back from the node tree, the model, the sounds, the host
// and the store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/RecordingHost.h"
#include "engine/storage/SettingsStore.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/solitaire/CardSprite.h"
#include "games/solitaire/Pile.h"
#include "games/solitaire/SolitaireGame.h"
#include "games/solitaire/SolitaireMain.h"
#include "games/solitaire/SolitairePop.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ShellRun.h"

namespace solitaire {
namespace {

// Both screens are equally wide and differ in height; the fixture picks one of them together with
// the matching design size.
constexpr engine::Size kPhone{1080, 2340};
constexpr engine::Size kShort{1080, 1920};

SolitaireCard up(int rank, int suit) {
    return {rank, suit, true};
}
SolitaireCard down(int rank, int suit) {
    return {rank, suit, false};
}

// Every card of `suit` from ace to `top` on foundation `f` of the table.
void foundationTo(SolitairePiles& table, int f, int suit, int top) {
    // The ace goes in first, so `top` ends at the back as the pile's top card. Cards are appended,
    // so the foundation should be empty beforehand.
    for (int r = 1; r <= top; ++r) table[size_t(f)].push_back(up(r, suit));
}

// Holds one headless run and the helpers that act on it as a player would: touches go in at points
// measured from the nodes, frames are stepped by hand, and results are read from the rules, the
// pictures and the store.
class SolitaireScreens : public ::testing::Test {
  protected:
    explicit SolitaireScreens(bool shortScreen = false) : run_(shortScreen ? kShort : kPhone) {
        const engine::Size design = shortScreen ? shell::kShortDesignSize : shell::kDesignSize;
        // ScreenRunner is a shared instance, so the design size is set for each test; otherwise a
        // short-screen test could leave its own size to the next.
        engine::ScreenRunner::instance().setDesignResolution(design.width, design.height);
        run_.files().setSearchFolders(shell::resourceFolders("en.lproj"));
        model().loadFile();
        model().loadStoredValues();  // the first run's defaults
        // Set after the loading above, so that loaded values cannot replace them. Sound must be on
        // for the tests that count plays.
        model().isShortScreen = shortScreen;
        model().sound = true;
        shell::installGameCatalog();
    }

    engine::Harness& h() { return run_.harness(); }
    shell::GameModel& model() { return run_.model(); }
    engine::SettingsStore& store() { return run_.store(); }
    int stored(const std::string& key) {
        // -1000 marks a key that was never written, which keeps it apart from a stored zero.
        return static_cast<int>(store().peek(key).value_or(-1000));
    }

    // The play screen, dealt and taking touches.
    SolitaireGame* open() {
        h().runScreen(SolitaireGame::createScene());
        // The deal comes shortly after the screen starts and input opens a frame later; 0.3 s
        // covers both.
        h().advance(0.3);
        return game();
    }
    // Gives null when another screen is running, which the replay and title tests check for.
    SolitaireGame* game() { return dynamic_cast<SolitaireGame*>(h().runningScreen()); }

    // The play screen on a table laid out by hand, every card landed.
    SolitaireGame* openOn(const SolitairePiles& table, int score = 0, int bonus = 12) {
        SolitaireGame* g = open();
        // The ordinary deal has already taken place and been counted as a game played; layTable
        // then replaces its cards. That is why a win on a hand-laid table shows 1 of 1, or 100%.
        g->layTable(table, score, bonus);
        h().advance(0.3);
        return g;
    }

    // A point on the part of the card that shows (its top strip: later tableau cards cover
    // the rest).
    engine::Vec2 onCard(const SolitaireCard& card) {
        const engine::Rect box = h().worldBox(game()->cardOf(card));
        // Twelve units below the card's upper edge, where it shows even with other cards fanned
        // over it.
        return {box.center().x, box.maxY() - 12};
    }
    engine::Vec2 pileCentre(int pile) { return h().worldBox(game()->pileAt(pile)).center(); }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        // Six moves between press and release, then 0.3 s for the cards to land before anything is
        // measured.
        h().touches().drag(from, to, 6);
        h().advance(0.3);
    }
    void tapAt(engine::Vec2 at) {
        h().touches().tap(at);
        h().advance(0.3);
    }
    void press(engine::MenuItem* item) {
        // ASSERT leaves this helper alone, not the test that called it, and needs a function
        // returning void.
        ASSERT_NE(item, nullptr);
        h().touches().tap(h().worldBox(item).center());
        h().step(2);
    }
    void pressFrame(const char* frame) {
        // Finds a button by the name of its picture, for those the screens offer no accessor to.
        engine::Node* node = h().findByFrameName(frame);
        ASSERT_NE(node, nullptr) << frame;
        h().touches().tap(h().worldBox(node).center());
        h().step(2);
    }
    size_t timesPlayed(const std::string& file) {
        size_t n = 0;
        // The comparison adds 0 or 1. The log covers the whole run, so tests take a count
        // beforehand and compare the difference.
        for (const engine::AudioCall& call : h().sounds().plays()) n += call.file == file;
        return n;
    }
    // The pictures of a pile match its cards in the rules, card for card and side for side.
    void expectPicturesMatch(SolitaireGame* g) {
        // Rules and pictures are kept as two separate structures, so tests call this after moves
        // and undos to show that they still agree.
        for (int p = 0; p < kPileCount; ++p) {
            const SolitairePile& cards = g->rules().pile(p);
            Pile* pile = g->pileAt(p);
            // Stops here on a wrong count, before cardAt is asked for a card the pile does not
            // have.
            ASSERT_EQ(pile->cardsCount(), int(cards.size())) << "pile " << p;
            for (size_t k = 0; k < cards.size(); ++k) {
                EXPECT_EQ(pile->cardAt(int(k)), g->cardOf(cards[k])) << "pile " << p << " " << k;
                EXPECT_EQ(pile->cardAt(int(k))->isFaceUp, cards[k].isFaceUp) << cards[k];
            }
        }
    }

    shelltest::ShellRun run_;
};

// The first frame shows an empty table with its buttons off. By 0.15 s the cards are dealt and the
// play count is stored, and two frames later touches and buttons work.
TEST_F(SolitaireScreens, TheDealComesAfterAMomentCountedAsPlayedAndTheClockRuns) {
    h().runScreen(SolitaireGame::createScene());
    h().step();
    SolitaireGame* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->buttonMenu()->isEnabled());
    EXPECT_EQ(g->pileAt(kStockPile)->cardsCount(), 0);
    h().advance(0.15);
    // Dealt, counted and written at once; input comes the frame after.
    EXPECT_EQ(g->pileAt(kStockPile)->cardsCount(), 24);
    EXPECT_EQ(stored("solitairePlayCount3"), 1);
    h().step(2);
    EXPECT_TRUE(g->inputEnabled());
    EXPECT_TRUE(g->buttonMenu()->isEnabled());
    for (int t = 0; t < kTableauCount; ++t) {
        Pile* pile = g->pileAt(kFirstTableau + t);
        ASSERT_EQ(pile->cardsCount(), t + 1);
        for (int k = 0; k <= t; ++k) EXPECT_EQ(pile->cardAt(k)->isFaceUp, k == t);
    }
    expectPicturesMatch(g);
    EXPECT_EQ(g->timeText()->shownText().value_or(""), "00:00");
    EXPECT_EQ(g->scoreText()->shownText().value_or(""), "Score 0");
    EXPECT_EQ(g->bestText()->shownText().value_or(""), "Best 0");
    // The fractions of a second spent above are too short to bring the clock to another full
    // second, so it reads 65 s.
    h().advance(65);
    EXPECT_EQ(g->timeText()->shownText().value_or(""), "01:05");
    EXPECT_EQ(g->rules().bonus(), 12 - 2);  // 25 and 50 s in draw three
}

// Long scores shrink to the room beside the clock instead of running over it; short ones keep
// their size.
TEST_F(SolitaireScreens, ScoreLabelsStayClearOfTheClock) {
    model().drawCount = 3;
    model().solitaireBest3 = 1234567;
    SolitaireGame* g = open();
    const engine::Rect clock = h().worldBox(g->timeText());
    // The short text keeps scale 1, which shows that shrinking sets in just for texts that need
    // the room.
    EXPECT_FLOAT_EQ(g->scoreText()->scale(), 1.0f);  // "Score 0"
    EXPECT_LT(h().worldBox(g->bestText()).maxX(), 1000.5f);
    EXPECT_GT(h().worldBox(g->bestText()).minX(), clock.maxX());
    // The label is read straight after the table is laid, with no frame in between, so the score
    // must be shown at once.
    g->layTable(SolitairePiles{}, 1234567);
    EXPECT_EQ(g->scoreText()->shownText().value_or(""), "Score 1234567");
    EXPECT_GE(h().worldBox(g->scoreText()).minX(), 63.5f);
    EXPECT_LT(h().worldBox(g->scoreText()).maxX(), clock.minX());
}

TEST_F(SolitaireScreens, RightHandedAndMirroredLayouts) {
    // The option is set before open, as each pass builds a new screen with the layout it asks for.
    for (bool right : {true, false}) {
        model().isRight = right;
        SolitaireGame* g = open();
        const float f0 = h().worldBox(g->pileAt(0)).minX();
        const float f3 = h().worldBox(g->pileAt(3)).minX();
        const float stock = h().worldBox(g->pileAt(kStockPile)).minX();
        const float waste = h().worldBox(g->pileAt(kWastePile)).minX();
        const engine::Rect wasteBox = h().worldBox(g->pileAt(kWastePile));
        const engine::Rect stockBox = h().worldBox(g->pileAt(kStockPile));
        // Right-handed, the foundations run left to right with the stock beyond them. Mirrored,
        // they run right to left, and the stock stands left of foundation 3 with the waste on its
        // right.
        if (right) {
            EXPECT_LT(f0, f3);
            EXPECT_GT(stock, f3);
            EXPECT_NEAR(wasteBox.maxX(), stockBox.minX(), 0.01);  // the waste meets the stock
        } else {
            EXPECT_GT(f0, f3);
            EXPECT_LT(stock, f3);
            EXPECT_GT(waste, stock);
        }
        // The tableau runs left to right, inside the screen.
        EXPECT_LT(h().worldBox(g->pileAt(4)).minX(), h().worldBox(g->pileAt(10)).minX());
        EXPECT_GE(h().worldBox(g->pileAt(4)).minX(), 0);
        EXPECT_LE(h().worldBox(g->pileAt(10)).maxX(), 1000.5f);
    }
}

class SolitaireShortScreens : public SolitaireScreens {
  protected:
    // Passes true to the base constructor, which swaps both the screen and the design size and
    // sets isShortScreen.
    SolitaireShortScreens() : SolitaireScreens(true) {}
};

TEST_F(SolitaireShortScreens, TheWiderLayoutOfAShortScreen) {
    SolitaireGame* g = open();
    EXPECT_NE(h().findByFrameName("card_x.png"), nullptr);
    Pile* waste = g->pileAt(kWastePile);
    EXPECT_FLOAT_EQ(waste->slotScale, 0.95f);
    // The waste slot is wider than one card to make room for its fan.
    EXPECT_FLOAT_EQ(waste->contentSize().width, waste->cardSize().width * 1.45f);
    EXPECT_FLOAT_EQ(g->pileAt(4)->cardAt(0)->cardScale, 0.92f);
    EXPECT_LE(h().worldBox(g->pileAt(10)).maxX(), 1200.5f);
}

// A face-down tableau card shows 0.15 of the card height below its upper edge. The last three
// waste cards stand at 0.5, 0.75 and 1.0 of a scaled card width, with older ones further down.
TEST_F(SolitaireScreens, CardsFanOnTheTableauAndTheWaste) {
    SolitairePiles table;
    table[4] = {down(5, kSuitClub), up(9, kSuitSpade)};
    table[kStockPile] = {down(2, kSuitClub), down(3, kSuitClub), down(4, kSuitClub),
                         down(6, kSuitClub)};
    SolitaireGame* g = openOn(table);
    Pile* tableau = g->pileAt(4);
    const float H = tableau->cardSize().height;
    const float W = tableau->cardSize().width;
    const float f = tableau->slotScale;
    // y grows upwards and the pile fans downwards, so the lower card in the pile has the greater
    // y.
    EXPECT_NEAR(tableau->cardAt(0)->position().y - tableau->cardAt(1)->position().y, 0.15f * H,
                0.01);
    // Drawing three: the newest card rightmost.
    tapAt(pileCentre(kStockPile));
    Pile* waste = g->pileAt(kWastePile);
    ASSERT_EQ(waste->cardsCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(waste->cardAt(k)->position().x, W * f * (0.5f + 0.25f * float(k)), 0.01);
    EXPECT_EQ(waste->topCard(), g->cardOf(up(3, kSuitClub)));
    // A fourth card pushes the fan left; taking the top one off closes it again.
    tapAt(pileCentre(kStockPile));
    ASSERT_EQ(waste->cardsCount(), 4);
    // One card was left in the stock, which makes four in the waste. The fan now consists of cards
    // 1 to 3, and the newest takes the rightmost place again.
    EXPECT_NEAR(waste->cardAt(1)->position().x, W * f * 0.5f, 0.01);
    EXPECT_NEAR(waste->cardAt(2)->position().x, W * f * 0.75f, 0.01);
    EXPECT_NEAR(waste->cardAt(3)->position().x, W * f, 0.01);
    expectPicturesMatch(g);
    press(g->undoButton());
    h().advance(0.3);
    // With the fourth card gone, cards 1 and 2 move back one place to the right.
    EXPECT_NEAR(waste->cardAt(2)->position().x, W * f, 0.01);
    EXPECT_NEAR(waste->cardAt(1)->position().x, W * f * 0.75f, 0.01);
    expectPicturesMatch(g);
}

// In draw one the waste does not fan: its cards lie on one spot, and the game is counted under a
// key of its own.
TEST_F(SolitaireScreens, DrawOneLaysEveryWasteCardOnTheSlotCentre) {
    model().drawCount = 1;
    SolitaireGame* g = open();
    EXPECT_EQ(g->drawCountOfGame(), 1);
    for (int i = 0; i < 3; ++i) tapAt(pileCentre(kStockPile));
    Pile* waste = g->pileAt(kWastePile);
    ASSERT_EQ(waste->cardsCount(), 3);
    for (CardSprite* card : waste->cards())
        EXPECT_NEAR(card->position().x, waste->contentSize().width / 2, 0.01);
    EXPECT_EQ(stored("solitairePlayCount1"), 1);
}

// A draw count other than 1 or 3 is turned into 3 and written back to both model fields, so the
// play count goes to the draw-three key and the stock gives three cards.
TEST_F(SolitaireScreens, ADamagedDrawCountIsPlayedAndKeptAsDrawThree) {
    model().drawCount = 7;
    SolitaireGame* g = open();
    EXPECT_EQ(g->drawCountOfGame(), 3);
    EXPECT_EQ(model().drawCount, 3);
    EXPECT_EQ(model().solitaireDrawCount, 3);
    EXPECT_EQ(stored("solitairePlayCount3"), 1);
    tapAt(pileCentre(kStockPile));
    EXPECT_EQ(g->rules().pile(kWastePile).size(), 3u);
}

// Each staggered move adds 0.1 s to a delay shared by the cards, so five cards start at 0.1, 0.2,
// 0.3, 0.4 and 0.5 s, and each sounds as it starts.
TEST_F(SolitaireScreens, StaggeredMovesStartOneTenthApartAndEachSounds) {
    SolitaireGame* g = open();
    (void)g;
    // The delay is static and may still hold time from the deal just played, which would shift the
    // starts counted below.
    CardSprite::resetMoveDelay();
    std::vector<CardSprite*> cards;
    for (int i = 0; i < 5; ++i) {
        CardSprite* card = CardSprite::createCard(i + 1, kSuitHeart);
        ASSERT_NE(card, nullptr);
        card->setPosition(0, 0);
        h().runningScreen()->addChild(card);
        card->moveTo({100, 100}, true);
        cards.push_back(card);
    }
    EXPECT_FLOAT_EQ(CardSprite::maxMoveDelay(), 0.5f);
    // Taken after the deal, so sounds made by the opening cards do not count.
    const size_t before = timesPlayed("card_move.mp3");
    h().advance(0.25);
    // At 0.25 s the cards delayed by 0.1 and 0.2 s have started; at 0.55 s, below, all five have.
    EXPECT_EQ(timesPlayed("card_move.mp3") - before, 2u);
    h().advance(0.3);
    EXPECT_EQ(timesPlayed("card_move.mp3") - before, 5u);
    for (CardSprite* card : cards) EXPECT_FALSE(card->isStaggered);
    // Sent where it already is: nothing runs, nothing sounds.
    cards[0]->moveTo({100, 100}, true);
    EXPECT_EQ(cards[0]->runningActionCount(), 0u);
}

// Turning a card narrows its scaleX for a moment. A move that cuts in must put the scale back, or
// the card would stay squeezed for the rest of the game.
TEST_F(SolitaireScreens, ATurnCutShortByAMoveLeavesTheCardAtFullScale) {
    SolitaireGame* g = open();
    tapAt(pileCentre(kStockPile));
    // A card turning over, stopped half-way by a move.
    CardSprite* card = g->pileAt(kWastePile)->topCard();
    card->turnover();
    h().advance(0.05);
    // Confirms that the card is caught in mid-turn; without this the checks after the move would
    // pass on a card that had never narrowed.
    EXPECT_LT(card->scaleX(), card->cardScale);
    card->moveTo(card->position() + engine::Vec2{10, 0}, false);
    EXPECT_FLOAT_EQ(card->scaleX(), card->cardScale);
    EXPECT_FLOAT_EQ(card->scaleY(), card->cardScale);
}

// A drop counts when the rules allow it and the card lies over the top card of the target, or over
// the slot of an empty pile. Otherwise the cards go back to their places.
TEST_F(SolitaireScreens, DragsGoWhereTheRulesAllowAndOnlyOverTheTopCard) {
    SolitairePiles table;
    table[4] = {down(2, kSuitClub), up(8, kSuitSpade)};
    table[5] = {up(7, kSuitHeart)};
    table[6] = {up(1, kSuitDiamond)};
    table[7] = {down(5, kSuitClub), up(6, kSuitClub)};
    table[kStockPile] = {down(4, kSuitClub)};
    SolitaireGame* g = openOn(table, 0, 12);
    // Onto the top card: taken.
    drag(onCard(up(7, kSuitHeart)), h().worldBox(g->cardOf(up(8, kSuitSpade))).center());
    EXPECT_EQ(g->rules().pile(4).size(), 3u);
    EXPECT_EQ(g->rules().pile(5).size(), 0u);
    // An ace onto an empty foundation scores 15 x 12; its tableau pile empties.
    drag(onCard(up(1, kSuitDiamond)), pileCentre(0));
    EXPECT_EQ(g->rules().pile(0).size(), 1u);
    EXPECT_EQ(g->rules().score(), 180);
    EXPECT_EQ(g->scoreText()->shownText().value_or(""), "Score 180");
    // A legal card dropped inside the pile but away from its top card goes back.
    const engine::Rect pile4 = h().worldBox(g->pileAt(4));
    // The six of clubs would fit on the seven of hearts, so it is the place of the drop alone that
    // sends it back.
    drag(onCard(up(6, kSuitClub)), {pile4.center().x, pile4.minY() + 20});
    EXPECT_EQ(g->rules().pile(7).size(), 2u);
    // An illegal drop goes back too, and the selection is always emptied.
    drag(onCard(up(6, kSuitClub)), pileCentre(1));
    EXPECT_EQ(g->rules().pile(7).size(), 2u);
    EXPECT_TRUE(g->selection().empty());
    expectPicturesMatch(g);
    // targetPosition is where the pile wants the card. Comparing the two shows that the card
    // really travelled back and was not just left in the right pile.
    EXPECT_NEAR(g->cardOf(up(6, kSuitClub))->position().y,
                g->pileAt(7)->cardAt(1)->targetPosition.y, 0.01);
    // Onto the seven: legal, and the five it uncovers turns up (a logged turn-up).
    drag(onCard(up(6, kSuitClub)), h().worldBox(g->cardOf(up(7, kSuitHeart))).center());
    EXPECT_EQ(g->rules().pile(4).size(), 4u);
    EXPECT_TRUE(g->pileAt(7)->topCard()->isFaceUp);
    EXPECT_TRUE(g->rules().moveLogs().lastLog().isTurnUp());
    expectPicturesMatch(g);
}

// The two of hearts fits on the ace in foundation 1 and on the three of spades in pile 5; the tap
// must choose the foundation.
TEST_F(SolitaireScreens, TapsPreferAFoundationAndAreOffWithTheOption) {
    SolitairePiles table;
    table[1] = {up(1, kSuitHeart)};
    table[4] = {up(2, kSuitHeart)};  // fits the foundation and the black three
    table[5] = {up(3, kSuitSpade)};
    table[6] = {up(9, kSuitClub)};
    table[kStockPile] = {down(4, kSuitClub)};
    SolitaireGame* g = openOn(table);
    // A touch that strays exactly 5 units is still a tap.
    const engine::Vec2 at = onCard(up(2, kSuitHeart));
    h().touches().down(0, at);
    h().step();
    // The finger strays 5 along each axis, about 7.07 in a straight line, and still counts as a
    // tap.
    h().touches().move(0, at + engine::Vec2{5, -5});
    h().step();
    h().touches().up(0, at + engine::Vec2{5, -5});
    h().advance(0.3);
    EXPECT_EQ(g->rules().pile(1).size(), 2u);
    // One that strays further is a drag, even back where it began: it goes back.
    const engine::Vec2 nine = onCard(up(9, kSuitClub));
    h().touches().down(0, nine);
    h().step();
    h().touches().move(0, nine + engine::Vec2{0, 40});
    h().step();
    h().touches().move(0, nine);
    h().step();
    h().touches().up(0, nine);
    h().advance(0.3);
    EXPECT_EQ(g->rules().pile(6).size(), 1u);
    // With tap to move off, a tap sends the cards back.
    model().isTap = false;
    tapAt(onCard(up(3, kSuitSpade)));
    EXPECT_EQ(g->rules().pile(5).size(), 1u);
    expectPicturesMatch(g);
}

// While one finger holds cards, another cannot add to the selection and undo does nothing. A
// cancelled touch must clear the selection as a release does, or the next touch would find cards
// still held.
TEST_F(SolitaireScreens, ASecondTouchIsRefusedAndACancelledOneSendsItsCardsBack) {
    SolitairePiles table;
    table[4] = {up(8, kSuitSpade)};
    table[5] = {up(7, kSuitHeart)};
    table[kStockPile] = {down(4, kSuitClub)};
    SolitaireGame* g = openOn(table);
    const engine::Vec2 seven = onCard(up(7, kSuitHeart));
    h().touches().down(0, seven);
    h().step();
    h().touches().move(0, seven + engine::Vec2{60, -80});
    h().step();
    ASSERT_EQ(g->selection().size(), 1u);
    // A second finger on the eight adds nothing, and undo waits for the held cards.
    h().touches().down(1, onCard(up(8, kSuitSpade)));
    h().step();
    EXPECT_EQ(g->selection().size(), 1u);
    h().touches().up(1, onCard(up(8, kSuitSpade)));
    h().step();
    // Called directly, without a sender, to test the callback itself and not just the button.
    g->menuUndoCallback(nullptr);
    EXPECT_EQ(g->rules().pile(5).size(), 1u);
    h().touches().cancel(0);
    h().advance(0.3);
    EXPECT_TRUE(g->selection().empty());
    EXPECT_EQ(g->rules().pile(5).size(), 1u);
    EXPECT_NEAR(g->cardOf(up(7, kSuitHeart))->position().y,
                g->cardOf(up(7, kSuitHeart))->targetPosition.y, 0.01);
    // The next touch starts afresh.
    drag(onCard(up(7, kSuitHeart)), h().worldBox(g->cardOf(up(8, kSuitSpade))).center());
    EXPECT_EQ(g->rules().pile(4).size(), 2u);
}

// The two cards go over as 3 then 2, so the two of clubs is on top of the waste. Recycling then
// adds 15, from 100 to 115. The first undo takes back the recycling and its points, the second the
// draw.
TEST_F(SolitaireScreens, TheStockDealsRecyclesAndUndoTakesBothBack) {
    SolitairePiles table;
    table[4] = {up(13, kSuitSpade)};
    table[kStockPile] = {down(2, kSuitClub), down(3, kSuitClub)};
    SolitaireGame* g = openOn(table, 100, 12);
    // Two left in draw three: both move, the former top card first.
    tapAt(pileCentre(kStockPile));
    ASSERT_EQ(g->rules().pile(kWastePile).size(), 2u);
    EXPECT_EQ(g->pileAt(kWastePile)->topCard(), g->cardOf(up(2, kSuitClub)));
    EXPECT_TRUE(g->pileAt(kWastePile)->topCard()->isFaceUp);
    tapAt(pileCentre(kStockPile));  // recycling at bonus 12: +15
    EXPECT_EQ(g->rules().pile(kStockPile).size(), 2u);
    EXPECT_EQ(g->rules().score(), 115);
    expectPicturesMatch(g);
    press(g->undoButton());
    h().advance(0.3);
    EXPECT_EQ(g->rules().score(), 100);
    expectPicturesMatch(g);
    press(g->undoButton());
    h().advance(0.3);
    EXPECT_EQ(g->rules().pile(kStockPile).size(), 2u);
    EXPECT_FALSE(g->pileAt(kStockPile)->topCard()->isFaceUp);
    expectPicturesMatch(g);
}

TEST_F(SolitaireScreens, TheAutomaticFinishWinsAndUndoIsOffFromItsStart) {
    // Every card face up, the stock and waste empty once the last waste card is played.
    SolitairePiles table;
    // Hearts stop at the five and spades at the four, and the two alternating runs below hold the
    // remaining sixteen cards, each with a six on top. The five of spades in the waste is the one
    // card missing to start the finish.
    foundationTo(table, 0, kSuitDiamond, 13);
    foundationTo(table, 1, kSuitClub, 13);
    foundationTo(table, 2, kSuitHeart, 5);
    foundationTo(table, 3, kSuitSpade, 4);
    table[4] = {up(13, kSuitHeart), up(12, kSuitSpade), up(11, kSuitHeart), up(10, kSuitSpade),
                up(9, kSuitHeart),  up(8, kSuitSpade),  up(7, kSuitHeart),  up(6, kSuitSpade)};
    table[5] = {up(13, kSuitSpade), up(12, kSuitHeart), up(11, kSuitSpade), up(10, kSuitHeart),
                up(9, kSuitSpade),  up(8, kSuitHeart),  up(7, kSuitSpade),  up(6, kSuitHeart)};
    table[kWastePile] = {up(5, kSuitSpade)};
    model().solitaireWonCount3 = 0;
    SolitaireGame* g = openOn(table, 50, 12);
    // Counted before the tap, so the difference below is the hand-played card plus the sixteen of
    // the finish.
    const size_t sounds = timesPlayed("card_move.mp3");
    tapAt(onCard(up(5, kSuitSpade)));  // to the spade foundation: the game is over
    EXPECT_TRUE(g->rules().isOver());
    EXPECT_FALSE(g->inputEnabled());
    EXPECT_FALSE(g->undoButton()->isEnabled());
    EXPECT_TRUE(model().isSolitaireAutoOver);
    // Sixteen cards left fly one after another; undo does nothing meanwhile.
    press(g->undoButton());
    g->menuUndoCallback(nullptr);
    // The rules play the whole finish at once and the pictures follow, so pile 4 is already empty
    // in the model while its cards are still in flight.
    EXPECT_TRUE(g->rules().pile(4).empty());
    EXPECT_EQ(h().find<SolitairePop>(), nullptr);
    // Sixteen starts a tenth of a second apart take about 1.6 s. Together with the 0.3 s in tapAt
    // this wait stops just short of that, so the won window must not be open yet.
    h().advance(1.15);
    EXPECT_EQ(h().find<SolitairePop>(), nullptr);
    h().advance(0.2);
    ASSERT_NE(h().find<SolitairePop>(), nullptr);
    EXPECT_TRUE(g->rules().isWon());
    EXPECT_EQ(timesPlayed("card_move.mp3") - sounds, 1u + 16u);
    EXPECT_EQ(timesPlayed("card_won.mp3"), 1u);
    EXPECT_FALSE(g->buttonMenu()->isEnabled());
    EXPECT_EQ(stored("solitaireWonCount3"), 1);
    // From 50 points this is 20 x 12 = 240 for the waste card and 16 x 180 = 2880 for the finish,
    // 3170 in all. It is also the best score, as no other win has been recorded.
    EXPECT_EQ(model().solitaireScore, g->rules().score());
    EXPECT_EQ(model().solitaireBest3, g->rules().score());
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
    expectPicturesMatch(g);
    // The won window's figures: score, best, share won (one of one played).
    EXPECT_EQ(
        h().find<SolitairePop>()->figures()->shownText().value_or(""),
        std::to_string(g->rules().score()) + "\n" + std::to_string(g->rules().score()) + "\n100%");
    // Further frames after the win must not run the win handling a second time.
    h().advance(5);
    EXPECT_EQ(stored("solitaireWonCount3"), 1);  // counted once
}

// A last card played by hand leaves nothing to fly, so the window does not wait as it does after
// an automatic finish.
TEST_F(SolitaireScreens, TheLastCardByHandOpensTheWonWindowOnTheNextFrame) {
    SolitairePiles table;
    foundationTo(table, 0, kSuitDiamond, 13);
    foundationTo(table, 1, kSuitClub, 13);
    foundationTo(table, 2, kSuitHeart, 13);
    foundationTo(table, 3, kSuitSpade, 12);
    table[4] = {up(13, kSuitSpade)};
    model().drawCount = 1;
    SolitaireGame* g = openOn(table);
    // Taps directly and steps two frames; tapAt would let 0.3 s pass and hide a late window.
    h().touches().tap(onCard(up(13, kSuitSpade)));
    h().step(2);
    EXPECT_FALSE(g->inputEnabled());
    EXPECT_FALSE(model().isSolitaireAutoOver);
    ASSERT_NE(h().find<SolitairePop>(), nullptr);
    EXPECT_EQ(stored("solitaireWonCount1"), 1);
    // Score and best are both 15 x 12 = 180, and the one game played was won.
    EXPECT_EQ(h().find<SolitairePop>()->figures()->shownText().value_or(""), "180\n180\n100%");
}

TEST_F(SolitaireScreens, UndoGoesBackMoveByMoveToTheDeal) {
    SolitaireGame* g = open();
    // A copy, to be compared after the table has changed and been walked back.
    const SolitairePiles dealt = g->rules().piles();
    press(g->undoButton());  // nothing to take back
    EXPECT_EQ(g->rules().piles(), dealt);
    for (int i = 0; i < 4; ++i) tapAt(pileCentre(kStockPile));
    // Every waste top that fits somewhere goes by tap.
    for (int i = 0; i < 3; ++i)
        if (!g->rules().pile(kWastePile).empty()) tapAt(onCard(g->rules().pile(kWastePile).back()));
    // Ends when the log is empty, so each press has to shorten it. The wait lets the cards land
    // before the next press.
    while (!g->rules().moveLogs().empty()) {
        press(g->undoButton());
        h().advance(0.3);
    }
    EXPECT_EQ(g->rules().piles(), dealt);
    EXPECT_EQ(g->rules().score(), 0);
    expectPicturesMatch(g);
}

TEST_F(SolitaireScreens, ReplayDealsAnotherGameAndHomeCounts) {
    SolitaireGame* g = open();
    const SolitairePiles first = g->rules().piles();
    pressFrame("card_replays.png");
    // One second covers the fade to the new screen and its deal.
    h().advance(1.0);
    SolitaireGame* second = game();
    ASSERT_NE(second, nullptr);
    // The former screen is compared by address and no longer used, as it has been replaced.
    ASSERT_NE(second, g);
    // Started within the same second of the clock, yet dealt differently.
    EXPECT_NE(second->rules().piles(), first);
    EXPECT_EQ(stored("solitairePlayCount3"), 2);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    const int returns = model().returnCount;
    pressFrame("card_homes.png");
    // Going home from a game raises returnCount by one; leaving the title screen, checked in the
    // next test, does not.
    h().step(2);
    EXPECT_NE(dynamic_cast<SolitaireMain*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, returns + 1);
}

// Walks through the options window and on into a game, then back to the game list. While the
// window is open the buttons behind it are off, and closing it turns them on again.
TEST_F(SolitaireScreens, TheTitleScreenOptionsAndBack) {
    h().runScreen(SolitaireMain::createScene());
    h().step(2);
    auto* main = dynamic_cast<SolitaireMain*>(h().runningScreen());
    ASSERT_NE(main, nullptr);
    EXPECT_NE(h().findByText("Options"), nullptr);
    pressFrame("card_sampleItem.png");  // the first plate: options
    auto* pop = h().find<SolitairePop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(main->buttonMenu()->isEnabled());
    // The toggles come in a fixed order that the indices below rely on: sound, draw count, then
    // the two behind isRight and isTap.
    auto toggles = h().findAll<engine::ToggleButton>();
    ASSERT_EQ(toggles.size(), 4u);
    EXPECT_EQ(toggles[1]->selectedIndex(), 0);  // draw three
    press(toggles[1]);
    EXPECT_EQ(model().drawCount, 1);
    EXPECT_EQ(toggles[1]->selectedIndex(), 1);
    press(toggles[1]);
    EXPECT_EQ(model().drawCount, 3);
    // Sound off still clicks; on again is silent.
    const size_t clicks = timesPlayed("item2.mp3");
    press(toggles[0]);
    EXPECT_FALSE(model().sound);
    press(toggles[0]);
    EXPECT_TRUE(model().sound);
    EXPECT_EQ(timesPlayed("item2.mp3") - clicks, 1u);
    press(toggles[2]);
    press(toggles[3]);
    EXPECT_FALSE(model().isRight);
    EXPECT_FALSE(model().isTap);
    pressFrame("card_close.png");
    EXPECT_EQ(h().find<SolitairePop>(), nullptr);
    EXPECT_TRUE(main->buttonMenu()->isEnabled());
    // The draw option picks the best score the next game shows.
    model().solitaireBest1 = 321;
    model().drawCount = 1;
    pressFrame("card_play.png");
    h().advance(1.0);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->bestText()->shownText().value_or(""), "Best 321");
    h().runScreen(SolitaireMain::createScene());
    h().step(2);
    const int returns = model().returnCount;
    auto plates = h().findAllByFrameName("card_sampleItem.png");
    ASSERT_GE(plates.size(), 2u);
    // Two buttons share this picture: the first opens the options, the last goes back to the game
    // list.
    h().touches().tap(h().worldBox(plates.back()).center());
    h().step(3);
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, returns);
}

// wonPercent is static, so no screen is needed. 3 of 7 is 42.86% and shows as 42, and no games
// played gives 0 without dividing by zero.
TEST(SolitairePopFigures, TheShareWonRoundsDown) {
    EXPECT_EQ(SolitairePop::wonPercent(1, 4), 25);
    EXPECT_EQ(SolitairePop::wonPercent(3, 7), 42);
    EXPECT_EQ(SolitairePop::wonPercent(0, 0), 0);
    EXPECT_EQ(SolitairePop::wonPercent(5, 5), 100);
}

TEST_F(SolitaireScreens, TheGameListOpensTheTitleScreen) {
    h().runScreen(shell::MainScene::createScene());
    h().step(2);
    // Looks the game up by its tag and gets back something callable, or null when there is none.
    // Calling it builds the title screen, whose type is checked without running it.
    auto firstScreen = shell::MainScene::firstScreen(shell::kTagSolitaire);
    ASSERT_NE(firstScreen, nullptr);
    engine::Screen* screen = firstScreen();
    EXPECT_NE(dynamic_cast<SolitaireMain*>(screen), nullptr);
}

}  // namespace
}  // namespace solitaire
