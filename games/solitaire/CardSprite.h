#pragma once
// One card picture of the solitaire game: its rank and suit, the side it shows, the face
// composed from the sheet's card parts when it turns face up, the narrowing turn, and the
// flight to its place in a pile, alone or staggered one after another (the automatic finish).

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/base/Image.h"
#include "engine/core/Sprite.h"

namespace solitaire {

class CardSprite : public engine::Sprite {
  public:
    // Actions of a card carry these tags, so a test can tell a turn from a flight.
    static constexpr int kTurnTag = 1;
    static constexpr int kMoveTag = 2;
    static constexpr double kTurnHalfSeconds = 0.075;
    static constexpr float kShortScreenScale = 0.92f;
    static constexpr float kNormalScale = 0.78f;

    // Null when the back picture is missing.
    static CardSprite* createCard(int rank, int suit);

    virtual bool initWithRank(int rank, int suit);

    // Shows the current side with the narrowing turn.
    void drawCard();
    // Composes the face into a render texture of the card's size.
    void initCardFace();
    void turnover();
    // Flies to `target` in the pile's space; staggered moves start one `moveTime` apart.
    void moveTo(engine::Vec2 target, bool staggered);

    // Equal to three decimals.
    static bool Point1(engine::Vec2 a, engine::Vec2 b);
    static float maxMoveDelay() { return sharedMoveDelay; }
    // A new game starts with no staggered move pending (a game left during the automatic
    // finish never landed its last ones).
    static void resetMoveDelay() { sharedMoveDelay = 0; }

    // The deck number 1..52 of a card.
    static int deckNumber(int rank, int suit) { return (suit - 1) * 13 + rank; }

    int rank = 0;
    int suit = 0;
    int color = 0;
    float moveTime = 0.1f;
    float moveDelay = 0;
    float cardScale = kNormalScale;
    bool isFaceUp = false;
    bool isStaggered = false;
    engine::Vec2 targetPosition;
    // Where the card was on the screen when it last left a pile (or where the deal starts
    // it): the next pile starts its flight from there.
    engine::Vec2 screenPosition;
    engine::Strong<engine::SpriteFrame> faceFrame;
    engine::Strong<engine::SpriteFrame> backFrame;

  private:
    // The stopped turn would leave the card narrowed: back to its full scale.
    void stopActions();

    static float sharedMoveDelay;
};

}  // namespace solitaire
