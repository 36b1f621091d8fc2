/*
 * Simulates particles as plain values in one vector and draws them as a single batch of triangles.
 * Each onFrame ages and moves the living particles, drops the dead ones and then lets the emission
 * settings add new ones through emitOne; draw only reads the result. Births take their random
 * values from the shared ParticleRandom stream, so the number and order of draws affect what later
 * births look like, in other effects too. Once emission has ended and the vector is empty, onFrame
 * takes the effect out of its parent if removesWhenFinished_ is set.
 */
#include "engine/ui/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/FramePart.h"
#include "engine/ui/ParticleRandom.h"

namespace engine {

namespace {

// Takes one random number even when the variance is 0, so zeroing a variance does not shift the
// values that follow. For 100 ± 50, a draw of -0.5 gives 75.
float spread(float value, float variance) {
    return value + variance * ParticleRandom::instance().symmetric();
}

Color4F spreadColor(Color4F c, Color4F var) {
    auto one = [](float v, float d) { return std::clamp(spread(v, d), 0.0f, 1.0f); };
    // A braced list is evaluated left to right, which fixes the order of the draws as r, g, b, a.
    return {one(c.r, var.r), one(c.g, var.g), one(c.b, var.b), one(c.a, var.a)};
}

uint8_t toByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

ParticleSettings ParticleSettings::burstPreset(int total) {
    ParticleSettings s;
    s.total = total;
    return s;
}

ParticleSettings ParticleSettings::firePreset(int total) {
    ParticleSettings s;
    s.total = total;
    s.burst = false;
    s.duration = kForever;
    s.angle = 90, s.angleVar = 15;
    s.speed = 80, s.speedVar = 20;
    s.sourceVar = {16, 4};
    // As emissionRate stays 0, the mean life also sets the rate: a total of 300 gives 300 / 1.5 =
    // 200 births a second.
    s.life = 1.5f, s.lifeVar = 0.25f;
    s.startSize = 48, s.startSizeVar = 8;
    s.endSize = 12, s.endSizeVar = 4;
    s.startColor = {1, 140 / 255.f, 40 / 255.f, 1};
    s.endColor = {230 / 255.f, 25 / 255.f, 0, 0};
    s.blend = BlendMode::Additive;
    return s;
}

ParticleEffect::ParticleEffect() {
    setAnchor({0.5f, 0.5f});
}

ParticleEffect* ParticleEffect::create(const ParticleSettings& settings) {
    return createWith<ParticleEffect>(
        [&](ParticleEffect& e) { return e.initWithSettings(settings); });
}

ParticleEffect* ParticleEffect::createBurst(int total) {
    return create(ParticleSettings::burstPreset(total));
}

ParticleEffect* ParticleEffect::createFire(int total) {
    return create(ParticleSettings::firePreset(total));
}

bool ParticleEffect::initWithSettings(const ParticleSettings& settings) {
    settings_ = settings;
    if (settings_.total < 0) {
        logf(LogLevel::Warn, "engine", "particle effect: a total of %d taken as 0",
             settings_.total);
        // onFrame converts the total to size_t, where a negative number would turn into a huge
        // count.
        settings_.total = 0;
    }
    return init();
}

void ParticleEffect::setPicture(std::string_view frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
    if (!frame) {
        logOnce(LogLevel::Warn, "engine", "particles:" + std::string(frameName),
                "particle effect: no frame named \"" + std::string(frameName) + "\"");
        return;
    }
    picture_ = frame;
}

// Nothing in the class sets emitting_ again, so an ended effect stays ended.
void ParticleEffect::stopEmitting() {
    emitting_ = false;
    owed_ = 0;
}

void ParticleEffect::onEnter() {
    Node::onEnter();
    setFrameUpdates(true);
}

// Draws the start and end values of one particle and turns each pair into a change per second, so
// that onFrame only has to add. Later changes to the settings, gravity aside, do not reach a
// particle already born.
void ParticleEffect::emitOne() {
    const ParticleSettings& s = settings_;
    Particle p;
    p.position = {spread(0, s.sourceVar.x), spread(0, s.sourceVar.y)};
    const float angle = spread(s.angle, s.angleVar) * std::numbers::pi_v<float> / 180;
    const float speed = spread(s.speed, s.speedVar);
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
    // A life of 0.2 ± 0.5 can come out negative; the lower bound keeps the divisions by life below
    // finite.
    p.life = std::max(spread(s.life, s.lifeVar), 1e-4f);
    const Color4F start = spreadColor(s.startColor, s.startColorVar);
    const Color4F end = spreadColor(s.endColor, s.endColorVar);
    p.color = start;
    // An alpha going from 1 to 0 over a life of 2 seconds gets a step of -0.5 a second.
    p.colorStep = {(end.r - start.r) / p.life, (end.g - start.g) / p.life,
                   (end.b - start.b) / p.life, (end.a - start.a) / p.life};
    p.size = std::max(spread(s.startSize, s.startSizeVar), 0.0f);
    // The end size copies this particle's own drawn size, not the mean of the settings, so its
    // step is 0. The marker is compared exactly, and no random number is taken for the end size in
    // that case.
    const float endSize = s.endSize == ParticleSettings::kSameAsStart
                              ? p.size
                              : std::max(spread(s.endSize, s.endSizeVar), 0.0f);
    p.sizeStep = (endSize - p.size) / p.life;
    particles_.push_back(p);
}

void ParticleEffect::onFrame(float dt) {
    // The particles alive first, then those born in this update.
    for (Particle& p : particles_) {
        p.life -= dt;
        // Velocity changes before position, so gravity already counts in the first step: from
        // rest, a pull of -100 with a dt of 0.1 gives a velocity of -10 and a move of -1.
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        p.color = {p.color.r + p.colorStep.r * dt, p.color.g + p.colorStep.g * dt,
                   p.color.b + p.colorStep.b * dt, p.color.a + p.colorStep.a * dt};
        p.size = std::max(p.size + p.sizeStep * dt, 0.0f);
    }
    // The dead go before the emission below, so their places under the total are free again in the
    // same update.
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });

