/*
 * Turns numbers into nodes made of digit pictures. A style is loaded once under a name as ten
 * frames, and `convert` then looks the style up, makes one sprite per digit and spaces them
 * evenly. Styles live in one shared registry, so `loadNumber` has to run before `convert` asks for
 * that name.
 */
#include "games/flight/FlightNumber.h"

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/system/Format.h"
#include "games/flight/FlightAtlas.h"

namespace flight {
namespace {

constexpr int kDigitCount = 10;

FlightNumber* sharedNumber = nullptr;

}  // namespace

NumberSeries* NumberSeries::create() {
    auto* series = new NumberSeries();
    if (!series->init()) {
        series->release();
        return nullptr;
    }
    // The reference from `new` is given up at the end of the frame, so a series lasts longer only
    // if something else holds it, as the registry does.
    series->releaseAtFrameEnd();
    return series;
}

bool NumberSeries::init() {
    numberSeries.clear();
    numberSeries.reserve(kDigitCount);
    return true;
}

void NumberSeries::loadNumber(const char* format, int base) {
    // The position in the list is the digit, whatever the base: with base 10, digit 3 is frame 13.
    for (int i = base; i < base + kDigitCount; ++i) {
        const std::string name = engine::formatBounded(32, format, i);
        // A missing frame keeps the other digits in their places; `at` gives null for it.
        numberSeries.emplace_back(atlasFrame(name));
    }
}

engine::SpriteFrame* NumberSeries::at(int digit) const {
    if (digit < 0 || digit >= int(numberSeries.size())) return nullptr;
    return numberSeries[size_t(digit)].get();
}

FlightNumber* FlightNumber::getInstance() {
    if (!sharedNumber) {
        sharedNumber = new FlightNumber();
        sharedNumber->init();
    }
    return sharedNumber;
}

void FlightNumber::destroyInstance() {
    delete sharedNumber;
    sharedNumber = nullptr;
}

bool FlightNumber::loadNumber(const char* name, const char* format, int base) {
    NumberSeries* series = NumberSeries::create();
    if (!series) return false;
    series->loadNumber(format, base);
    numberContainer.insert(name, series);
    return true;
}

engine::Node* FlightNumber::convert(const char* name, int number, _gravity alignment) {
    NumberSeries* series = numberContainer.at(name);
    if (!series) {
        engine::logOnce(engine::LogLevel::Warn, "game", std::string("digits:") + name,
                        std::string("no digit style \"") + name + "\"");
        return nullptr;
    }
    // Zero and negative numbers both show a single 0, centred on its position whatever the
    // alignment.
    if (number <= 0) {
        engine::Sprite* zero = engine::Sprite::create(series->at(0));
        if (zero) zero->setAnchor({0.5f, 0});
        return zero;
    }
    // Units come first: 305 gives 5, 0, 3, so index k below counts from the right.
    const std::vector<int> digits = digitsUnitsFirst(number);
    engine::Node* node = engine::Node::create();
    std::vector<engine::Sprite*> sprites;
    float sum = 0;
    for (int digit : digits) {
        engine::Sprite* sprite = engine::Sprite::create(series->at(digit));
        if (!sprite) return nullptr;
        node->addChild(sprite);
        sprites.push_back(sprite);
        sum += sprite->contentSize().width;
    }
    // The height of digit 0 serves for the whole style, so numbers in it get equal heights.
    const engine::SpriteFrame* zero = series->at(0);
    node->setContentSize({sum, zero ? zero->size().height : sprites.front()->contentSize().height});
    const int count = int(sprites.size());
    // Digits are spaced by their average width: widths of 20, 20 and 8 add up to 48 and give a
    // step of 16.
    const float step = sum / float(count);
    for (int k = 0; k < count; ++k) {
        const DigitPlace place = digitPlace(alignment, count, k, step);
        sprites[size_t(k)]->setAnchor({place.anchorX, 0});
        sprites[size_t(k)]->setPosition(place.x, 0);
    }
    return node;
}

}  // namespace flight
