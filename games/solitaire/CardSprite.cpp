/*
 * Shows a playing card that flips between a shared back picture and a face drawn into a texture
 * from parts. initWithRank sets the card's state and the back frame first, since drawCard and
 * initCardFace depend on them. Moves go through moveTo, which cancels whatever the card is doing,
 * and staggered moves take their waiting times from one delay shared by all cards.
 */
#include "games/solitaire/CardSprite.h"

#include <cmath>
#include <string>

#include "engine/core/Actions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "engine/ui/RenderTexture.h"
#include "games/solitaire/rules/SolitaireCard.h"
#include "shell/GameModel.h"

namespace solitaire {
namespace {

constexpr const char* kBackFrame = "card_b.png";
constexpr const char* kBlankFace = "card_f.png";
constexpr const char* kMoveSound = "card_move.mp3";
constexpr const char* kSuitNames[] = {"", "diamond", "club", "heart", "spade"};

// Draws the part `frame` into the texture with its centre at `centre` (in the texture's
// space, origin bottom-left); a missing part is left out.
void drawPart(engine::RenderTexture& texture, const std::string& frame, engine::Vec2 centre) {
    engine::Sprite* part = engine::Sprite::createFromFrameName(frame);
    if (!part) return;
    part->setPosition(centre);
    texture.visit(part);
}

}  // namespace

// The wait the next staggered card will get. With a move time of 0.1, cards sent one after another
// wait 0, 0.1, 0.2 and so on.
float CardSprite::sharedMoveDelay = 0;

CardSprite* CardSprite::createCard(int rank, int suit) {
    return engine::createWith<CardSprite>(
        [&](CardSprite& card) { return card.initWithRank(rank, suit); });
}

bool CardSprite::initWithRank(int rank_, int suit_) {
    if (!initWithFrameName(kBackFrame)) return false;
    cardScale = shell::GameModel::shareModel()->isShortScreen ? kShortScreenScale : kNormalScale;
    setScale(cardScale);
    rank = rank_;
    suit = suit_;
    color = SolitaireCard{rank, suit, false}.color();
    moveTime = 0.1f;
    moveDelay = 0;
    isFaceUp = false;
    isStaggered = false;
    targetPosition = {};
    screenPosition = {};
    // Kept before any face is shown, because the face later replaces the sprite's current frame
    // and both the way back and the texture size need this one.
    backFrame = frame();
    setName(engine::formatBounded(32, "card%d", deckNumber(rank, suit)));
    drawCard();
    return true;
}

// The new picture is set in this same call, while the chain squeezes the card to 0 along one axis
// and opens it again to cardScale. If no face could be made, the current picture stays.
void CardSprite::drawCard() {
    begin(engine::Chain::of(engine::Scale::to(kTurnHalfSeconds, 0, cardScale),
                            engine::Scale::to(kTurnHalfSeconds, cardScale)),
          kTurnTag);
    if (isFaceUp) {
        initCardFace();
        if (faceFrame) showFrame(faceFrame.get());
    } else if (backFrame) {
        showFrame(backFrame.get());
    }
}

void CardSprite::turnover() {
    isFaceUp = !isFaceUp;
    drawCard();
}

void CardSprite::initCardFace() {
    const engine::Size size = backFrame ? backFrame->size() : contentSize();
    engine::RenderTexture* texture =
        engine::RenderTexture::create(std::trunc(size.width), std::trunc(size.height));
    if (!texture) return;
    const engine::Vec2 centre{size.width / 2, size.height / 2};
    texture->begin();
    drawPart(*texture, kBlankFace, centre);
    // A rank or suit below 1 leaves the blank face without any marks.
    if (rank >= 1 && suit >= 1) {
        // The texture holds its picture upright: the rank glyph goes in the top-left corner
        // as it is seen, and nothing is flipped.
        const std::string glyph =
            engine::formatBounded(32, color == kCardRed ? "card_r%d.png" : "card_b%d.png", rank);
        // The centre is half a glyph in from the left and top edges: on a 100 x 140 card a 20 x 30
        // glyph is centred at (10, 125).
        if (const engine::SpriteFrame* g = engine::SpriteFrameCache::instance().frame(glyph))
            drawPart(*texture, glyph, {g->size().width / 2, size.height - g->size().height / 2});
        const char* name = suit <= 4 ? kSuitNames[suit] : "";
        drawPart(*texture, engine::formatBounded(32, "card_%s_s.png", name), centre);
        // Ranks up to 10 share one picture per suit; higher ranks have their own, so heart 12 uses
        // "card_heart_12.png".
        const std::string middle = rank <= 10
                                       ? engine::formatBounded(32, "card_%s.png", name)
                                       : engine::formatBounded(32, "card_%s_%d.png", name, rank);
        drawPart(*texture, middle, centre);
    }
    texture->end();
    faceFrame = texture->frame();
}

void CardSprite::stopActions() {
    cancelActions();
    // A turn cancelled halfway would otherwise leave the card squeezed.
    setScale(cardScale);
}

void CardSprite::moveTo(engine::Vec2 target, bool staggered) {
    stopActions();
    targetPosition = target;
    if (Point1(target, position())) return;
    // A card sent elsewhere before its move has ended keeps the delay it already holds and does
    // not lengthen the queue again.
    if (staggered && !isStaggered) {
        isStaggered = true;
        moveDelay = sharedMoveDelay;
        sharedMoveDelay += moveTime;
    }
    begin(engine::Chain::of(engine::Wait::of(moveDelay), engine::Move::to(moveTime, target),
                            engine::Call::of([this, staggered] {
                                if (staggered)
                                    shell::GameModel::shareModel()->playEffect(kMoveSound);
                                moveDelay = 0;
                                isStaggered = false;
                                // The first move to finish, on whichever card, puts the shared
                                // delay back to 0, so the cards of one batch have to be sent
                                // before that.
                                sharedMoveDelay = 0;
                            })),
          kMoveTag);
}

// Positions count as equal when they print alike to three decimals: 10.0001 and 10.0004 match,
// 10.0004 and 10.0006 do not.
bool CardSprite::Point1(engine::Vec2 a, engine::Vec2 b) {
    auto same = [](float x, float y) {
        return engine::formatBounded(32, "%.3f", double(x)) ==
               engine::formatBounded(32, "%.3f", double(y));
    };
    return same(a.x, b.x) && same(a.y, b.y);
}

}  // namespace solitaire
