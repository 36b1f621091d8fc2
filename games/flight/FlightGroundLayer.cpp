/*
 * Shows the sky that fits the local hour and provides the ground picture's height, from which the
 * play layer sizes its ground body. The hour is read once, in `init`, so the sky does not change
 * during a game.
 */
#include "games/flight/FlightGroundLayer.h"

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/system/Clock.h"
#include "games/flight/FlightAtlas.h"

namespace flight {

FlightGroundLayer* FlightGroundLayer::create() {
    return engine::create<FlightGroundLayer>();
}

const char* FlightGroundLayer::backgroundFor(int hour) {
    return hour >= 6 && hour <= 17 ? "bg_day" : "bg_night";
}

float FlightGroundLayer::getLandHeight() {
    const engine::SpriteFrame* land = atlasFrame("land");
    return land ? land->size().height : 0;
}

bool FlightGroundLayer::init() {
    const int hour = engine::Clock::instance().localDate().hour;
    if (engine::Sprite* background = atlasSprite(backgroundFor(hour))) {
        const float visibleHeight = engine::ScreenRunner::instance().visibleSize().height;
        // One factor for both directions keeps the proportions: a picture 400 high on a visible
        // height of 800 is doubled in width too.
        background->setScale(visibleHeight / background->contentSize().height);
        background->setAnchor({0, 0});
        background->setPosition(0, 0);
        addChild(background);
    }
    return true;
}

}  // namespace flight
