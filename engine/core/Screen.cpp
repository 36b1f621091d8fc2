/*
 * Gives a screen the size visible when it is constructed, so the design resolution has to be set
 * before. Physics screens also get a world from one shared factory in init().
 */
#include "engine/core/Screen.h"

#include "engine/core/ScreenRunner.h"

namespace engine {

namespace {
PhysicsScreen::WorldFactory worldFactory = nullptr;
}

Screen::Screen() {
    setPlacedByCorner(true);
    setAnchor({0.5f, 0.5f});
    setContentSize(ScreenRunner::instance().visibleSize());
}

Screen* Screen::create() {
    return engine::create<Screen>();
}

PhysicsScreen* PhysicsScreen::create() {
    return engine::create<PhysicsScreen>();
}

void PhysicsScreen::setWorldFactory(WorldFactory factory) {
    worldFactory = factory;
}

bool PhysicsScreen::init() {
    // A world set earlier is kept.
    if (!world_ && worldFactory) world_ = worldFactory(*this);
    return Screen::init();
}

}  // namespace engine