    if (emitting_) {
        const size_t total = size_t(settings_.total);
        if (settings_.burst) {
            // Only the first update can fill the burst; switching a running stream to burst later
            // just ends its emission.
            if (!started_) {
                while (particles_.size() < total) emitOne();
            }
            stopEmitting();
        } else {
            elapsed_ += dt;
            const float rate = settings_.emissionRate > 0
                                   ? settings_.emissionRate
                                   : float(settings_.total) / std::max(settings_.life, 1e-4f);
            // The fraction is carried over: 200 a second at a dt of 1/60 makes about 3.33 due, so
            // three are born and 0.33 waits for the next update.
            owed_ += rate * dt;
            while (owed_ >= 1 && particles_.size() < total) {
                emitOne();
                owed_ -= 1;
            }
            // While the effect is full, the debt would keep growing and then refill each freed
            // place at once; holding it to one particle keeps the stream steady.
            if (particles_.size() >= total) owed_ = std::min(owed_, 1.0);
            // kForever is negative and so never passes the first test.
            if (settings_.duration >= 0 && elapsed_ >= settings_.duration) stopEmitting();
        }
    }
    started_ = true;

    if (isFinished() && removesWhenFinished_ && parent()) {
        // The parent may hold the last reference, so this one keeps the object alive until the
        // function is done.
        Strong<Node> keep(this);
        removeFromParent();
    }
}

void ParticleEffect::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (particles_.empty()) return;
    const Color tint = displayedColor();
    const uint8_t opacity = displayedOpacity();
    // Without an image the texture stays null, and the default texture corners and square aspect
    // below remain in use.
    const Image* texture = picture_ ? picture_->image() : nullptr;
    Vec2 t0{0, 0}, t1{1, 1};
    float aspect = 1;
    if (picture_ && texture) {
        const Size fs = picture_->size();
        t0 = detail::frameTexCoord(*picture_, {0, fs.height});  // bottom-left
        t1 = detail::frameTexCoord(*picture_, {fs.width, 0});   // top-right
        // A particle's size is its width and the height follows the frame: a 64 x 32 frame at size
        // 16 is drawn 16 x 8.
        if (fs.width > 0) aspect = fs.height / fs.width;
    }
    std::vector<Vertex> vertices;
    vertices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const Color rgb =
            detail::multiplyColors({toByte(p.color.r), toByte(p.color.g), toByte(p.color.b)}, tint);
        const uint8_t alpha = detail::multiplyBytes(toByte(p.color.a), opacity);
        const float hw = p.size / 2, hh = p.size * aspect / 2;
        const auto c = nodeToWorld.corners({p.position.x - hw, p.position.y - hh, 2 * hw, 2 * hh});
        const Vertex v[4] = {{c[0], {t0.x, t0.y}, rgb, alpha},
                             {c[1], {t1.x, t0.y}, rgb, alpha},
                             {c[2], {t1.x, t1.y}, rgb, alpha},
                             {c[3], {t0.x, t1.y}, rgb, alpha}};
        // Two triangles share the diagonal from corner 0 to corner 2, hence the six vertices
        // reserved for each particle.
        for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(v[i]);
    }
    canvas.drawTriangles(texture, vertices, settings_.blend);
}

}  // namespace engine
