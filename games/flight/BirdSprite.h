#pragma once
// The bird: one sprite for the whole run, made on first use and never released, which every
// new play screen takes over. Each game gives it its frames (one of three colours), its wing
// flap and its hover; the play layer gives it a new physics body.

#include <cstdint>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "games/flight/rules/FlightScore.h"

namespace flight {

class BirdSprite : public engine::Sprite {
  public:
    enum ActionState : int32_t {
        ACTION_STATE_IDLE = 0,
        ACTION_STATE_FLY = 1,
        ACTION_STATE_DIE = 2,
    };

    static BirdSprite* getInstance();
    // Tests: lets go of the single bird, so that the next `getInstance` makes a fresh one.
    static void destroyInstance();

    // Resets the colour flags; the frames come with `createBird`.
    bool init() override;
    // Picks or keeps the colour, shows its first frame and makes the flap and hover actions.
    bool createBird();
    void createBirdByRandom();
    // `count` atlas frames `format` % 0 .. count-1, 1/fps seconds each.
    static engine::Strong<engine::Flipbook> createAnimation(const char* format, int count,
                                                            float fps);

    // Hovering: flapping and swinging up and down.
    void idle();
    // Flying: the hover stops (the wings go on) and gravity takes the bird.
    void fly();
    // Dead: every action stops.
    void die();
    void changeState(ActionState state) { actionState = state; }

    ActionState state() const { return actionState; }
    const std::string& frameName() const { return birdName; }
    const std::string& frameFormat() const { return birdNameFormat; }
    const BirdColourFlags& colourFlags() const { return flags; }

  private:
    BirdSprite() = default;
    // Sets the frame names of colour 0, 1 or 2.
    void pickColour(int colour);

    engine::Strong<engine::Action> idleAction;
    engine::Strong<engine::Action> swingAction;
    ActionState actionState = ACTION_STATE_IDLE;
    std::string birdName;
    std::string birdNameFormat;
    BirdColourFlags flags;
};

}  // namespace flight
