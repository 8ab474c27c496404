/*
 * Supplies each effect's fragment source and cache key, and the uniform values of the recolouring
 * and the blurs. The base class fetches the program during initialisation and calls
 * onDrawBindParameters with it in use before the geometry is drawn. The mask effects add no
 * uniforms of their own.
 */
#include "game/toolkit/TGSpriteShaderEffects.h"

#include <algorithm>

#include "engine/render/Program.h"
#include "engine/render/Texture.h"
#include "game/toolkit/TGSpriteShaderSources.h"

// The key must be unique among effects: a second effect using the same key would get the program
// already cached under it.
#define TG_EFFECT_PROGRAM(ClassName, key, source)                              \
    const char* ClassName::getShaderFrag() const { return tgshader::source(); } \
    const char* ClassName::getShaderName() const { return key; }

TG_EFFECT_PROGRAM(TGSpriteShaderHue, "hue", hueFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderSaturation, "saturation", saturationFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderColor, "color", colorFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderLuminosity, "luminosity", luminosityFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderScreen, "screen", screenFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderMultiply, "multiply", multiplyFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderOverlay, "overlay", overlayFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderColorHSL, "colorhsl", colorHslFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderBlur, "blur", blurFragment)
TG_EFFECT_PROGRAM(TGSpriteShaderBlurQuick, "blurQuick", blurQuickFragment)

#undef TG_EFFECT_PROGRAM

namespace {

// (1 / width, 1 / height) of the sprite's texture in pixels.
engine::Vec2 texelSize(const engine::Texture* texture)
{
    // A zero step makes all blur samples fall on the same point and avoids dividing by zero.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return engine::Vec2();
    return engine::Vec2(1.0f / float(texture->getPixelsWide()), 1.0f / float(texture->getPixelsHigh()));
}

} // namespace

// ---- HSL recolouring ---------------------------------------------------------------------

void TGSpriteShaderColorHSL::onInitShaderEnded()
{
    const engine::Program* program = getProgram();
    _saturationLocation = program->getUniformLocation("s_scale");
    _luminosityLocation = program->getUniformLocation("l_scale");
    _colorLocation = program->getUniformLocation("c_mask");
}

void TGSpriteShaderColorHSL::onDrawBindParameters(engine::Program& program)
{
    // The location only tells whether the program has the uniform; the value is set by name.
    if (_saturationLocation >= 0)
        program.setUniform("s_scale", _saturationScale);
    if (_luminosityLocation >= 0)
        program.setUniform("l_scale", _luminosityScale);
    // Channels go from 0..255 to 0..1, so 51 becomes 0.2.
    if (_colorLocation >= 0)
        program.setUniform("c_mask", _maskColor.r / 255.0f, _maskColor.g / 255.0f, _maskColor.b / 255.0f);
}

// ---- blurs -------------------------------------------------------------------------------

void TGSpriteShaderBlur::setBlurRadius(float radius)
{
    if (radius > 0.0f)
        _blurRadius = radius;
}

void TGSpriteShaderBlur::setBlurSampleNum(float count)
{
    // With a count of 1 the step equals the radius, which leaves only the centre sample and no
    // blur.
    if (count > 1.0f)
        _blurSampleNum = count;
}

void TGSpriteShaderBlur::onInitShaderEnded()
{
    // Runs on each initWithTexture, so a radius or count set earlier is lost when the sprite is
    // initialised again.
    _blurRadius = kDefaultRadius;
    _blurSampleNum = kDefaultSampleNum;
}

void TGSpriteShaderBlur::onDrawBindParameters(engine::Program& program)
{
    // 2n - 1 samples per axis for n samples per half axis.
    constexpr float kLargestSampleNum = (tgshader::kBlurMaxSamplesPerAxis + 1) / 2.0f;
    // The step below must use the capped count. At 64 with an uncapped step, the 63 loop passes
    // would end just before the centre and the blur would lean to one side.
    const float sampleNum = std::min(_blurSampleNum, kLargestSampleNum);
    program.setUniform("resolution", texelSize(getTexture()));
    program.setUniform("blurRadius", _blurRadius);
    program.setUniform("sampleNum", sampleNum);
    // The defaults give 5 / 3, about 1.67 texels between samples.
    program.setUniform("sampleStep", _blurRadius / sampleNum);
}

void TGSpriteShaderBlurQuick::onDrawBindParameters(engine::Program& program)
{
    program.setUniform("resolution", texelSize(getTexture()));
}
