/*
 * Turns a particle file's property list into a ParticleConfig. fromFile finds and parses the file,
 * then hands the dictionary to fromDictionary, which starts from the default settings and
 * overwrites them key by key through a small Reader. Reader holds the fallback and warning rules,
 * so a bad value costs one setting and a log line, while a missing or unparsable file yields no
 * config. getEffectiveEmissionRate later derives a rate where none was set.
 */
#include "engine/media/ParticleConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// Holds references to the dictionary and the file name, so both must outlive it.
class Reader {
public:
    Reader(const PropertyDictionary& dictionary, const std::string& fileName) : _dict(dictionary), _file(fileName) {}

    // The first of the names that is present, as a number; the default otherwise.
    float number(std::initializer_list<const char*> names, float fallback) const
    {
        for (const char* name : names) {
            const auto it = _dict.find(name);
            if (it == _dict.end())
                continue;
            // A present key of the wrong type ends the search: later names are not tried and the
            // fallback is returned.
            if (!it->second.isNumber()) {
                warn(name, "is not a number");
                return fallback;
            }
            return float(it->second.number);
        }
        return fallback;
    }
    float number(const char* name, float fallback) const { return number({name}, fallback); }

    int integer(const char* name, int fallback, int low, int high) const
    {
        const float value = number(name, float(fallback));
        // The range is checked as a float, before the cast, since converting a float too large for
        // int is undefined. A maxParticles of 50000 warns and becomes 20000; an in-range 1.9 is
        // cut to 1.
        if (value < float(low) || value > float(high)) {
            warn(name, "is out of range");
            return std::clamp(int(std::clamp(value, float(low), float(high))), low, high);
        }
        return int(value);
    }

    std::string text(const char* name) const
    {
        const auto it = _dict.find(name);
        if (it == _dict.end())
            return "";
        if (it->second.kind != PropertyValue::Kind::String) {
            warn(name, "is not a string");
            return "";
        }
        return it->second.text;
    }

    Color4F color(const std::string& prefix, const Color4F& fallback) const
    {
        // Each channel falls back by itself, so a file with startColorRed alone keeps the default
        // green, blue and alpha. The temporary strings live until the whole expression ends, which
        // keeps the c_str pointers valid during the calls.
        return Color4F(number((prefix + "Red").c_str(), fallback.r), number((prefix + "Green").c_str(), fallback.g),
                       number((prefix + "Blue").c_str(), fallback.b), number((prefix + "Alpha").c_str(), fallback.a));
    }

    void warn(const char* key, const char* what) const
    {
        Log::warn("TGUtils", "%s: %s", "ParticleSystem", (_file + ": key " + key + " " + what).c_str());
    }

private:
    const PropertyDictionary& _dict;
    const std::string& _file;
};

// GL blend factors a particle file may name; anything else falls back.
bool isBlendFactor(int value)
{
    switch (value) {
    case 0x0000: case 0x0001:                                 // ZERO, ONE
    case 0x0300: case 0x0301: case 0x0302: case 0x0303:       // SRC_COLOR .. ONE_MINUS_SRC_ALPHA
    case 0x0304: case 0x0305: case 0x0306: case 0x0307:       // DST_ALPHA .. ONE_MINUS_DST_COLOR
    case 0x0308:                                              // SRC_ALPHA_SATURATE
        return true;
    default:
        return false;
    }
}

} // namespace

float ParticleConfig::getEffectiveEmissionRate() const
{
    if (emissionRate > 0.0f)
        return emissionRate;
    // With 50 particles and a life of 2 seconds this gives 25 per second, which roughly keeps the
    // system full. A life of zero cannot be a divisor, so the count itself serves as the rate.
    return life > 0.0f ? float(maxParticles) / life : float(maxParticles);
}

