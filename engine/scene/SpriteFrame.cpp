/*
 * Builds autoreleased sprite frames, each pairing a texture with a rectangle and its trimming
 * data. The shorter factories and clone all go through the full createWithTexture, which fills in
 * the fields.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect)
{
    // An untrimmed picture has no offset, and its original size equals the rectangle's size.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() = default;

void SpriteFrame::setTexture(Texture* texture)
{
    _texture = RefPtr<Texture>(texture);
}

SpriteFrame* SpriteFrame::clone() const
{
    // The copy shares the texture but has its own rectangle and trimming, so changing those leaves
    // this frame alone.
    return createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

} // namespace engine
