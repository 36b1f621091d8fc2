#pragma once
// One pile of the solitaire table: a foundation, a tableau pile, the stock or the waste. Its
// children are its cards, bottom first. It lays each arriving card out by its style (the
// tableau fans them downwards, the waste of the draw-three game fans its top three to the
// right) and flies it there from where it was on the screen. Placed by its top-left corner.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "games/solitaire/CardSprite.h"
#include "games/solitaire/rules/SolitaireCard.h"

namespace solitaire {

class Pile : public engine::Node {
  public:
    static constexpr float kShortScreenSlotScale = 0.95f;
    static constexpr float kNormalSlotScale = 0.8f;
    static constexpr float kFaceUpOffset = -0.3f;
    static constexpr float kFaceDownOffset = -0.15f;
    static constexpr float kTableauHeight = 5;
    static constexpr float kShortWasteWidth = 1.45f;
    static constexpr float kNormalWasteWidth = 1.2f;

    // Null when the card pictures are missing.
    static Pile* createPile(int style);

    virtual bool pileWithPileStyle(int style);

    int pileStyle() const { return style; }
    int cardsCount() const { return static_cast<int>(childCount()); }
    CardSprite* cardAt(int index) const;
    CardSprite* topCard() const;
    std::vector<CardSprite*> cards() const;

    void addCard(CardSprite* card);
    void addCards(const std::vector<CardSprite*>& cards);
    void resetMoving(float dt);
    void removeCard(CardSprite* card);
    void removeCards(const std::vector<CardSprite*>& cards);

    // The size of a card picture at its own size.
    engine::Size cardSize() const { return card_; }

    int style = 0;
    bool isMoving = false;
    float slotScale = kNormalSlotScale;

  private:
    bool isDrawThreeWaste() const { return style == kPileWaste && isDrawThree_; }
    // The places of the waste's fan, by position from the left.
    engine::Vec2 fanPlace(float widths) const;

    engine::Size card_;
    bool isDrawThree_ = false;
};

}  // namespace solitaire
