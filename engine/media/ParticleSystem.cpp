/*
 * Emits, ages, moves and draws the particles of one emitter node. The create functions set up the
 * config, the random seed and the particle storage; after that each update emits what is due,
 * steps the living and drops the dead, and draw turns the survivors into quads. A particle gets
 * its random values and its rates of change once, in initParticle, and stepParticle then applies
 * those rates. Its place is kept as an offset plus the emitter's origin at birth, which
 * currentCentre combines at drawing time according to the position type.
 */
#include "engine/media/ParticleSystem.h"

#include <cmath>
#include <numbers>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr uint32_t kSourceAlpha = 0x0302;
constexpr uint32_t kOne = 0x0001;
constexpr const char* kDotTextureKey = "engine/particle-dot";
constexpr int kDotSize = 32;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F clamped(const Color4F& c) { return Color4F(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)); }

// Unsigned arithmetic wraps on overflow, so a name gives the same hash in every run, which
// std::hash does not promise. The unsigned char keeps bytes above 127 from being sign-extended.
uint64_t hashName(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Every system made in this process counts, so two systems of one file still differ.
uint64_t nextSeed(const std::string& file)
{
    static uint64_t made = 0;
    return hashName(file) + 0x9E3779B97F4A7C15ull * ++made;
}

// A soft white disc for particle files whose picture is missing.
Texture* dotTexture()
{
    TextureCache& cache = TextureCache::getInstance();
    // The disc is built when the cache has none under this key, and systems without a texture
    // share it.
    if (Texture* texture = cache.getTextureForKey(kDotTextureKey))
        return texture;
    Image dot(kDotSize, kDotSize);
    const float centre = (kDotSize - 1) * 0.5f;
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Pixels run from 0 to 31, so the centre lies at 15.5. Pixel (15, 15) has d of about
            // 0.044 and an alpha of 232; a corner has d of about 1.37, which clamps to alpha 0.
            // Squaring makes the edge fade softly.
            const float d = std::hypot(float(x) - centre, float(y) - centre) / (kDotSize * 0.5f);
            const float a = clamp01(1.0f - d);
            dot.set(x, y, Color4B(255, 255, 255, uint8_t(a * a * 255.0f)));
        }
    return cache.addImage(dot, kDotTextureKey);
}

// The picture beside the particle file first, then along the search paths.
Texture* loadTexture(const std::string& plistFile, const std::string& textureFile)
{
    if (textureFile.empty())
        return nullptr;
    const Files& files = Files::getInstance();
    const std::string beside = folderOf(files.fullPathForFilename(plistFile)) + textureFile;
    TextureCache& cache = TextureCache::getInstance();
    // When neither path has a folder, the joined name is just the bare file name, and it is left
    // to the search path check below.
    if (!folderOf(beside).empty() && files.isFileExist(beside))
        return cache.addImage(beside);
    if (files.isFileExist(textureFile))
        return cache.addImage(textureFile);
    Log::warn("TGUtils", "%s: %s", "ParticleSystem: missing texture, drawing dots", textureFile.c_str());
    return nullptr;
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    const std::optional<ParticleConfig> config = ParticleConfig::fromFile(plistFile);
    if (!config)
        return nullptr;
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(*config, plistFile)) {
        delete system;
        return nullptr;
    }
    // The texture may be null here, after a warning or when the config names none; drawTexture
    // then supplies the dot.
    system->setTexture(loadTexture(plistFile, config->textureFileName));
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config)
{
    // A textureFileName in the config is not loaded on this path; dots are drawn until setTexture
    // is called.
    return finishCreate(new ParticleSystem(), [&](ParticleSystem* system) {
        return system->initWithConfig(config, "");
    });
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& file)
{
    if (!init())
        return false;
    _file = file;
    setConfig(config);
    _random.reseed(nextSeed(file));
    // Comes after setConfig, which has already limited the count to 0..kMaxParticles, so a
    // negative count never reaches the size_t cast.
    _particles.reserve(size_t(_config.maxParticles));
    return true;
}

// Scheduled on every entry, so that a system taken off the stage with cleanup and put back
// still runs.
void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::setConfig(const ParticleConfig& config)
{
    _config = config;
    // The plain copy above may carry a count out of range; this call limits it and trims the live
    // particles.
    setTotalParticles(config.maxParticles);
}

void ParticleSystem::setTotalParticles(int count)
{
    _config.maxParticles = std::clamp(count, 0, ParticleConfig::kMaxParticles);
    // The cut takes particles from the back of the vector, which says nothing about age, because
    // update fills gaps with the last particle.
    if (int(_particles.size()) > _config.maxParticles)
        _particles.resize(size_t(_config.maxParticles));
}

void ParticleSystem::setTexture(Texture* texture)
{
    _texture = RefPtr<Texture>(texture);
}

// ---- running ---------------------------------------------------------------------------------

