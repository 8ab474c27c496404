#pragma once
// A node that owns an offscreen picture of W x H pixels and shows it through a sprite child.
// Between begin() and end() every node visited with the renderer draws into the picture
// (design units map one to one onto its pixels, origin at the lower left); end() runs that
// drawing at once, so newImage() right after sees it, inside or outside a frame.
//
// The node's content size is the picture's size and its anchor starts at the middle. The
// sprite shows the texture flipped vertically, because a target's texture has its bottom row
// first.

#include <memory>
#include <string>

#include "engine/base/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Node.h"

namespace engine {

class FrameBuffer;
class Sprite;
class Texture;

class RenderTarget : public Node {
public:
    // Null when the size is bad or there is no GL context. `depthStencil` adds a 24-bit depth
    // and 8-bit stencil buffer.
    static RenderTarget* create(int widthPixels, int heightPixels, bool depthStencil = false);
    ~RenderTarget() override;

    void begin();
    // Components 0..1.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const;
    // Clears the picture now, inside or outside begin/end.
    void clear(float r, float g, float b, float a);

    // The picture, rows top-down. Colours are premultiplied as drawn unless `unpremultiplied`.
    Image newImage(bool unpremultiplied = false) const;
    // PNG or JPEG; a name without a leading "/" goes into the writable folder. With alpha the
    // PNG holds straight alpha; without, the picture as it looks over black.
    bool saveToFile(const std::string& path, ImageFormat format = ImageFormat::Png, bool withAlpha = true) const;
    // Replaces the picture with a top-down image of the same size; false when the size differs.
    bool updateWithImage(const Image& image);

    Texture* getTexture() const;
    Sprite* getSprite() const { return _sprite; }
    int getPixelsWide() const;
    int getPixelsHigh() const;

protected:
    RenderTarget();
    bool initWithSize(int widthPixels, int heightPixels, bool depthStencil);

private:
    std::unique_ptr<FrameBuffer> _buffer;
    Sprite* _sprite = nullptr; // a child, held by the child list
};

} // namespace engine
