/*
 * Assembles the bird game's screen and wires its layers: touches go to the play layer, which
 * reports to the status layer. The order of `addChild` calls sets what is drawn on top, and
 * `restart` repeats the whole setup.
 */
#include "games/flight/FlightGameScene.h"

#include "engine/physics/PhysicsWorld.h"
#include "games/flight/FlightGameLayer.h"
#include "games/flight/FlightGroundLayer.h"
#include "games/flight/FlightOptionLayer.h"
#include "games/flight/FlightStatusLayer.h"
#include "games/flight/rules/FlightMotion.h"

namespace flight {

bool FlightGameScene::init() {
    if (!PhysicsScreen::init()) return false;
    if (auto* world = dynamic_cast<engine::PhysicsWorld*>(this->world()))
        world->setGravity({0, kGravity});

    if (FlightGroundLayer* ground = FlightGroundLayer::create()) addChild(ground);
    statusLayer_ = FlightStatusLayer::create();
    gameLayer_ = FlightGameLayer::create();
    if (gameLayer_) {
        gameLayer_->setDelegator(statusLayer_);
        addChild(gameLayer_);
    }
    if (statusLayer_) addChild(statusLayer_);
    if (FlightOptionLayer* touches = FlightOptionLayer::create()) {
        touches->setDelegator(gameLayer_);
        addChild(touches);
    }
    return true;
}

void FlightGameScene::restart() {
    removeAllChildren();
    // The removed layers may already be destroyed, so the old pointers must not outlive them, even
    // if `init` stops early.
    gameLayer_ = nullptr;
    statusLayer_ = nullptr;
    init();
}

}  // namespace flight