void ParticleSystem::stopSystem()
{
    _active = false;
    // With a finite duration the clock is moved to its end: stopping at 0.5 of 2 seconds makes
    // getElapsed return 2. It is never moved back, and an endless system keeps its time.
    _elapsed = _config.duration >= 0.0f ? std::max(_elapsed, _config.duration) : _elapsed;
    _emitOwed = 0.0;
}

// Settings, texture and random sequence are kept, so a restart draws new random values unless
// setRandomSeed is called too.
void ParticleSystem::resetSystem()
{
    _particles.clear();
    _active = true;
    _elapsed = 0.0f;
    _emitOwed = 0.0;
}

void ParticleSystem::update(float dt)
{
    if (_active) {
        float emitTime = dt;
        // Only the part of the frame inside the duration emits: at 0.95 of 1 second, a 0.1 second
        // frame counts as 0.05. The clamp needs dt to be zero or more.
        if (_config.duration >= 0.0f)
            emitTime = std::clamp(_config.duration - _elapsed, 0.0f, dt);
        _elapsed += dt;
        _emitOwed += double(emitTime) * double(_config.getEffectiveEmissionRate());
        // Whole particles are emitted and the fraction is carried over. At 50 per second and 60
        // frames per second each frame adds 0.833, so the first emits none and the second emits
        // one, keeping 0.667. The small addition lets a sum such as 2.9999999 count as 3, and the
        // max below stops that from leaving a negative rest.
        const double due = std::floor(_emitOwed + 1e-6);
        _emitOwed = std::max(0.0, _emitOwed - due);
        // Limited while still a double, so a huge rate or a long frame cannot overflow the int.
        // The surplus is dropped, since it has already been taken off _emitOwed.
        emit(int(std::min(due, double(_config.maxParticles))));
        if (_config.duration >= 0.0f && _elapsed >= _config.duration)
            stopSystem();
    }

    // Particles born just above are stepped in this same frame. A dead one is overwritten by the
    // last, and i stays put so that the moved particle is handled too; this avoids shifting the
    // vector but does not keep its order.
    for (size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0.0f) {
            stepParticle(particle, dt);
            ++i;
        } else {
            particle = _particles.back();
            _particles.pop_back();
        }
    }

    if (!_active && _particles.empty() && _autoRemoveOnFinish && getParent()) {
        // Cleared so that removal happens once; a node added to a parent again stays until the
        // flag is set anew.
        _autoRemoveOnFinish = false;
        retain(); // the parent may hold the last reference; the pool drops ours at frame end
        removeFromParent();
        autorelease();
    }
}

void ParticleSystem::emit(int count)
{
    // With a maximum of 50 and 48 alive, a count of 5 emits 2 and the other 3 are lost, not
    // postponed.
    const int room = _config.maxParticles - int(_particles.size());
    for (int i = 0; i < std::min(count, room); ++i) {
        _particles.emplace_back();
        initParticle(_particles.back());
    }
}

