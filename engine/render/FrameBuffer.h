#pragma once
// An offscreen picture to draw into: a GL framebuffer with a colour texture of W x H pixels
// (and a depth/stencil buffer when asked). Between begin() and end() the renderer's commands
// go into it; end() runs them at once, so the picture can be read right after.
//
// The texture's row 0 is the bottom of the picture (GL's framebuffer order); readPixels()
// turns that into a top-down image.

#include <cstdint>
#include <memory>

#include "engine/base/Image.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/GraphicsResource.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture;

class FrameBuffer : private GraphicsResource {
public:
    // Null (and a logged reason) when the size is bad or GL refuses the framebuffer.
    static std::unique_ptr<FrameBuffer> create(int widthPixels, int heightPixels, bool depthStencil = false);
    ~FrameBuffer() override;

    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Design space (0,0)-(W,H) maps one unit to one pixel unless a viewport is given.
    void begin();
    void begin(const Rect& designViewport);
    // Clears now (whatever was queued before in this target is drawn first).
    void clear(const Color4F& color);
    void end();
    bool isOpen() const { return _openDepth > 0; }

    // Rows top-down; colours premultiplied as drawn (the image is marked so).
    Image readPixels() const;
    // Replaces the picture (a top-down image of the same size); false when the size differs.
    bool writePixels(const Image& image);

    Texture* getTexture() const { return _texture.get(); }
    uint32_t getName() const { return _framebuffer; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasDepthStencil() const { return _wantsDepthStencil && _depthStencil != 0; }

private:
    FrameBuffer() : GraphicsResource(Stage::FrameBuffer) {}

    // Makes the framebuffer (and depth/stencil buffer) around the texture; false when GL refuses.
    bool attach();
    void releaseGraphics() override;
    void forgetGraphics() override { _framebuffer = _depthStencil = 0; }
    bool rebuildGraphics() override { return attach(); }

    RefPtr<Texture> _texture;
    uint32_t _framebuffer = 0;
    uint32_t _depthStencil = 0;
    uint32_t _stencil = 0;
    bool _wantsDepthStencil = false;
    int _width = 0;
    int _height = 0;
    int _openDepth = 0;
};

// A drawn texture (a render target's, row 0 at the bottom) as a top-down image of its whole
// size in which only `box` (top-down image coordinates) is read back and everything outside
// it is transparent black: for a caller who knows nothing was drawn there since a clear.
// Colours premultiplied as drawn. Empty when the texture cannot be read.
Image readDrawnTexture(const Texture& texture, const TexelBox& box);

} // namespace engine
