#pragma once
// Particle effects, simulated once a frame in the effect's own space (particles move and
// scale with its node). Two presets: a burst (every particle in the first update) and fire
// (a steady stream without end). Values are "v ± d": uniform in [v − d, v + d]. An effect
// whose emission has ended removes itself once its last particle has died.

#include <string_view>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"
#include "engine/core/Canvas.h"
#include "engine/core/Node.h"

namespace engine {

struct ParticleSettings {
    static constexpr double kForever = -1;
    static constexpr float kSameAsStart = -1;

    int total = 100;
    // Every particle in the first update, then nothing more.
    bool burst = true;
    // How long a steady stream emits (kForever: without end).
    double duration = kForever;
    // Particles a second of a steady stream; 0 = total / mean life.
    float emissionRate = 0;
    // Degrees anticlockwise from the x axis (90 = up).
    float angle = 0, angleVar = 180;
    float speed = 100, speedVar = 50;
    // Half extents of the area particles are born in, around the node's origin.
    Vec2 sourceVar;
    float life = 1, lifeVar = 0.5f;
    float startSize = 16, startSizeVar = 8;
    float endSize = kSameAsStart, endSizeVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    Vec2 gravity;
    BlendMode blend = BlendMode::Normal;

    static ParticleSettings burstPreset(int total);
    static ParticleSettings firePreset(int total);
};

class ParticleEffect : public Node {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float life;  // seconds left
        Color4F color, colorStep;
        float size, sizeStep;
    };

    ParticleEffect();

    static ParticleEffect* create(const ParticleSettings& settings);
    static ParticleEffect* createBurst(int total);
    static ParticleEffect* createFire(int total);
    bool initWithSettings(const ParticleSettings& settings);

    // Changes take effect for particles born after them.
    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    // The picture of each particle; a flat square without one.
    void setPicture(SpriteFrame* frame) { picture_ = frame; }
    // From the sprite-frame cache; a missing frame is logged and leaves the picture as it is.
    void setPicture(std::string_view frameName);
    SpriteFrame* picture() const { return picture_.get(); }

    void setRemovesWhenFinished(bool on) { removesWhenFinished_ = on; }
    bool removesWhenFinished() const { return removesWhenFinished_; }

    // Ends the emission; the particles alive live on.
    void stopEmitting();
    bool isEmitting() const { return emitting_; }
    bool isFinished() const { return !emitting_ && particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void onEnter() override;
    void onFrame(float dt) override;
    void draw(Canvas& canvas, const Transform& nodeToWorld) override;

  private:
    void emitOne();

    ParticleSettings settings_;
    Strong<SpriteFrame> picture_;
    std::vector<Particle> particles_;
    bool removesWhenFinished_ = true;
    bool emitting_ = true;
    bool started_ = false;
    double elapsed_ = 0;
    double owed_ = 0;  // particles of a steady stream due but not yet born
};

}  // namespace engine
