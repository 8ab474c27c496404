#pragma once
// A toolkit sprite shown in the grey look that every toolkit node can take (setGrayEnabled):
// itself and the children it has when made.

#include <string>

#include "game/toolkit/TGSprite.h"

namespace engine {
class Program;
}

class TGSpriteShaderGray : public TGSprite {
public:
    // Null when the file cannot be loaded.
    static TGSpriteShaderGray* create(const std::string& file);
    static TGSpriteShaderGray* createWithTexture(engine::Texture* texture);

    // The grey program, held in the effect program cache under "gray".
    static engine::Program* getShader();

protected:
    TGSpriteShaderGray() = default;
    virtual void onInit();
};
