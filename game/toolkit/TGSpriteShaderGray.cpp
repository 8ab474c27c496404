/*
 * Builds grey sprites in two steps: load the picture or texture, then turn on the toolkit's grey
 * state through onInit, which a failed load skips.
 */
#include "game/toolkit/TGSpriteShaderGray.h"

#include "engine/base/Create.h"
#include "game/toolkit/TGEffectProgramCache.h"

TGSpriteShaderGray* TGSpriteShaderGray::create(const std::string& file)
{
    return engine::finishCreate(new TGSpriteShaderGray(), [&](TGSpriteShaderGray* s) {
        if (!s->initWithFile(file, true))
            return false;
        s->onInit();
        return true;
    });
}

TGSpriteShaderGray* TGSpriteShaderGray::createWithTexture(engine::Texture* texture)
{
    return engine::finishCreate(new TGSpriteShaderGray(), [&](TGSpriteShaderGray* s) {
        if (!s->initWithTexture(texture))
            return false;
        s->onInit();
        return true;
    });
}

engine::Program* TGSpriteShaderGray::getShader() { return TGEffectProgramCache::getGrayProgram(); }

// The second argument makes the grey recursive; children added afterwards are not reached by this
// call.
void TGSpriteShaderGray::onInit() { setGrayEnabled(true, true); }
