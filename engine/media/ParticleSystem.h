#pragma once
// A particle emitter node, loaded from a particle file or made from settings in code. It
// starts emitting at once; its per-frame update (scheduled on the node, so it runs while the
// node is on a running scene) emits, moves and ages the particles. All particles of a system
// are drawn with one addQuads call.
//
// Each system draws its random numbers from its own seeded source: the seed comes from the
// file name and the number of systems made before it (or from setRandomSeed), so the same run
// gives the same particles every time.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/ParticleConfig.h"
#include "engine/media/RandomSource.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position;  // node space, before the emitter's own moves are taken into account
        Vec2 origin;    // where the emitter's origin was at birth (world for Free, parent space for Relative)
        Color4F color, deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        // Radius mode.
        float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
    };

    // Null (and a warning) when the file is missing or not a property list. A missing texture
    // draws each particle as a soft round dot (with a warning).
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ~ParticleSystem() override;

    // ---- running -----------------------------------------------------------------------------
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Drops every particle and starts emitting afresh.
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return int(_particles.size()) >= _config.maxParticles; }
    // Removes the node from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    int getParticleCount() const { return int(_particles.size()); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    float getElapsed() const { return _elapsed; }
    void setRandomSeed(uint64_t seed) { _random.reseed(seed); }

    void update(float dt) override;
    void onEnter() override;

    // ---- settings ----------------------------------------------------------------------------
    const ParticleConfig& getConfig() const { return _config; }
    // Takes new settings for the particles to come; live ones keep theirs (the count is cut
    // to a smaller maximum).
    void setConfig(const ParticleConfig& config);
    const std::string& getFile() const { return _file; }

    void setDuration(float seconds) { _config.duration = seconds < 0.0f ? ParticleConfig::kDurationInfinity : seconds; }
    float getDuration() const { return _config.duration; }
    void setEmissionRate(float perSecond) { _config.emissionRate = std::max(0.0f, perSecond); }
    float getEmissionRate() const { return _config.getEffectiveEmissionRate(); }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _config.maxParticles; }
    void setPositionType(ParticlePositionType type) { _config.positionType = type; }
    ParticlePositionType getPositionType() const { return _config.positionType; }
    void setEmitterMode(EmitterMode mode) { _config.emitterMode = mode; }
    EmitterMode getEmitterMode() const { return _config.emitterMode; }

    void setStartColor(const Color4F& color) { _config.startColor = color; }
    const Color4F& getStartColor() const { return _config.startColor; }
    void setStartColorVar(const Color4F& color) { _config.startColorVariance = color; }
    const Color4F& getStartColorVar() const { return _config.startColorVariance; }
    void setEndColor(const Color4F& color) { _config.endColor = color; }
    const Color4F& getEndColor() const { return _config.endColor; }
    void setEndColorVar(const Color4F& color) { _config.endColorVariance = color; }
    const Color4F& getEndColorVar() const { return _config.endColorVariance; }

    void setLife(float seconds) { _config.life = std::max(0.0f, seconds); }
    void setLifeVar(float seconds) { _config.lifeVariance = seconds; }
    void setAngle(float degrees) { _config.angle = degrees; }
    void setAngleVar(float degrees) { _config.angleVariance = degrees; }
    void setSpeed(float speed) { _config.speed = speed; }
    void setSpeedVar(float speed) { _config.speedVariance = speed; }
    void setGravity(const Vec2& gravity) { _config.gravity = gravity; }
    void setStartSize(float size) { _config.startSize = size; }
    void setStartSizeVar(float size) { _config.startSizeVariance = size; }
    void setEndSize(float size) { _config.endSize = size; }
    void setEndSizeVar(float size) { _config.endSizeVariance = size; }
    void setSourcePosition(const Vec2& position) { _config.sourcePosition = position; }
    void setPosVar(const Vec2& variance) { _config.sourcePositionVariance = variance; }

    void setBlendFunc(const BlendFunc& blend) { _config.blend = blend; }
    const BlendFunc& getBlendFunc() const { return _config.blend; }
    // Null draws the built-in soft dot.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture.get(); }

    // ---- drawing -----------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ParticleSystem();
    bool initWithConfig(const ParticleConfig& config, const std::string& file);

private:
    void emit(int count);
    void initParticle(Particle& particle);
    void stepParticle(Particle& particle, float dt) const;
    // Centre of a particle in node space now.
    Vec2 currentCentre(const Particle& particle, const AffineTransform& toNode) const;
    Texture* drawTexture();

    ParticleConfig _config;
    std::string _file;
    std::vector<Particle> _particles;
    std::vector<Quad> _quads; // kept between frames to avoid allocations
    RefPtr<Texture> _texture;
    RandomSource _random;
    double _emitOwed = 0.0; // particles due but not yet emitted
    float _elapsed = 0.0f;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
};

} // namespace engine
