#include "games/slide/NumBoard.h"

#include "engine/system/Format.h"

namespace slide {
namespace {

engine::Sprite* digit(int d) {
    return engine::Sprite::createFromFrameName(engine::formatBounded(32, "%d.png", d));
}

}  // namespace

NumBoard* NumBoard::createBoard(int picture) {
    return engine::createWith<NumBoard>(
        [picture](NumBoard& tile) { return tile.init() && tile.initWithBoard(picture); });
}

bool NumBoard::initWithBoard(int picture) {
    return initWithFrameName(engine::formatBounded(32, "board%d.png", picture));
}

void NumBoard::initBoardValue(int tileValue, float scale) {
    value = tileValue;
    const float tw = contentSize().width;
    const float y = contentSize().height / 2 - 4;

    // The first digit and, for two-digit values, the second with the offsets of each kind of
    // pair (in units of the first digit's unscaled width): the teens but eleven sit narrower.
    int first = tileValue;
    int second = -1;
    float firstOffset = 0;
    float secondOffset = 0;
    if (tileValue >= 10) {
        const bool narrowTeen = tileValue < 20 && tileValue != 11;
        first = tileValue / 10;
        second = tileValue % 10;
        firstOffset = narrowTeen ? -0.42f : -0.4f;
        secondOffset = narrowTeen ? 0.28f : 0.4f;
    }

    engine::Sprite* firstDigit = digit(first);
    if (!firstDigit) return;
    const float d1 = firstDigit->contentSize().width;
    firstDigit->setScale(scale);
    firstDigit->setPosition(tw / 2 + firstOffset * d1 * scale, y);
    addChild(firstDigit);

    if (second < 0) return;
    if (engine::Sprite* secondDigit = digit(second)) {
        secondDigit->setScale(scale);
        secondDigit->setPosition(tw / 2 + secondOffset * d1 * scale, y);
        addChild(secondDigit);
    }
}

}  // namespace slide
