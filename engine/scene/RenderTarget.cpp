/*
 * Wraps an offscreen buffer in a scene node, with a sprite child that displays the buffer's
 * texture. Initialisation builds the buffer first, since the sprite is made from its texture, and
 * fails if either is missing. Drawing, clearing and pixel access then go through that one buffer,
 * so the other methods need a successful initialisation; they use the buffer without a null check.
 */
#include "engine/scene/RenderTarget.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTarget* RenderTarget::create(int widthPixels, int heightPixels, bool depthStencil)
{
    return finishCreate(new RenderTarget(), [&](RenderTarget* target) {
        return target->initWithSize(widthPixels, heightPixels, depthStencil);
    });
}

RenderTarget::RenderTarget() = default;

// Defined here, where FrameBuffer is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
RenderTarget::~RenderTarget() = default;

bool RenderTarget::initWithSize(int widthPixels, int heightPixels, bool depthStencil)
{
    if (!Node::init())
        return false;
    _buffer = FrameBuffer::create(widthPixels, heightPixels, depthStencil);
    if (!_buffer)
        return false;
    _sprite = Sprite::createWithTexture(_buffer->getTexture());
    if (!_sprite)
        return false;
    _sprite->setFlippedY(true);
    const Size size{float(widthPixels), float(heightPixels)};
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centres the sprite on the content: a 200 x 100 picture puts it at (100, 50), so with its
    // middle anchor it covers the node exactly.
    _sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(_sprite);
    return true;
}

void RenderTarget::begin() { _buffer->begin(); }

void RenderTarget::beginWithClear(float r, float g, float b, float a)
{
    // Opened before the clear, which goes through the renderer here and not through the buffer as
    // in clear().
    _buffer->begin();
    Renderer::getInstance().clear(Color4F(r, g, b, a));
}

void RenderTarget::end() { _buffer->end(); }

bool RenderTarget::isDrawing() const { return _buffer->isOpen(); }

void RenderTarget::clear(float r, float g, float b, float a) { _buffer->clear(Color4F(r, g, b, a)); }

Image RenderTarget::newImage(bool unpremultiplied) const
{
    Image image = _buffer->readPixels();
    // Converts only the image read back; the buffer keeps its premultiplied pixels.
    if (unpremultiplied)
        ImageCodec::unpremultiply(image);
    return image;
}

bool RenderTarget::saveToFile(const std::string& path, ImageFormat format, bool withAlpha) const
{
    if (path.empty())
        return false;
    // Plain concatenation: "a.png" is appended directly to the writable path, while "/tmp/a.png"
    // is used unchanged.
    const std::string fullPath = path.front() == '/' ? path : Files::getInstance().getWritablePath() + path;
    // The encoder turns premultiplied colours into straight ones where the file keeps alpha.
    return ImageCodec::writeFile(newImage(false), fullPath, format, withAlpha);
}

bool RenderTarget::updateWithImage(const Image& image) { return _buffer->writePixels(image); }

Texture* RenderTarget::getTexture() const { return _buffer->getTexture(); }

int RenderTarget::getPixelsWide() const { return _buffer->getWidth(); }

int RenderTarget::getPixelsHigh() const { return _buffer->getHeight(); }

} // namespace engine
