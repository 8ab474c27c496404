#pragma once
// The settings of a particle emitter, as the common XML property-list particle files hold
// them. Angles are degrees counter-clockwise from +x; spins are degrees clockwise, like node
// rotation; sizes and distances are node units; times are seconds; colours 0..1.

#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/RenderTypes.h"

namespace engine {

enum class EmitterMode { Gravity = 0, Radius = 1 };

// Where live particles stay when the emitter moves:
//   Free      in the world: they stay where they were born
//   Relative  with the emitter's parent: moving the emitter leaves them, moving its parent not
//   Grouped   with the emitter itself
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleConfig {
    static constexpr float kDurationInfinity = -1.0f;
    static constexpr float kSizeEqualToStart = -1.0f;
    // A file cannot ask for more particles than this.
    static constexpr int kMaxParticles = 20000;

    int maxParticles = 50;
    float duration = kDurationInfinity;
    // Particles per second; 0 or less means maxParticles / life.
    float emissionRate = 0.0f;
    EmitterMode emitterMode = EmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    float angle = 90.0f, angleVariance = 0.0f;
    float life = 1.0f, lifeVariance = 0.0f;
    float startSize = 16.0f, startSizeVariance = 0.0f;
    float endSize = kSizeEqualToStart, endSizeVariance = 0.0f;
    float startSpin = 0.0f, startSpinVariance = 0.0f;
    float endSpin = 0.0f, endSpinVariance = 0.0f;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
    Vec2 sourcePosition, sourcePositionVariance;

    // Gravity mode.
    float speed = 0.0f, speedVariance = 0.0f;
    Vec2 gravity;
    float radialAccel = 0.0f, radialAccelVariance = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVariance = 0.0f;

    // Radius mode: particles circle the source, from the start radius to the end radius.
    float startRadius = 0.0f, startRadiusVariance = 0.0f;
    float endRadius = 0.0f, endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;

    std::string textureFileName;

    // The rate actually used: the set one, or maxParticles / life.
    float getEffectiveEmissionRate() const;

    // Reads a particle file's dictionary. A missing key keeps its default; a key of the wrong
    // type, or a value out of range, keeps the default (or is clamped) and logs a warning that
    // names `fileName`.
    static ParticleConfig fromDictionary(const PropertyDictionary& dictionary, const std::string& fileName);
    // None (and a warning) when the file is missing or not a property list.
    static std::optional<ParticleConfig> fromFile(const std::string& plistFile);
};

} // namespace engine
