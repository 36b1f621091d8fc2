/*
 * Runs one game from ready through playing to over. Touches start it and flap the bird, a timer
 * moves the ground strips and pipes, and each frame tilts the bird and counts passed pipes. A
 * physics contact leads to `gameOver`, which stops the timer and fades the bird. `gameState` gates
 * all of these, while the tag on a pipe pair remembers whether it has scored. The delegate hears
 * of the start, each point and the end.
 */
#include "games/flight/FlightGameLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/system/Random.h"
#include "games/flight/BirdSprite.h"
#include "games/flight/FlightAtlas.h"
#include "games/flight/FlightGroundLayer.h"
#include "games/flight/rules/FlightPipes.h"
#include "games/flight/rules/FlightScore.h"
#include "shell/GameModel.h"

namespace flight {
namespace {

// Physics categories: the bird only reports touching the ground and the pipes.
constexpr uint32_t kBirdCategory = 1;
constexpr uint32_t kGroundCategory = 2;
constexpr uint32_t kPipeCategory = 4;

constexpr float kPictureScale = 4;
constexpr int kLandZ = 30;
constexpr double kBirdFadeTime = 1.5;

void playEffect(const char* file) {
    shell::GameModel::shareModel()->playEffect(file);
}

}  // namespace

FlightGameLayer* FlightGameLayer::create() {
    return engine::create<FlightGameLayer>();
}

bool FlightGameLayer::init() {
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const engine::Vec2 origin = engine::ScreenRunner::instance().visibleOrigin();
    const float W = visible.width, H = visible.height;
    gameState = kGameReady;
    score = 0;

    // The shared bird enters upright, opaque and shown, whatever the last game left: a
    // game left by the back button mid-flight leaves it tilted, one left after the crash
    // half faded.
    bird = BirdSprite::getInstance();
    // A fade left from the last game would otherwise go on and undo the opacity set below.
    bird->cancelActions();
    // A node has one parent at a time, so the bird must leave the old layer before `addChild`
    // below.
    if (bird->parent()) bird->removeFromParent();
    bird->setRotation(0);
    bird->setOpacity(255);
    bird->setVisible(true);
    bird->setScale(kBirdScale);
    if (!bird->createBird()) return false;
    engine::PhysicsBody* birdBody = engine::PhysicsBody::createCircle(kBirdRadius);
    birdBody->setDynamic(true);
    // Without gravity the bird hovers by its swing action alone until `fly` turns gravity on.
    birdBody->setGravityEnable(false);
    birdBody->setLinearDamping(0);
    birdBody->setCategoryBitmask(kBirdCategory);
    // The bird asks for no collision response, only for contact reports on the mask 2 | 4 = 6,
    // ground and pipes.
    birdBody->setCollisionBitmask(0);
    birdBody->setContactTestBitmask(kGroundCategory | kPipeCategory);
    engine::setPhysicsBody(bird, birdBody);
    bird->setPosition(origin.x + W / 3 - 5, origin.y + H / 2 + 5);
    bird->idle();
    addChild(bird);

    const float L = FlightGroundLayer::getLandHeight();
    groundNode = engine::Node::create();
    // The strips are drawn at 4 times their height L from y = 0. A box 4 * L high centred at 2 * L
    // covers the same span: with L = 100 it reaches from 0 to 400.
    engine::PhysicsBody* groundBody = engine::PhysicsBody::createBox({W, kPictureScale * L});
    groundBody->setDynamic(false);
    groundBody->setLinearDamping(0);
    groundBody->setCategoryBitmask(kGroundCategory);
    groundBody->setCollisionBitmask(kBirdCategory);
    groundBody->setContactTestBitmask(kBirdCategory);
    engine::setPhysicsBody(groundNode, groundBody);
    groundNode->setPosition(W / 2, 2 * L);
    addChild(groundNode);

    land1 = atlasSprite("land");
    land2 = atlasSprite("land");
    if (!land1 || !land2) return false;
    landWidth = land1->contentSize().width;
    for (engine::Sprite* strip : {land1, land2}) {
        strip->setScale(kPictureScale);
        strip->setAnchor({0, 0});
        addChild(strip, kLandZ);
    }
    land1->setPosition(0, 0);
    land2->setPosition(LandStrips(landWidth).second, 0);

    // `gameOver` cancels this timer by the same object and method, so both calls must name the
    // same pair.
    engine::Scheduler::instance().every(this, &FlightGameLayer::scrollLand, kScrollInterval);
    setFrameUpdates(true);
    engine::addContactListener(
        this, [this](const engine::PhysicsContact& contact) { return onContactBegin(contact); });
    return true;
}

void FlightGameLayer::onTouch() {
    if (gameState == kGameOver) return;
    playEffect("sfx_wing.mp3");
    if (gameState == kGamePlaying) {
        // The speed is set, not added to, so a flap lifts the bird equally whether it was falling
        // fast or rising.
        if (engine::PhysicsBody* body = engine::physicsBody(bird))
            body->setVelocity({0, kFlapSpeed});
    } else if (gameState == kGameReady) {
        // The first tap only releases gravity; it gives no push.
        if (delegator) delegator->onGameStart();
        bird->fly();
        gameState = kGamePlaying;
        // Pipes appear only now, so while the game is ready the timer moves just the ground
        // strips.
        createPips();
    }
}

void FlightGameLayer::onFrame(float) {
    if (gameState != kGamePlaying) return;
    rotateBird();
    checkHit();
}

void FlightGameLayer::rotateBird() {
    if (const engine::PhysicsBody* body = engine::physicsBody(bird))
        bird->setRotation(birdRotation(body->velocity().y));
}

void FlightGameLayer::checkHit() {
    for (engine::Node* pipe : pipes) {
        // The tag lets a pair score once, though it stays behind the bird for many frames.
        if (pipe->tag() != kTagPipeUnscored || !passesBird(pipe->position().x, bird->position().x))
            continue;
        playEffect("sfx_point.mp3");
        ++score;
        if (delegator) delegator->onGamePlaying(score);
        pipe->setTag(kTagPipeScored);
    }
}

void FlightGameLayer::scrollLand(float) {
    // Only the first strip's position is read back; the second is set from the same calculation,
    // so the two cannot drift apart.
    LandStrips strips(landWidth);
    strips.first = land1->position().x;
    strips.scroll();
    land1->setPosition(strips.first, land1->position().y);
    land2->setPosition(strips.second, land2->position().y);

    for (engine::Node* pipe : pipes) {
        engine::Vec2 at = pipe->position();
        // `scrollPipe` changes `at.x` in place. When it returns true, the pair counts as a new
        // obstacle, with a fresh height and a tag that can score again.
        if (scrollPipe(at.x)) {
            pipe->setTag(kTagPipeUnscored);
            at.y = float(getRandomHeight());
        }
        pipe->setPosition(at);
    }
}

int FlightGameLayer::getRandomHeight() {
    return pipeHeight(engine::random::rand() % kHeightModulus);
}

void FlightGameLayer::createPips() {
    for (float x : kPipeStarts) {
        engine::Sprite* pipeDown = atlasSprite("pipe_down");
        engine::Sprite* pipeUp = atlasSprite("pipe_up");
        // Stops before a half-built pair is added; pairs from earlier rounds of the loop stay in
        // play.
        if (!pipeDown || !pipeUp) return;
        pipeDown->setScale(kPictureScale);
        pipeUp->setScale(kPictureScale);
        // Both pictures hang on one node at a fixed distance, so a random height moves the gap
        // without changing its size.
        pipeDown->setPosition(0, kPipeGapOffset);
        pipeUp->setPosition(0, 0);

        engine::Node* pair = engine::Node::create();
        pair->addChild(pipeDown, 0, kTagPipeDown);
        pair->addChild(pipeUp, 0, kTagPipeUp);
        pair->setPosition(x, float(getRandomHeight()));

        const engine::Size down = pipeDown->contentSize() * kPictureScale;
        const engine::Size up = pipeUp->contentSize() * kPictureScale;
        // Raising the upper box's centre by half the added reach keeps its lower edge in place.
        // For a picture 300 high and a reach of 200, the box is 500 high with its centre 100
        // higher, and its edge stays 150 below the picture's centre.
        engine::PhysicsBody* body = engine::PhysicsBody::create();
        // The upper pipe's body goes on far above its picture, so that no bird passes over
        // the pipes above the screen for points.
        body->addBox({down.width, down.height + kUpperBodyReach},
                     {0, kPipeGapOffset + kUpperBodyReach / 2});
        body->addBox(up, {0, 0});
        // Pipes are moved by `scrollLand`, not by forces or gravity.
        body->setDynamic(false);
        body->setCategoryBitmask(kPipeCategory);
        body->setCollisionBitmask(kBirdCategory);
        body->setContactTestBitmask(kBirdCategory);
        engine::setPhysicsBody(pair, body);

        pair->setTag(kTagPipeUnscored);
        addChild(pair, 0);
        pipes.push_back(pair);
    }
}

bool FlightGameLayer::onContactBegin(const engine::PhysicsContact&) {
    // The contact need not be examined: ground and pipes both end the game, and their masks ask
    // only for the bird.
    gameOver();
    return true;
}

void FlightGameLayer::gameOver() {
    // Touching a pipe and then the ground may report several contacts; only the first may save the
    // score and tell the delegate.
    if (gameState == kGameOver) return;
    playEffect("sfx_hit.mp3");
    shell::GameModel* model = shell::GameModel::shareModel();
    // Read before the model is updated, so the delegate can compare the score with the earlier
    // best: after a 12 against a best of 9 it receives 12 and 9.
    const int32_t oldBest = model->flightBestScore;
    model->flightBestScore = bestAfter(score, oldBest);
    if (delegator) delegator->onGameEnd(score, oldBest);
    engine::Scheduler::instance().cancel(this, &FlightGameLayer::scrollLand);
    playEffect("sfx_die.mp3");
    // Must come before the fade, since `die` cancels every action of the bird.
    bird->die();
    birdSpriteFadeOut();
    gameState = kGameOver;
}

void FlightGameLayer::birdSpriteFadeOut() {
    bird->cancelActions();
    // The bird outlives this layer, so its action must not reach a layer that is gone.
    engine::Weak<FlightGameLayer> self(this);
    bird->begin(engine::Chain::of(engine::Fade::out(kBirdFadeTime), engine::Call::of([self] {
                                      if (FlightGameLayer* layer = self.get())
                                          layer->birdSpriteRemove();
                                  })));
}

// Leaves the bird upright and opaque for its next use. Removing it does not destroy it, because
// the singleton keeps its own reference.
void FlightGameLayer::birdSpriteRemove() {
    bird->setRotation(0);
    bird->setOpacity(255);
    bird->removeFromParent();
}

}  // namespace flight
