/*
 * Wraps a colour texture in a GL framebuffer, lets the renderer draw into it and copies its pixels
 * out and in. create() makes the texture, and attach() builds the GL objects around it. attach()
 * runs again from rebuildGraphics(), so it works only from the stored texture, size and depth
 * flag. begin() and end() push and pop the renderer's target and must pair up; _openDepth counts
 * the nesting.
 */
#include "engine/render/FrameBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Restores the framebuffer binding that was current when it was made.
class FramebufferBinding {
public:
    explicit FramebufferBinding(GLuint bind)
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previous);
        glBindFramebuffer(GL_FRAMEBUFFER, bind);
    }
    ~FramebufferBinding() { glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_previous)); }
    FramebufferBinding(const FramebufferBinding&) = delete;
    FramebufferBinding& operator=(const FramebufferBinding&) = delete;

private:
    GLint _previous = 0;
};

} // namespace

std::unique_ptr<FrameBuffer> FrameBuffer::create(int widthPixels, int heightPixels, bool depthStencil)
{
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warn("TGUtils", "%s: %s %d", "FrameBuffer::create", "bad size, width", widthPixels);
        return nullptr;
    }
    RefPtr<Texture> texture(Texture::createEmpty(widthPixels, heightPixels));
    if (!texture)
        return nullptr;
    texture->setPremultipliedAlpha(true);

    std::unique_ptr<FrameBuffer> buffer(new FrameBuffer());
    buffer->_texture = texture;
    buffer->_width = widthPixels;
    buffer->_height = heightPixels;
    buffer->_wantsDepthStencil = depthStencil;
    // On failure the buffer's destructor gives up whatever names attach() had already made.
    if (!buffer->attach())
        return nullptr;
    return buffer;
}

bool FrameBuffer::attach()
{
    glGenFramebuffers(1, &_framebuffer);
    FramebufferBinding binding(_framebuffer);
    // The texture needs its GL name by now, so on a rebuild textures have to come back before
    // framebuffers.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    if (_wantsDepthStencil) {
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        // With the packed format one renderbuffer serves as both depth and stencil; without it the
        // target gets 16-bit depth and no stencil.
        if (hasGLExtension("GL_OES_packed_depth_stencil")) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("TGUtils", "%s: %s %d", "FrameBuffer::create", "incomplete framebuffer, status", int(status));
        return false;
    }
    // A new target starts transparent, not with whatever the memory held.
    glClearColor(0, 0, 0, 0);
    // Clearing a stencil buffer that is not there has no effect, so both attachment cases can
    // share this mask.
    glClear(GL_COLOR_BUFFER_BIT | (_wantsDepthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    return true;
}

void FrameBuffer::releaseGraphics()
{
    if (_framebuffer)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_depthStencil)
        glDeleteRenderbuffers(1, &_depthStencil);
    // Zeroes the names, so the destructor does not delete them a second time.
    forgetGraphics();
}

FrameBuffer::~FrameBuffer()
{
    // Pops the targets still open, so the renderer is not left drawing into a framebuffer that is
    // about to go.
    while (_openDepth > 0)
        end();
    GraphicsResource::deleteOnMainThread(NameKind::Framebuffer, _framebuffer);
    GraphicsResource::deleteOnMainThread(NameKind::Renderbuffer, _depthStencil);
}

void FrameBuffer::begin() { begin(Rect(0, 0, float(_width), float(_height))); }

void FrameBuffer::begin(const Rect& designViewport)
{
    Renderer::getInstance().pushTarget(_framebuffer, _width, _height, designViewport);
    ++_openDepth;
    _texture->markDrawnInto();
}

void FrameBuffer::clear(const Color4F& color)
{
    Renderer& renderer = Renderer::getInstance();
    // A closed buffer is opened just for the clear; an open one keeps its nesting and viewport.
    const bool open = isOpen();
    if (!open)
        begin();
    // Runs the queued commands first; left in the queue, they would be drawn over the cleared
    // picture.
    renderer.render();
    renderer.clear(color);
    if (!open)
        end();
}

void FrameBuffer::end()
{
    // Without this check an extra end() would pop a target that someone else pushed.
    if (_openDepth == 0) {
        Log::warn("TGUtils", "%s: %s", "FrameBuffer::end", "end without begin");
        return;
    }
    --_openDepth;
    Renderer::getInstance().popTarget();
}

Image FrameBuffer::readPixels() const
{
    FramebufferBinding binding(_framebuffer);
    Image image = readFramebufferPixels(0, 0, _width, _height);
    image.premultiplied = true;
    return image;
}

bool FrameBuffer::writePixels(const Image& image)
{
    if (image.width != _width || image.height != _height || image.isEmpty())
        return false;
    // The texture's row 0 is the bottom: the image goes up the other way round.
    Image flipped = image;
    flipped.flipVertically();
    return _texture->updateWithImage(flipped, true);
}

Image readDrawnTexture(const Texture& texture, const TexelBox& box)
{
    const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    Image image;
    image.width = width;
    image.height = height;
    // Zero bytes are the transparent black promised outside the box. The casts make the product
    // size_t, so a large texture does not overflow int.
    image.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    image.premultiplied = true;
    // Clips the box to the texture: x = -5 with width 20 becomes columns 0 to 14. A box wholly
    // outside gives a full-size transparent image, which a caller can tell from the empty image of
    // a failed read.
    const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
    const int x1 = std::min(width, box.x + box.width), y1 = std::min(height, box.y + box.height);
    if (x1 <= x0 || y1 <= y0)
        return image;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    if (framebuffer == 0)
        return {};
    Image area;
    {
        // The inner scope restores the old binding before the temporary framebuffer is deleted.
        FramebufferBinding binding(framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getName(), 0);
        // GL counts rows from the bottom. With height 100 and box rows 10 to 29, y1 is 30 and the
        // read starts at GL row 70 for 20 rows.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            area = readFramebufferPixels(x0, height - y1, x1 - x0, y1 - y0);
    }
    glDeleteFramebuffers(1, &framebuffer);
    if (area.isEmpty())
        return {};
    const size_t rowBytes = size_t(x1 - x0) * 4;
    // Row 0 of area is row y0 of the image, and each row lands x0 pixels in, at 4 bytes a pixel.
    for (int y = y0; y < y1; ++y)
        std::memcpy(image.row(y) + size_t(x0) * 4, area.row(y - y0), rowBytes);
    return image;
}

} // namespace engine
