/*
 * Uploads CPU images as RGBA textures and records, for each whole-image upload, the boxes outside
 * which the picture is transparent black. Both factories go through one helper and return an
 * autoreleased object. Replacing the whole image finds the boxes again, while a partial update
 * throws them away. After a context change the pixels come from the file at the stored path if it
 * still fits, otherwise zeros are written, and the stored sampling settings are applied again.
 * Updates, sampling changes and rebuilds raise the content version, so cached drawings go stale.
 * The GL work needs a current context.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/GL.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

// Returns 0 on failure and leaves nothing allocated. On success the new texture stays bound to
// unit 0, which rebuildGraphics relies on. Null `pixels` reserves storage with undefined texels.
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
    // GLES2 samples a texture whose sides are not powers of two only with edge clamping and no
    // mipmap filter; otherwise it reads as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (!checkGLError("Texture upload")) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

// Widened to size_t before multiplying, so large sides do not overflow int. A buffer longer than
// needed is accepted.
bool fitsTexture(const Image& image)
{
    return !image.isEmpty() && image.pixels.size() >= size_t(image.width) * size_t(image.height) * 4;
}

uint32_t texelAt(const uint8_t* row, int x)
{
    // Copied out instead of cast, which avoids alignment and aliasing trouble. The value is only
    // compared with zero, so byte order does not matter.
    uint32_t texel = 0;
    std::memcpy(&texel, row + size_t(x) * 4, 4);
    return texel;
}

// The first texel of row[from, to) that is not transparent black, or `to`; four at a time.
int firstContent(const uint8_t* row, int from, int to)
{
    // With from 0, to 10 and content at 6, the block 0-3 is empty, the block 4-7 stops the first
    // loop at x = 4, and the single steps end at 6. They also cover a remainder of fewer than four
    // texels.
    int x = from;
    for (; x + 4 <= to; x += 4) {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, row + size_t(x) * 4, 8);
        std::memcpy(&b, row + size_t(x) * 4 + 8, 8);
        if ((a | b) != 0)
            break;
    }
    while (x < to && texelAt(row, x) == 0)
        ++x;
    return x;
}

// The last texel of row(after, to] that is not transparent black, or `after`; four at a time.
int lastContent(const uint8_t* row, int after, int to)
{
    // Here x is the last texel of the block x-3..x. With after -1, to 9 and content at 4, block
    // 6-9 is empty, block 2-5 stops the loop at x = 5, and one single step gives 4.
    int x = to;
    for (; x - 4 >= after; x -= 4) {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, row + size_t(x - 3) * 4, 8);
        std::memcpy(&b, row + size_t(x - 3) * 4 + 8, 8);
        if ((a | b) != 0)
            break;
    }
    while (x > after && texelAt(row, x) == 0)
        --x;
    return x;
}

// Rows per band of content boxes: few enough boxes to draw, close enough to the outline.
constexpr int kContentBandRows = 8;

} // namespace

Texture* Texture::createWithImage(const Image& image, bool premultiply)
{
    if (!fitsTexture(image)) {
        Log::warn("TGUtils", "%s: %s", "Texture::createWithImage", "empty image");
        return nullptr;
    }
    // The caller's image is const, so a copy is paid for only when the colours really have to be
    // multiplied.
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
    // Searched in the converted pixels: a texel with colour but zero alpha becomes transparent
    // black only once it is multiplied.
    texture->_contentBoxes = findContentBoxes(source);
    texture->_contentKnown = true;
    texture->autorelease();
    return texture;
}

// Boxes come out from top to bottom without overlapping. An image of 20 rows gives bands of rows
// 0-7, 8-15 and 16-19. An empty result means either a fully transparent image or one that fails
// fitsTexture.
std::vector<TexelBox> Texture::findContentBoxes(const Image& image)
{
    std::vector<TexelBox> boxes;
    if (!fitsTexture(image))
        return boxes;
    const int width = image.width;
    for (int top = 0; top < image.height; top += kContentBandRows) {
        const int bottom = std::min(image.height, top + kContentBandRows);
        // Each row is searched from both ends only as far as the band's content reaches so far.
        int left = width, right = -1;
        for (int y = top; y < bottom; ++y) {
            const uint8_t* row = image.row(y);
            const int first = firstContent(row, 0, left);
            // True only while no row of this band has had content. After that an empty row yields
            // `left` and `right` themselves, and the two updates below change nothing.
            if (first == width)
                continue; // an empty row
            left = std::min(left, first);
            right = std::max(right, lastContent(row, right, width - 1));
        }
        if (right < left)
            continue;
        const TexelBox band{left, top, right - left + 1, bottom - top};
        if (!boxes.empty()) {
            // The band joins the box above it when the two touch and their union wastes little.
            TexelBox& above = boxes.back();
            const int x0 = std::min(above.x, band.x);
            const int x1 = std::max(above.x + above.width, band.x + band.width);
            // A box 100 wide above a band 120 wide, both 8 rows from x = 0, cover 1920 texels
            // together and 1760 apart; the 160 wasted are within 256, so they merge. At 140 wide
            // the waste is 2240 - 1920 = 320 and the band stays separate.
            const long together = long(x1 - x0) * (above.height + band.height);
            const long apart = long(above.width) * above.height + long(band.width) * band.height;
            // A blank band in between leaves a gap in y and prevents merging. The sixteenth takes
            // over from 256 once the two areas exceed 4096 texels.
            if (above.y + above.height == band.y && together - apart <= std::max(256L, apart / 16)) {
                above.x = x0;
                above.width = x1 - x0;
                above.height += band.height;
                continue;
            }
        }
        boxes.push_back(band);
    }
    return boxes;
}

// Unknown content gives the whole texture, so a caller never leaves out texels that might be
// visible.
TexelBox Texture::getContentBounds() const
{
    if (!_contentKnown)
        return TexelBox{0, 0, _width, _height};
    if (_contentBoxes.empty())
        return TexelBox{};
    // Starts inside out, so the first box sets all four edges.
    int x0 = _width, y0 = _height, x1 = 0, y1 = 0;
    for (const TexelBox& box : _contentBoxes) {
        x0 = std::min(x0, box.x);
        y0 = std::min(y0, box.y);
        x1 = std::max(x1, box.x + box.width);
        y1 = std::max(y1, box.y + box.height);
    }
    return TexelBox{x0, y0, x1 - x0, y1 - y0};
}

// The texels are undefined until something is drawn, and the content stays unknown, so
// getContentBounds reports the full size.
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

Texture::~Texture() { GraphicsResource::deleteOnMainThread(NameKind::Texture, _name); }

void Texture::releaseGraphics()
{
    if (_name)
        glDeleteTextures(1, &_name);
    // Zero marks that no GL object is held, so the destructor cannot pass on a name that was
    // already deleted.
    _name = 0;
}

bool Texture::rebuildGraphics()
{
    // Raised before anything can fail, so a drawing cached under the old context is stale whatever
    // the outcome.
    ++_contentVersion;
    std::optional<Image> image;
    if (!_path.empty())
        if (const auto data = Files::getInstance().getDataFromFile(_path))
            image = ImageCodec::decode(*data);
    // The size is fixed for the texture's users, so a file that now decodes to other dimensions
    // counts as no file at all.
    if (image && (image->width != _width || image->height != _height))
        image.reset();
    if (image && _premultiplied && !image->premultiplied)
        ImageCodec::premultiply(*image);
    _name = makeTextureObject(_width, _height, image ? image->pixels.data() : nullptr);
    if (_name == 0) {
        Log::warn("TGUtils", "%s: %s", "Texture cannot be rebuilt", _path.c_str());
        return false;
    }
    if (!image) {
        // Not a file: transparent until its owner draws it again.
        const std::vector<uint8_t> clear(size_t(_width) * size_t(_height) * 4, 0);
        // Storage made from null pixels is undefined, so the zeros must be sent. The target is
        // still the texture bound by makeTextureObject.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    }
    // makeTextureObject always sets linear filtering and clamping; this brings back what
    // setTexParameters stored.
    applyParameters();
    return true;
}

void Texture::applyParameters() const
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(_minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(_magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(_wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(_wrapT));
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

// The values are kept as well as sent, since a new GL object after a context change knows nothing
// of them.
void Texture::setTexParameters(uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT)
{
    _minFilter = minFilter;
    _magFilter = magFilter;
    _wrapS = wrapS;
    _wrapT = wrapT;
    ++_contentVersion;
    applyParameters();
}

// Writes into the existing storage, so the GL name stays the same for whoever already uses it. The
// size must match exactly.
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
    _contentBoxes = findContentBoxes(source);
    _contentKnown = true;
    ++_contentVersion;
    return checkGLError("Texture::updateWithImage");
}

bool Texture::updateSubImage(int x, int y, const Image& image)
{
    // Subtracting from the texture's side instead of adding to x or y keeps a huge offset from
    // overflowing int.
    if (!fitsTexture(image) || x < 0 || y < 0 || image.width > _width - x || image.height > _height - y)
        return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels.data());
    // The new pixels may lie outside the old boxes, so the boxes are dropped instead of being
    // patched.
    _contentKnown = false;
    _contentBoxes.clear();
    ++_contentVersion;
    return checkGLError("Texture::updateSubImage");
}

} // namespace engine