void ParticleSystem::initParticle(Particle& p)
{
    const ParticleConfig& c = _config;
    RandomSource& r = _random;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * r.signedUnit());
    // A particle with no life would make the divisions below divide by zero. The 1 merely stands
    // in: update removes such a particle in the same frame, before it is drawn.
    const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;

    p.position = c.sourcePosition + Vec2(c.sourcePositionVariance.x * r.signedUnit(),
                                         c.sourcePositionVariance.y * r.signedUnit());
    // The space chosen here must match the toNode transform that draw picks for the same position
    // type.
    switch (c.positionType) {
    case ParticlePositionType::Free: p.origin = convertToWorldSpace(Vec2()); break;
    case ParticlePositionType::Relative: p.origin = getNodeToParentTransform().apply(Vec2()); break;
    case ParticlePositionType::Grouped: p.origin = Vec2(); break;
    }

    const auto vary = [&](const Color4F& base, const Color4F& variance) {
        // The order in which call arguments are evaluated is unspecified, so each channel is drawn
        // in its own statement to fix which random number it gets.
        const float red = base.r + variance.r * r.signedUnit();
        const float green = base.g + variance.g * r.signedUnit();
        const float blue = base.b + variance.b * r.signedUnit();
        const float alpha = base.a + variance.a * r.signedUnit();
        return clamped(Color4F(red, green, blue, alpha));
    };
    const Color4F start = vary(c.startColor, c.startColorVariance);
    const Color4F end = vary(c.endColor, c.endColorVariance);
    p.color = start;
    // Rates are per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * r.signedUnit());
    // An exact comparison works because the marker is assigned, not computed. In this case the end
    // variance is ignored, no random number is drawn and deltaSize is 0.
    const float endSize = c.endSize == ParticleConfig::kSizeEqualToStart
                              ? p.size
                              : std::max(0.0f, c.endSize + c.endSizeVariance * r.signedUnit());
    p.deltaSize = (endSize - p.size) / life;

    p.rotation = c.startSpin + c.startSpinVariance * r.signedUnit();
    const float endSpin = c.endSpin + c.endSpinVariance * r.signedUnit();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float direction = radians(c.angle + c.angleVariance * r.signedUnit());
    if (c.emitterMode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVariance * r.signedUnit();
        p.velocity = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * r.signedUnit();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * r.signedUnit();
    } else {
        const float startRadius = c.startRadius + c.startRadiusVariance * r.signedUnit();
        const float endRadius = c.endRadius + c.endRadiusVariance * r.signedUnit();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = direction;
        // Despite the field's name the value is in radians per second, the unit stepParticle needs
        // to advance p.angle.
        p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVariance * r.signedUnit());
        // Replaces the position set earlier, so sourcePositionVariance does not shift particles in
        // this mode.
        p.position = c.sourcePosition + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) const
{
    const ParticleConfig& c = _config;
    if (c.emitterMode == EmitterMode::Gravity) {
        // The source position and gravity are read from the current config at each step, so
        // changing them bends the paths of live particles too.
        const Vec2 radial = (p.position - c.sourcePosition).normalized();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        // Velocity changes first and the position uses the new value: from rest, a gravity of -100
        // over 0.1 seconds gives a speed of -10 and a move of -1.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Worked out afresh from angle and radius, so position errors do not add up over frames.
        p.position = c.sourcePosition + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// ---- drawing ---------------------------------------------------------------------------------

// `toNode` takes the space the birth origins are kept in (world or parent) to node space, so
// an emitter that is scaled or rotated leaves its particles where they were born as well.
Vec2 ParticleSystem::currentCentre(const Particle& p, const AffineTransform& toNode) const
{
    if (_config.positionType == ParticlePositionType::Grouped)
        return p.position;
    // Suppose an unrotated, unscaled Free emitter has moved from x 100 to x 130. The birth origin
    // maps to -30 in node space, which cancels the move on screen.
    return p.position + toNode.apply(p.origin);
}

// The dot is not stored in _texture, so getTexture still returns null.
Texture* ParticleSystem::drawTexture() { return _texture ? _texture.get() : dotTexture(); }

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, uint32_t)
{
    if (_particles.empty() || getDisplayedOpacity() == 0)
        return;
    Texture* texture = drawTexture();
    const bool premultiplied = texture && texture->hasPremultipliedAlpha();
    BlendFunc blend = _config.blend;
    if (premultiplied && blend.src == kSourceAlpha)
        blend.src = kOne; // the texture's colours carry their alpha already

    const AffineTransform toNode = _config.positionType == ParticlePositionType::Free       ? getWorldToNodeTransform()
                                   : _config.positionType == ParticlePositionType::Relative ? getParentToNodeTransform()
                                                                                            : AffineTransform();
    const Color3B& tint = getDisplayedColor();
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    const float opacity = getDisplayedOpacity() / 255.0f;

    // The count changes from frame to frame, but shrinking a vector keeps its capacity, so a later
    // growth can reuse it.
    _quads.resize(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        const Vec2 centre = currentCentre(p, toNode);
        const float half = p.size * 0.5f;
        const float angle = -radians(p.rotation); // clockwise
        // Half the quad's width along its turned x axis, with up at a right angle to it. Size 16
        // and rotation 90 give right (0, -8) and up (8, 0).
        const Vec2 right = Vec2(std::cos(angle), std::sin(angle)) * half;
        const Vec2 up(-right.y, right.x);

        const float a = clamp01(p.color.a) * opacity;
        // A premultiplied texture needs the tint scaled by alpha as well: white at alpha 0.5
        // becomes 128, 128, 128, 128, where a plain texture gets 255, 255, 255, 128.
        const float k = premultiplied ? a : 1.0f;
        // The cast truncates, so adding 0.5 rounds to the nearest step.
        const Color4B color(uint8_t(clamp01(p.color.r) * tr * k * 255.0f + 0.5f),
                            uint8_t(clamp01(p.color.g) * tg * k * 255.0f + 0.5f),
                            uint8_t(clamp01(p.color.b) * tb * k * 255.0f + 0.5f), uint8_t(a * 255.0f + 0.5f));
        Quad& q = _quads[i];
        // Texture v is 1 at the bottom corners and 0 at the top ones, so the picture's first row
        // lands at the top.
        q.bl = {transform.apply(centre - right - up), color, Vec2(0, 1)};
        q.br = {transform.apply(centre + right - up), color, Vec2(1, 1)};
        q.tl = {transform.apply(centre - right + up), color, Vec2(0, 0)};
        q.tr = {transform.apply(centre + right + up), color, Vec2(1, 0)};
    }
    // The blend passed is the local copy, so getBlendFunc still returns what was set, even when
    // the source factor was swapped.
    renderer.addQuads(getGlobalZOrder(), texture, getProgram(), blend, _quads.data(), _quads.size());
}

} // namespace engine
