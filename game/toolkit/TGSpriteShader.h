#pragma once
// An effect sprite: draws its picture through a fragment program of its own, taken from the
// toolkit's effect program cache under the effect's name (compiled once per process). An
// effect may blend the picture with a mask picture, sampled at the sprite's own texture
// coordinates (so it must share the picture's layout), and binds its parameters just before
// the sprite's geometry is drawn. The blend equation of the base applies as well.
//
// Effects are made through TGSpriteShader::create<Effect>(file) or createWithTexture; onInit
// runs once after a successful initialisation.

#include <string>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "game/toolkit/TGSpriteBlendEquation.h"

namespace engine {
class Program;
}

class TGSpriteShader : public TGSpriteBlendEquation {
public:
    // The cached program for the name, made from the standard vertex program and the fragment
    // source first when absent; null when it does not compile (nothing is stored then).
    static engine::Program* addShader(const std::string& name, const std::string& fragmentSource);
    // Null when the name was never added.
    static engine::Program* getShader(const std::string& name);

    // Null when the file cannot be loaded or the effect's program cannot be made.
    template <typename Effect>
    static Effect* create(const std::string& file)
    {
        return engine::finishCreate(new Effect(), [&](Effect* s) { return s->initWithFile(file, true) && s->finishInit(); });
    }
    template <typename Effect>
    static Effect* createWithTexture(engine::Texture* texture)
    {
        return engine::finishCreate(new Effect(), [&](Effect* s) { return s->initWithTexture(texture) && s->finishInit(); });
    }

    // Retained; null removes the mask.
    void setMaskTexture(engine::Texture* texture);
    engine::Texture* getMaskTexture() const { return _maskTexture.get(); }
    // -1 when the effect's program has no mask.
    int getMaskUniformLocation() const { return _maskUniformLocation; }

    using TGSprite::initWithTexture;
    bool initWithTexture(engine::Texture* texture, const engine::Rect& rect, bool rotated) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;

protected:
    TGSpriteShader() = default;

    virtual const char* getShaderFrag() const = 0;
    virtual const char* getShaderName() const = 0;
    virtual void onInit() {}
    // The effect's own uniforms, with its program in use.
    virtual void onDrawBindParameters(engine::Program&) {}
    virtual void onInitShaderEnded() {}
    virtual void onDraw(const engine::AffineTransform& transform, uint32_t flags);

    void onBeforeVisitScissor() override { TGSpriteBlendEquation::onBeforeVisitScissor(); }
    void onAfterVisitScissor() override { TGSpriteBlendEquation::onAfterVisitScissor(); }

private:
    bool finishInit();

    engine::RefPtr<engine::Texture> _maskTexture;
    int _maskUniformLocation = -1;
};