ParticleConfig ParticleConfig::fromDictionary(const PropertyDictionary& dictionary, const std::string& fileName)
{
    const Reader r(dictionary, fileName);
    ParticleConfig c;
    c.maxParticles = r.integer("maxParticles", c.maxParticles, 0, kMaxParticles);
    c.duration = r.number("duration", c.duration);
    // Every negative duration becomes the one value -1, so -5 also means endless.
    if (c.duration < 0.0f)
        c.duration = kDurationInfinity;
    // A negative rate is raised to 0, which getEffectiveEmissionRate treats as not set.
    c.emissionRate = std::max(0.0f, r.number("emissionRate", 0.0f));

    const int mode = r.integer("emitterType", 0, 0, 1);
    c.emitterMode = mode == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    // The 0 to 2 limit keeps the cast on a declared enumerator; a file's 7 becomes 2, Grouped.
    c.positionType = ParticlePositionType(r.integer("positionType", int(c.positionType), 0, 2));

    const int source = r.integer("blendFuncSource", int(c.blend.src), 0, 0xFFFF);
    const int destination = r.integer("blendFuncDestination", int(c.blend.dst), 0, 0xFFFF);
    // One bad factor discards the other too, and both defaults stay. A missing key brings in its
    // default factor.
    if (isBlendFactor(source) && isBlendFactor(destination))
        c.blend = BlendFunc{uint32_t(source), uint32_t(destination)};
    else
        r.warn("blendFuncSource", "or blendFuncDestination is not a blend factor");

    c.angle = r.number("angle", c.angle);
    c.angleVariance = r.number("angleVariance", c.angleVariance);
    c.life = std::max(0.0f, r.number("particleLifespan", c.life));
    c.lifeVariance = r.number("particleLifespanVariance", c.lifeVariance);
    c.startSize = r.number("startParticleSize", c.startSize);
    c.startSizeVariance = r.number("startParticleSizeVariance", c.startSizeVariance);
    // Without this key, or with -1 in the file, the value is kSizeEqualToStart, which initParticle
    // reads as no change in size.
    c.endSize = r.number("finishParticleSize", c.endSize);
    c.endSizeVariance = r.number("finishParticleSizeVariance", c.endSizeVariance);
    c.startSpin = r.number("rotationStart", c.startSpin);
    c.startSpinVariance = r.number("rotationStartVariance", c.startSpinVariance);
    c.endSpin = r.number("rotationEnd", c.endSpin);
    c.endSpinVariance = r.number("rotationEndVariance", c.endSpinVariance);
    c.startColor = r.color("startColor", c.startColor);
    c.startColorVariance = r.color("startColorVariance", c.startColorVariance);
    c.endColor = r.color("finishColor", c.endColor);
    c.endColorVariance = r.color("finishColorVariance", c.endColorVariance);
    c.sourcePosition = Vec2(r.number("sourcePositionx", 0.0f), r.number("sourcePositiony", 0.0f));
    c.sourcePositionVariance = Vec2(r.number("sourcePositionVariancex", 0.0f), r.number("sourcePositionVariancey", 0.0f));

    // The settings of both modes are read whatever emitterType says, so a later setEmitterMode
    // finds its values in place.
    c.speed = r.number("speed", c.speed);
    c.speedVariance = r.number("speedVariance", c.speedVariance);
    c.gravity = Vec2(r.number("gravityx", 0.0f), r.number("gravityy", 0.0f));
    c.radialAccel = r.number("radialAcceleration", c.radialAccel);
    c.radialAccelVariance = r.number({"radialAccelVariance", "radialAccelerationVariance"}, c.radialAccelVariance);
    c.tangentialAccel = r.number("tangentialAcceleration", c.tangentialAccel);
    c.tangentialAccelVariance =
        r.number({"tangentialAccelVariance", "tangentialAccelerationVariance"}, c.tangentialAccelVariance);

    // The file's maximum radius is where a particle starts and its minimum where it ends, so 100
    // and 20 move it inwards.
    c.startRadius = r.number("maxRadius", c.startRadius);
    c.startRadiusVariance = r.number("maxRadiusVariance", c.startRadiusVariance);
    c.endRadius = r.number("minRadius", c.endRadius);
    c.endRadiusVariance = r.number("minRadiusVariance", c.endRadiusVariance);
    c.rotatePerSecond = r.number("rotatePerSecond", c.rotatePerSecond);
    c.rotatePerSecondVariance = r.number("rotatePerSecondVariance", c.rotatePerSecondVariance);

    c.textureFileName = r.text("textureFileName");
    return c;
}

std::optional<ParticleConfig> ParticleConfig::fromFile(const std::string& plistFile)
{
    const Files& files = Files::getInstance();
    const std::string fullPath = files.fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        Log::warn("TGUtils", "%s: %s", "ParticleSystem: no such file", plistFile.c_str());
        return std::nullopt;
    }
    // An empty optional means the text did not parse; a dictionary without keys still gives a
    // config made of defaults.
    const std::optional<PropertyDictionary> dictionary = parsePropertyList(files.getStringFromFile(fullPath));
    if (!dictionary) {
        Log::warn("TGUtils", "%s: %s", "ParticleSystem: not a property list", plistFile.c_str());
        return std::nullopt;
    }
    return fromDictionary(*dictionary, plistFile);
}

} // namespace engine
