/*
 * Makes a sprite whose texture wraps around, so a rect larger than the picture shows it repeated.
 */
#include "game/toolkit/TGSpriteTile.h"

#include "engine/render/Texture.h"

namespace {
// The GL enum values Texture::setTexParameters takes.
constexpr uint32_t kLinear = 0x2601;
constexpr uint32_t kRepeat = 0x2901;
} // namespace

TGSpriteTile* TGSpriteTile::create(const std::string& file, const engine::Rect& rect)
{
    auto* sprite = new TGSpriteTile();
    if (!sprite->initWithFile(file, rect, true) || !sprite->getTexture()) {
        // Not autoreleased yet, so it is deleted directly.
        delete sprite;
        return nullptr;
    }
    // These settings belong to the texture, so other sprites drawing the same texture get them
    // too.
    sprite->getTexture()->setTexParameters(kLinear, kLinear, kRepeat, kRepeat);
    sprite->autorelease();
    return sprite;
}
