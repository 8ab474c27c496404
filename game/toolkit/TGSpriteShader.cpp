/*
 * Draws a sprite through a fragment program that the effect program cache keeps by name.
 * initWithTexture fetches the program and stores the mask's uniform location, and finishInit then
 * calls the effect's onInit. With a program set, draw queues a command ahead of the base's
 * drawing, and that command runs onDraw to set the mask and the effect's uniforms. Sprites of one
 * effect share the program, so these are set again for each draw.
 */
#include "game/toolkit/TGSpriteShader.h"

#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/toolkit/TGEffectProgramCache.h"

namespace {

constexpr const char* kMaskUniform = "u_mask";
// Unit 0 holds the sprite's own picture, so the mask needs another unit.
constexpr int kMaskUnit = 1;

} // namespace

engine::Program* TGSpriteShader::addShader(const std::string& name, const std::string& fragmentSource)
{
    return TGEffectProgramCache::addShader(name, fragmentSource);
}

engine::Program* TGSpriteShader::getShader(const std::string& name) { return TGEffectProgramCache::getShader(name); }

void TGSpriteShader::setMaskTexture(engine::Texture* texture) { _maskTexture = texture; }

bool TGSpriteShader::initWithTexture(engine::Texture* texture, const engine::Rect& rect, bool rotated)
{
    if (!TGSprite::initWithTexture(texture, rect, rotated))
        return false;
    engine::Program* program = addShader(getShaderName(), getShaderFrag());
    if (!program)
        return false;
    _maskUniformLocation = program->getUniformLocation(kMaskUniform);
    setProgram(program);
    onInitShaderEnded();
    return true;
}

bool TGSpriteShader::finishInit()
{
    // Creation fails here if initialisation left the sprite without a program, so onInit can rely
    // on having one.
    if (!getProgram())
        return false;
    onInit();
    return true;
}

void TGSpriteShader::draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags)
{
    if (getProgram()) {
        // The reference keeps the sprite alive for as long as the queued command exists.
        const engine::RefPtr<TGSpriteShader> self(this);
        renderer.addCustom(getGlobalZOrder(), [self, transform, flags] { self->onDraw(transform, flags); });
    }
    TGSprite::draw(renderer, transform, flags);
}

void TGSpriteShader::onDraw(const engine::AffineTransform&, uint32_t)
{
    engine::Program* program = getProgram();
    if (!program)
        return;
    program->use();
    if (_maskUniformLocation != -1) {
        // The program is shared: without a mask of its own the sprite reads its own picture
        // there, never the mask another sprite of the effect left bound.
        if (_maskTexture)
            program->setUniformTexture(kMaskUniform, kMaskUnit, _maskTexture.get());
        else
            program->setUniform(kMaskUniform, 0);
    }
    onDrawBindParameters(*program);
}
