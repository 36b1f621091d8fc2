/*
 * Registers a multi-touch listener in init and passes each began event through onTouchesBegan to
 * the delegator; until setDelegator is called that pointer is null and touches have no effect.
 */
#include "games/flight/FlightOptionLayer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"

namespace flight {

FlightOptionLayer* FlightOptionLayer::create() {
    return engine::create<FlightOptionLayer>();
}

bool FlightOptionLayer::init() {
    engine::MultiTouchListener* listener = engine::MultiTouchListener::create();
    listener->onBegan = [this](const std::vector<engine::Touch>&) { onTouchesBegan(); };
    engine::TouchDispatcher::instance().add(this, listener);
    return true;
}

void FlightOptionLayer::onTouchesBegan() {
    if (delegator) delegator->onTouch();
}

}  // namespace flight
