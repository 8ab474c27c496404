#pragma once
// The particle files: emitter settings written as XML property lists (a dict of the emitter's
// keys), each naming one of the particle textures that lie beside it in "particles/".

#include <cstdint>
#include <string>
#include <vector>

namespace media {

struct ParticleColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

enum class EmitterType { Gravity = 0, Radius = 1 };
enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

constexpr int kBlendOne = 1;                 // GL_ONE
constexpr int kBlendSourceAlpha = 770;       // GL_SRC_ALPHA
constexpr int kBlendOneMinusSourceAlpha = 771;

struct ParticleEmitter {
    std::string file; // relative to the asset tree
    float angle = 90.0f, angleVariance = 360.0f;
    int blendFuncSource = kBlendSourceAlpha, blendFuncDestination = kBlendOne;
    float duration = 0.2f; // seconds of emission; -1 emits for ever
    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 40;
    float particleLifespan = 1.0f, particleLifespanVariance = 0.3f;
    float startParticleSize = 24.0f, startParticleSizeVariance = 8.0f;
    float finishParticleSize = 8.0f, finishParticleSizeVariance = 4.0f;
    float rotationStart = 0.0f, rotationStartVariance = 180.0f;
    float rotationEnd = 0.0f, rotationEndVariance = 180.0f;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    float speed = 150.0f, speedVariance = 60.0f;
    float gravityx = 0.0f, gravityy = 0.0f;
    float radialAcceleration = 0.0f, radialAccelVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelVariance = 0.0f;
    float sourcePositionx = 0.0f, sourcePositiony = 0.0f;
    float sourcePositionVariancex = 0.0f, sourcePositionVariancey = 0.0f;
    float maxRadius = 0.0f, maxRadiusVariance = 0.0f, minRadius = 0.0f, minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;
    PositionType positionType = PositionType::Relative;
    float emissionRate = 0.0f; // particles per second; 0 leaves it out of the file
    std::string textureFileName;   // beside the particle file
};

std::vector<ParticleEmitter> particleEmitters();
std::string particlePlist(const ParticleEmitter& emitter);

struct ParticleTexture {
    std::string file; // relative to the asset tree
    std::vector<uint8_t> png;
};

// The soft white sprites the particle files name; white so that the particle colours tint them.
std::vector<ParticleTexture> particleTextures();
// The sprites side by side on a dark ground, for people to look at; outside the asset tree.
void writeParticleSheet(const std::string& path);

} // namespace media
