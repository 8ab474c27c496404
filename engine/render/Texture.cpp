#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

GLuint makeTextureObject(int width, int height, const void* pixels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (!checkGLError("Texture upload")) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

bool fitsTexture(const Image& image)
{
    return !image.isEmpty() && image.pixels.size() >= size_t(image.width) * size_t(image.height) * 4;
}

} // namespace

Texture* Texture::createWithImage(const Image& image, bool premultiply)
{
    if (!fitsTexture(image)) {
        Log::warn("TGUtils", "%s: %s", "Texture::createWithImage", "empty image");
        return nullptr;
    }
    const bool convert = premultiply && !image.premultiplied;
    Image converted;
    if (convert) {
        converted = image;
        ImageCodec::premultiply(converted);
    }
    const Image& source = convert ? converted : image;
    const GLuint name = makeTextureObject(source.width, source.height, source.pixels.data());
    if (name == 0)
        return nullptr;
    auto* texture = new Texture();
    texture->_name = name;
    texture->_width = source.width;
    texture->_height = source.height;
    texture->_premultiplied = source.premultiplied;
    texture->autorelease();
    return texture;
}

Texture* Texture::createEmpty(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const GLuint name = makeTextureObject(width, height, nullptr);
    if (name == 0)
        return nullptr;
    auto* texture = new Texture();
    texture->_name = name;
    texture->_width = width;
    texture->_height = height;
    texture->autorelease();
    return texture;
}

Texture::~Texture()
{
    if (_name)
        glDeleteTextures(1, &_name);
}

void Texture::setAntiAliasTexParameters()
{
    _antiAlias = true;
    setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

void Texture::setAliasTexParameters()
{
    _antiAlias = false;
    setTexParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

void Texture::setTexParameters(uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrapT));
}

bool Texture::updateWithImage(const Image& image, bool premultiply)
{
    if (!fitsTexture(image) || image.width != _width || image.height != _height)
        return false;
    const bool convert = premultiply && !image.premultiplied;
    Image converted;
    if (convert) {
        converted = image;
        ImageCodec::premultiply(converted);
    }
    const Image& source = convert ? converted : image;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, source.pixels.data());
    _premultiplied = source.premultiplied;
    return checkGLError("Texture::updateWithImage");
}

bool Texture::updateSubImage(int x, int y, const Image& image)
{
    if (!fitsTexture(image) || x < 0 || y < 0 || image.width > _width - x || image.height > _height - y)
        return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels.data());
    return checkGLError("Texture::updateSubImage");
}

} // namespace engine
