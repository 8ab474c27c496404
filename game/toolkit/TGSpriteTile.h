#pragma once
// A sprite whose picture repeats across its rectangle: a rectangle larger than the picture
// shows the picture again and again (the texture wraps on both axes).

#include <string>

#include "game/toolkit/TGSprite.h"

class TGSpriteTile : public TGSprite {
public:
    // Null when the picture cannot be loaded. The texture's sampling is changed for every user
    // of the picture. Sizes that are not powers of two repeat only where the GL allows it.
    static TGSpriteTile* create(const std::string& file, const engine::Rect& rect);

protected:
    TGSpriteTile() = default;
};
