/*
 * Draws a picture through a program that multiplies its colours by a matrix. The sprite stores the
 * three dye numbers, and each draw queues a command that builds the matrix from them and uploads
 * it ahead of the picture. A program has to be set with addShader first, since without one nothing
 * is uploaded.
 */
#include "game/salon/HSVSprite.h"

#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "game/salon/HSVSingle.h"
#include "game/salon/SalonShaders.h"

HSVSprite* HSVSprite::create(const std::string& file, bool premultiplied)
{
    auto* sprite = new HSVSprite();
    if (!sprite->initWithFile(file, premultiplied)) {
        delete sprite;
        return nullptr;
    }
    if (sprite->getTexture())
        sprite->setupDefaultSettings();
    sprite->autorelease();
    return sprite;
}

// With these values the matrix is the identity: the hue turn has angle 0, the saturation mix has
// no luminance share and the value factor is 1.
void HSVSprite::setupDefaultSettings() { setHSV(0.0f, 1.0f, 1.0f); }

void HSVSprite::setHSV(float hue, float saturation, float value)
{
    _fhue = hue;
    _fsat = saturation;
    _fv = value;
}

void HSVSprite::setHSVParameters(const std::string& dyeKey)
{
    _HSVConfig config;
    if (HSVSingle::getInstance()->getHSVConfig(dyeKey, config))
        setHSV(config.h, config.s, config.v);
}

void HSVSprite::addShader(const std::string& programKey, const std::string& fragmentFile)
{
    setProgram(SalonShaders::programFor(programKey, fragmentFile));
}

void HSVSprite::updateNodeHsv(const _HSVConfig& hsv, const HSVVec3& filterRgb, bool forceShading,
                              const HSVVec3& /*shadingColour*/)
{
    engine::Program* program = getProgram();
    if (!program)
        return;
    const Matrix3f matrix = HSVColorMatrix::build(hsv);
    // Stored rows go up as the shader's columns, so matrix x colour in the shader is the
    // row-vector product colour x M.
    program->setUniformMatrix3("u_mix_hsv", matrix.data());
    program->setUniform("u_filter_rgb", filterRgb.x, filterRgb.y, filterRgb.z);
    program->setUniform("u_force_shading", forceShading ? 1 : 0);
}

void HSVSprite::onDrawBindParameters()
{
    // The matrix is rebuilt from the stored numbers on every draw, so setHSV needs no refresh
    // call. The empty braces pass a zero filter colour.
    updateNodeHsv({_fhue, _fsat, _fv}, {}, false, {});
    if (engine::Program* program = getProgram())
        program->use();
}

void HSVSprite::onDraw() { onDrawBindParameters(); }

void HSVSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags)
{
    // The command keeps the sprite alive until it has run.
    engine::RefPtr<HSVSprite> self(this);
    // Queued before the picture, which is drawn with the uniforms this command sets.
    renderer.addCustom(getGlobalZOrder(), [self] { self->onDraw(); });
    TGSprite::draw(renderer, transform, flags);
}
