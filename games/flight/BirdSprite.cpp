/*
 * Keeps the one bird sprite that outlasts each game and dresses it for the next. `createBird`
 * settles a colour first, because both the first picture and the flap frames are looked up by
 * names built from it, then prepares two endless actions. `idle` runs both, `fly` drops the swing,
 * and `die` stops everything. Gravity is switched on the attached physics body, so the play layer
 * has to set that body before calling `fly`.
 */
#include "games/flight/BirdSprite.h"

#include <vector>

#include "engine/physics/PhysicsBodies.h"
#include "engine/system/Clock.h"
#include "engine/system/Format.h"
#include "engine/system/Random.h"
#include "games/flight/FlightAtlas.h"

namespace flight {
namespace {

BirdSprite* shareBirdSprite = nullptr;

constexpr int kColours = 3;
constexpr int kFlapFrames = 3;
constexpr float kFlapFps = 10;
constexpr double kSwingTime = 0.5;
constexpr float kSwingHeight = 40;

}  // namespace

BirdSprite* BirdSprite::getInstance() {
    if (!shareBirdSprite) {
        // Made once and kept for the run: the reference `new` gives is the singleton's.
        shareBirdSprite = new BirdSprite();
        shareBirdSprite->init();
    }
    return shareBirdSprite;
}

void BirdSprite::destroyInstance() {
    BirdSprite* bird = shareBirdSprite;
    // Cleared before the bird goes, so the next `getInstance` builds a new one.
    shareBirdSprite = nullptr;
    if (!bird) return;
    if (bird->parent()) bird->removeFromParent();
    bird->release();
}

bool BirdSprite::init() {
    flags = BirdColourFlags{};
    return true;
}

void BirdSprite::pickColour(int colour) {
    birdName = engine::formatBounded(32, "bird%d_0", colour);
    // The doubled percent sign survives as a plain one: colour 2 gives "bird2_0" here above and
    // "bird2_%d" as the pattern for the flap frames.
    birdNameFormat = engine::formatBounded(32, "bird%d_%%d", colour);
}

void BirdSprite::createBirdByRandom() {
    // The empty name covers the first game, when there is no earlier colour to keep.
    if (!flags.nextGamePicks() && !birdName.empty()) return;
    engine::random::srand(static_cast<unsigned>(engine::Clock::instance().time()));
    pickColour(engine::random::rand() % kColours);
}

engine::Strong<engine::Flipbook> BirdSprite::createAnimation(const char* format, int count,
                                                             float fps) {
    std::vector<engine::Strong<engine::SpriteFrame>> frames;
    for (int i = 0; i < count; ++i) {
        const std::string name = engine::formatBounded(32, format, i);
        // A missing frame is skipped, so the flap gets shorter instead of failing.
        if (engine::SpriteFrame* frame = atlasFrame(name)) frames.emplace_back(frame);
    }
    return engine::Flipbook::of(std::move(frames), 1.0 / fps);
}

bool BirdSprite::createBird() {
    createBirdByRandom();
    engine::SpriteFrame* first = atlasFrame(birdName);
    if (!first || !initWithFrame(first)) return false;
    idleAction =
        engine::LoopForever::of(createAnimation(birdNameFormat.c_str(), kFlapFrames, kFlapFps));
    engine::Strong<engine::Move> up = engine::Move::by(kSwingTime, {0, kSwingHeight});
    // Up 40 units in 0.5 s and back in 0.5 s, so each round of the loop ends at the height where
    // it began.
    swingAction = engine::LoopForever::of(engine::Chain::of(up, up->reversed()));
    return true;
}

void BirdSprite::idle() {
    changeState(ACTION_STATE_IDLE);
    if (idleAction) begin(idleAction);
    if (swingAction) begin(swingAction);
}

void BirdSprite::fly() {
    changeState(ACTION_STATE_FLY);
    // Left running, the swing would go on moving the bird against the physics body.
    if (swingAction) cancelAction(swingAction.get());
    if (engine::PhysicsBody* body = engine::physicsBody(this)) body->setGravityEnable(true);
}

void BirdSprite::die() {
    changeState(ACTION_STATE_DIE);
    cancelActions();
}

}  // namespace flight
