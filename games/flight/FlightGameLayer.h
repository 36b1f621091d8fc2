#pragma once
// The bird game's play layer: the bird, the ground, the two scrolling ground strips and the
// three pipe pairs, on the physics world of the screen. The first tap releases gravity, every
// later one flaps; a pipe pair that falls behind the bird scores; the first contact with a
// pipe or the ground ends the game.

#include <cstdint>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/physics/PhysicsBody.h"
#include "games/flight/FlightOptionDelegate.h"
#include "games/flight/StatusDelegate.h"
#include "games/flight/rules/FlightMotion.h"

namespace engine {
class Sprite;
}

namespace flight {

class BirdSprite;

class FlightGameLayer : public engine::Layer, public FlightOptionDelegate {
  public:
    static FlightGameLayer* create();
    bool init() override;
    // Each frame while playing: the bird's nose follows its speed, passed pipes score.
    void onFrame(float dt) override;

    virtual StatusDelegate* getDelegator() const { return delegator; }
    virtual void setDelegator(StatusDelegate* receiver) { delegator = receiver; }
    void onTouch() override;

    // The scrolling timer: one step of 2 units left for the strips and the pipes.
    void scrollLand(float dt);
    bool onContactBegin(const engine::PhysicsContact& contact);
    void gameOver();
    void createPips();
    int getRandomHeight();
    void rotateBird();
    void checkHit();
    void birdSpriteFadeOut();
    void birdSpriteRemove();

    // --- Reading the game (tests) ---------------------------------------------------
    GameState state() const { return static_cast<GameState>(gameState); }
    int32_t currentScore() const { return score; }
    const std::vector<engine::Node*>& pipeNodes() const { return pipes; }
    engine::Node* ground() const { return groundNode; }
    engine::Sprite* landStrip(int index) const { return index == 0 ? land1 : land2; }

  private:
    StatusDelegate* delegator = nullptr;  // the status layer, a sibling: not owned
    int32_t gameState = kGameReady;
    int32_t score = 0;
    BirdSprite* bird = nullptr;
    engine::Node* groundNode = nullptr;
    std::vector<engine::Node*> pipes;  // children of the layer, in creation order
    engine::Sprite* land1 = nullptr;
    engine::Sprite* land2 = nullptr;
    float landWidth = 0;  // of the "land" picture, unscaled
};

}  // namespace flight
