/*
 * Wraps the drawing of a sprite and its children in two render commands, one that switches the
 * blend equation and one that puts it back. The setters only store the mode and return the sprite
 * so calls can be chained. The commands read the mode when they run, not when visit queues them.
 */
#include "game/toolkit/TGSpriteBlendEquation.h"

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

TGSpriteBlendEquation* TGSpriteBlendEquation::create(const std::string& file)
{
    return engine::finishCreate(new TGSpriteBlendEquation(),
                                [&](TGSpriteBlendEquation* s) { return s->initWithFile(file, true); });
}

TGSpriteBlendEquation* TGSpriteBlendEquation::setBlendGlFuncAdd()
{
    _blendEquationMode = kModeAdd;
    return this;
}

TGSpriteBlendEquation* TGSpriteBlendEquation::setBlendGlFuncSubtract()
{
    _blendEquationMode = kModeSubtract;
    return this;
}

TGSpriteBlendEquation* TGSpriteBlendEquation::setBlendGlFuncReverseSutract()
{
    _blendEquationMode = kModeReverseSubtract;
    return this;
}

void TGSpriteBlendEquation::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                                  uint32_t parentFlags)
{
    if (!isVisible())
        return;
    // The node is held until its commands have run: a render target may run them later.
    const engine::RefPtr<TGSpriteBlendEquation> self(this);
    // Queued and not set directly, because the subtree's drawing is queued too and a direct change
    // would not line up with it.
    renderer.addCustom(getGlobalZOrder(), [self] { self->onBeforeVisitScissor(); });
    TGSprite::visit(renderer, parentTransform, parentFlags);
    renderer.addCustom(getGlobalZOrder(), [self] { self->onAfterVisitScissor(); });
}

void TGSpriteBlendEquation::onBeforeVisitScissor()
{
    // Add mode sets nothing here and relies on add being in force already.
    if (_blendEquationMode == kModeSubtract)
        engine::Renderer::getInstance().setBlendEquation(engine::BlendEquation::Subtract);
    else if (_blendEquationMode == kModeReverseSubtract)
        engine::Renderer::getInstance().setBlendEquation(engine::BlendEquation::ReverseSubtract);
}

void TGSpriteBlendEquation::onAfterVisitScissor()
{
    // Mirrors the switch above: the other two modes must be undone, or later nodes would be drawn
    // with this equation.
    if (_blendEquationMode != kModeAdd)
        engine::Renderer::getInstance().setBlendEquation(engine::BlendEquation::Add);
}
