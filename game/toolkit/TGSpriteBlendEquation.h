#pragma once
// A toolkit sprite that draws itself and its children with another blend equation: add (the
// GL default), subtract (destination minus source) or reverse subtract (source minus
// destination). The equation goes back to add once the sprite's subtree has been drawn.

#include <string>

#include "game/toolkit/TGSprite.h"

class TGSpriteBlendEquation : public TGSprite {
public:
    enum Mode { kModeAdd = 0, kModeSubtract = 1, kModeReverseSubtract = 2 };

    // Loaded with premultiplied alpha on; null when the file cannot be loaded.
    static TGSpriteBlendEquation* create(const std::string& file);

    TGSpriteBlendEquation* setBlendGlFuncAdd();
    TGSpriteBlendEquation* setBlendGlFuncSubtract();
    TGSpriteBlendEquation* setBlendGlFuncReverseSutract();
    int getBlendEquationMode() const { return _blendEquationMode; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

protected:
    TGSpriteBlendEquation() = default;

    // Run in drawing order just before and just after the subtree.
    virtual void onBeforeVisitScissor();
    virtual void onAfterVisitScissor();

private:
    int _blendEquationMode = kModeAdd;
};
