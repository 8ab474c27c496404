/*
 * Keeps a textured quad up to date so that drawing is cheap: changes of texture, rectangle, flip
 * or colour rewrite the positions, texture coordinates or colours in _quad, and draw only
 * transforms a copy and queues it. The create functions pass a new sprite and the matching init
 * call to finishCreate. Initialising with a texture or frame runs init first, which empties the
 * rectangle, then sets the texture before the final rectangle, because texture coordinates are
 * fractions of the texture's size.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Sprite* Sprite::create()
{
    return finishCreate(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file)
{
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated)
{
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

// ---- initialisation ----------------------------------------------------------------------

bool Sprite::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The offset is cleared before setTextureRect, which reads it while placing the corners.
    _unflippedOffset = Vec2();
    setTextureRect(Rect(), false, Size());
    updateColor();
    return true;
}

bool Sprite::initWithFile(const std::string& file)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        Log::warn("TGUtils", "%s: %s", "Sprite: cannot load", file.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        Log::warn("TGUtils", "%s: %s", "Sprite: cannot load", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture* texture)
{
    if (!texture)
        return false;
    // The rectangle covers the whole texture, starting at its top-left corner.
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated)
{
    if (!texture)
        return false;
    init();
    // With the rectangle just emptied by init, this may briefly select the whole texture; the next
    // call puts the requested rectangle in place.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return false;
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    // An unknown name gives a null frame, which initWithSpriteFrame turns into false.
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// ---- texture and rectangle ---------------------------------------------------------------

void Sprite::setTexture(Texture* texture)
{
    if (texture != _texture.get()) {
        // Remembered before the assignment, since only a sprite that had no texture and no
        // rectangle takes on the whole texture. Swapping one texture for another keeps the
        // rectangle.
        const bool hadTexture = _texture.get() != nullptr;
        _texture = RefPtr<Texture>(texture);
        if (!hadTexture && texture && _rect.size.isEmpty())
            setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
    applyTextureBlend();
    // The same pixel rectangle gives different fractions on a texture of another size, so the
    // coordinates are redone even when the rectangle stays.
    updateQuadTexCoords();
    // applyTextureBlend may have switched _opacityModifyRGB, which decides whether the vertex
    // colours are multiplied by the opacity.
    updateColor();
}

bool Sprite::setTexture(const std::string& file)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        Log::warn("TGUtils", "%s: %s", "Sprite: cannot load", file.c_str());
        return false;
    }
    // This overload keeps an existing rectangle, so the offset and rectangle are reset explicitly
    // below to show the whole new picture. A failed load returns earlier and leaves the sprite as
    // it was.
    setTexture(texture);
    _unflippedOffset = Vec2();
    setTextureRect(Rect(Vec2(), texture->getContentSize()), false, texture->getContentSize());
    return true;
}

void Sprite::applyTextureBlend()
{
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    // Set afresh on each setTexture call, so a value given to setOpacityModifyRGB lasts only until
    // the next one. A blend function set by the user is kept instead.
    _opacityModifyRGB = premultiplied || !_texture;
    if (!_blendSetByUser)
        _blend = premultiplied || !_texture ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    // The rectangle and content size must both be stored before the geometry is updated, because
    // the corners are worked out from the difference between them.
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateQuadGeometry();
    updateQuadTexCoords();
}

void Sprite::updateQuadGeometry()
{
    // Centres the rectangle in the content and then shifts it by the offset. With content 100 x
    // 80, a 60 x 40 rectangle and offset (5, -10), the lower-left corner is (20 + 5, 20 - 10) =
    // (25, 10) and the upper-right (85, 50). Flipping X negates the offset, so x then runs from 15
    // to 75.
    const Size& size = getContentSize();
    Vec2 offset = _unflippedOffset;
    if (_flippedX)
        offset.x = -offset.x;
    if (_flippedY)
        offset.y = -offset.y;
    _offsetPosition = Vec2((size.width - _rect.size.width) * 0.5f + offset.x,
                           (size.height - _rect.size.height) * 0.5f + offset.y);
    const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.position = Vec2(x1, y1);
    _quad.br.position = Vec2(x2, y1);
    _quad.tl.position = Vec2(x1, y2);
    _quad.tr.position = Vec2(x2, y2);
}

// Texture coordinates: v = 0 is the texture's top row. A rotated frame is stored turned 90
// degrees clockwise, so the picture's top edge runs down the right side of its region.
void Sprite::updateQuadTexCoords()
{
    if (!_texture)
        return;
    // Without a texture, or with one of zero size, the old coordinates stay, which also avoids
    // dividing by zero.
    const float w = float(_texture->getPixelsWide()), h = float(_texture->getPixelsHigh());
    if (w <= 0.0f || h <= 0.0f)
        return;
    Vec2 bl, br, tl, tr; // picture corners
    if (_rectRotated) {
        // Width and height trade places here because _rect holds the size as shown. A 64 x 32
        // picture at (0, 0) in a 256 x 128 texture covers 32 x 64 pixels, so right is 32 / 256 =
        // 0.125 and bottom is 64 / 128 = 0.5.
        const float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.height) / w;
        const float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.width) / h;
        tl = Vec2(right, top);
        tr = Vec2(right, bottom);
        bl = Vec2(left, top);
        br = Vec2(left, bottom);
    } else {
        const float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.width) / w;
        const float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.height) / h;
        tl = Vec2(left, top);
        tr = Vec2(right, top);
        bl = Vec2(left, bottom);
        br = Vec2(right, bottom);
    }
    // Flips swap picture corners rather than texture edges, so they work the same for rotated
    // frames. With both flips set, the picture is turned by 180 degrees.
    if (_flippedX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (_flippedY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    _quad.bl.texCoord = bl;
    _quad.br.texCoord = br;
    _quad.tl.texCoord = tl;
    _quad.tr.texCoord = tr;
}

// ---- frames ------------------------------------------------------------------------------

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    // Stored first because setTextureRect below uses it to place the corners.
    _unflippedOffset = frame->getOffset();
    // Skipping an unchanged texture saves work when frames of one sheet follow each other, and
    // leaves the blend and opacity settings alone.
    if (frame->getTexture() != _texture.get())
        setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name)
{
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Each call builds a new frame, with the current content size as its original size.
    return SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffset, getContentSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    // Compares contents, not frame pointers, so a clone of the shown frame matches too. The
    // original size is not compared.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffset;
}

// ---- look --------------------------------------------------------------------------------

void Sprite::setFlippedX(bool flipped)
{
    if (_flippedX == flipped)
        return;
    _flippedX = flipped;
    // The positions change as well as the coordinates, because a trimmed frame's offset is
    // mirrored along with its picture.
    updateQuadGeometry();
    updateQuadTexCoords();
}

void Sprite::setFlippedY(bool flipped)
{
    if (_flippedY == flipped)
        return;
    _flippedY = flipped;
    updateQuadGeometry();
    updateQuadTexCoords();
}

void Sprite::setBlendFunc(const BlendFunc& blend)
{
    _blend = blend;
    // From here on, applyTextureBlend leaves _blend alone when the texture changes.
    _blendSetByUser = true;
}

void Sprite::setOpacityModifyRGB(bool modify)
{
    if (_opacityModifyRGB == modify)
        return;
    _opacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateColor()
{
    const Color3B& c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    Color4B color(c, a);
    if (_opacityModifyRGB) {
        // The product is computed as int, so it cannot overflow, and the division rounds down: red
        // 200 at opacity 128 gives 25600 / 255 = 100. Opacity 255 leaves the colour unchanged.
        color.r = uint8_t(c.r * a / 255);
        color.g = uint8_t(c.g * a / 255);
        color.b = uint8_t(c.b * a / 255);
    }
    _quad.bl.color = _quad.br.color = _quad.tl.color = _quad.tr.color = color;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t)
{
    if (!_texture || _rect.size.isEmpty() || getDisplayedOpacity() == 0)
        return;
    // Only the copy is transformed; _quad must stay in node space, or transforms would pile up
    // from one frame to the next.
    Quad quad = _quad;
    quad.bl.position = transform.apply(_quad.bl.position);
    quad.br.position = transform.apply(_quad.br.position);
    quad.tl.position = transform.apply(_quad.tl.position);
    quad.tr.position = transform.apply(_quad.tr.position);
    renderer.addQuads(getGlobalZOrder(), _texture.get(), getProgram(), _blend, &quad, 1);
}

} // namespace engine
